/*
 * Follows a keyword list from the settings file into the window's list, on to the editor's text
 * and back again. Each test calls start(), directly or through openEditor(), before it touches
 * window or editor, as that is where the stored list is read or the default one written. Saving
 * runs the other way: Sauver hands the typed lines to the window and the settings, and the next
 * show() reveals what was kept.
 */
#include "programwindows.h"

#include "filter/keywordlist.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace kova::ui::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class KeywordEditorTest : public ProgramWindows
{
protected:
    // The text goes in after show(), because a closed editor comes back with the stored list, not
    // with what it last held.
    void saveTyped(const QString &typed)
    {
        editor->show();
        editor->m_keywordsEdit->setPlainText(typed);
        editor->m_saveButton->click();
    }
};

TEST_F(KeywordEditorTest, FirstStartStoresTheDefaultList)
{
    start();

    EXPECT_EQ(window->Keywords().lines(), defaultKeywords().lines());
    EXPECT_THAT(settingsText(), HasSubstr("[KEYWORD]\r\n0=\\TITRE;\r\n1=\\PROG;\r\n"));
    // Numbers start at 0, so 25 is the last of the 26 default keywords.
    EXPECT_THAT(settingsText(), HasSubstr("25=\\IMAGE:\r\n"));
}

TEST_F(KeywordEditorTest, StartKeepsAStoredList)
{
    // Number 1 is missing on purpose: reading passes over the gap, and start() writes the list
    // back renumbered, so \TWO; moves from 2 to 1.
    writeFile(iniPath(), "[KEYWORD]\r\n0=\\ONE;\r\n2=\\TWO;\r\n");
    start();

    EXPECT_EQ(window->Keywords().lines(), (std::vector<std::string>{"\\ONE;", "\\TWO;"}));
    EXPECT_THAT(settingsText(), HasSubstr("[KEYWORD]\r\n0=\\ONE;\r\n1=\\TWO;\r\n"));
}

TEST_F(KeywordEditorTest, SavedLinesComeBackUpperCasedWithoutEmptyOnes)
{
    start();
    const QString longKeyword = QStringLiteral("\\") + QString(80, QLatin1Char('w')) + QStringLiteral(";");
    saveTyped(QStringLiteral("\\titre;\n\nab\n") + longKeyword + QStringLiteral("\na=\n"));

    EXPECT_FALSE(editor->isVisible()) << "Sauver hides the editor";
    // The empty second line still counts here, while the final newline adds none: \titre;, the
    // empty line, ab, the long one and a= make five.
    EXPECT_EQ(window->Keywords().count(), 5) << "the lines as typed are in use at once";

    editor->show();
    EXPECT_EQ(editor->m_keywordsEdit->toPlainText(),
              QStringLiteral("\\TITRE;\nAB\n") + longKeyword.toUpper() + QStringLiteral("\nA="))
        << "a long keyword stays one keyword; short ones stay too";
}

TEST_F(KeywordEditorTest, EmptySaveKeepsTheSectionHeaderOnly)
{
    start();
    saveTyped(QString());

    EXPECT_TRUE(window->Keywords().isEmpty());
    const std::string settings = settingsText();
    EXPECT_THAT(settings, HasSubstr("[KEYWORD]"));
    EXPECT_THAT(settings, Not(HasSubstr("0=")));
}

TEST_F(KeywordEditorTest, ClosingWithoutSavingDiscardsTheEdits)
{
    start();
    editor->show();
    editor->m_keywordsEdit->setPlainText(QStringLiteral("\\LOST;"));
    editor->close();

    editor->show();

    // The discarded text was a single line, so 26 lines mean the default list is back.
    EXPECT_EQ(editor->m_keywordsEdit->toPlainText().split(QLatin1Char('\n')).size(), 26);
}

class KeywordEditorByKeys : public KeywordEditorTest
{
protected:
    // Opened by "Mots clefs", as the user does.
    void openEditor()
    {
        start();
        window->show();
        QTest::mouseClick(window->m_keywordsButton, Qt::LeftButton);
        editor->activateWindow();
        // Not isActiveWindow(): the editor shares it with the window it stays above.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == editor.get(); }));
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus is looked up at each press, so a Tab decides which widget gets the next key.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST_F(KeywordEditorByKeys, TabMovesTheFocusAndTypesNothing)
{
    openEditor();
    const QString shown = editor->m_keywordsEdit->toPlainText();

    press(Qt::Key_Tab);
    QWidget *const first = QApplication::focusWidget();
    press(Qt::Key_Tab);
    QWidget *const second = QApplication::focusWidget();
    // Either widget may hold the focus at first, hence the comparison without order.
    EXPECT_THAT((std::vector<QWidget *>{first, second}),
                ::testing::UnorderedElementsAre(editor->m_keywordsEdit, editor->m_saveButton))
        << "Tab goes from the text to Sauver and back";
    EXPECT_EQ(editor->m_keywordsEdit->toPlainText(), shown) << "no TAB typed";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), first) << "Shift+Tab goes back";
    // Space has to land on the button; in the text it would type a blank instead of saving.
    if (QApplication::focusWidget() != editor->m_saveButton)
        press(Qt::Key_Tab);
    press(Qt::Key_Space);

    EXPECT_FALSE(editor->isVisible()) << "Sauver by the keyboard";
    EXPECT_EQ(window->Keywords().lines(), defaultKeywords().lines()) << "the stored keywords still match";
}

TEST_F(KeywordEditorByKeys, ScrollBarOnlyWhenTheListDoesNotFit)
{
    openEditor();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->m_keywordsEdit->verticalScrollBar()->isVisible(); }))
        << "26 keywords do not fit";

    // Saving hides the editor before the list is replaced, so the next click on the button opens
    // it afresh with the two short keywords.
    QTest::mouseClick(editor->m_saveButton, Qt::LeftButton);
    window->Keywords() = TextList{"\\ONE;", "\\TWO;"};
    window->saveKeywords();
    QTest::mouseClick(window->m_keywordsButton, Qt::LeftButton);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->m_keywordsEdit->verticalScrollBar()->isVisible(); }));
    EXPECT_FALSE(editor->m_keywordsEdit->horizontalScrollBar()->isVisible()) << "short keywords need no sideways scrolling";
}

} // namespace
} // namespace kova::ui::testing
