// The windows by keyboard alone: Tab walks the controls in their designed
// order, every control has a mnemonic of its own and a name for screen
// readers, every caption's mnemonic reaches its control, and the keyword
// editor closes on Escape.
#include "programwindows.h"

#include "filter/keywordlist.h"
#include "support/casename.h"
#include "ui/aboutbox.h"
#include "ui/accessiblenames.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>

#include <set>

namespace kova::ui::testing {
namespace {

using test::PrintTo;

// Gives the tests a user's keyboard. Keys go to whatever control has the application's focus, so a
// test calls start(), then showActive() or openEditor(), and only then presses keys; without an
// active window there is no focused control to send them to.
class KeyboardTest : public ProgramWindows
{
protected:
    void showActive(QWidget *shown)
    {
        shown->show();
        shown->activateWindow();
        // The window system activates a window some time after being asked. Keys sent before that
        // would find no focused control or reach the wrong window.
        ASSERT_TRUE(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus is looked up for every key, so each press goes to the control the one before
        // it moved to.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The controls Tab reaches, from the focused one until it comes back.
    static std::vector<QWidget *> tabChain()
    {
        std::vector<QWidget *> chain{QApplication::focusWidget()};
        // The limit ends the walk when Tab gets stuck in a control that keeps it, or circles
        // without passing the first one. A window of 18 controls comes back on the 18th Tab, with
        // 18 entries in the chain and the focus where it began.
        for (int i = 0; i < 50; ++i) {
            press(Qt::Key_Tab);
            if (QApplication::focusWidget() == chain.front())
                return chain;
            chain.push_back(QApplication::focusWidget());
        }
        ADD_FAILURE() << "Tab never comes back to " << chain.front()->objectName().toStdString();
        return chain;
    }

    void openEditor()
    {
        showActive(window.get());
        // Opened from the main window's button as a user would, so the main window has to be shown
        // first.
        QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton);
        editor->activateWindow();
        // Not isActiveWindow(): the editor shares it with the window it stays above.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == editor.get(); }));
    }

    // A new line typed after the last keyword, the text area clicked first.
    void typeNewLastLine(const QString &text)
    {
        QTest::mouseClick(editorPage().keywordsEdit()->viewport(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), editorPage().keywordsEdit());
        // The click leaves the cursor wherever it landed. Going to the end of the text first keeps
        // Return from splitting a keyword in the middle of the list.
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Return);
        QTest::keyClicks(editorPage().keywordsEdit(), text);
    }
};

// A lost focus appears as "(none)" in the list, so a failed comparison shows at which step it
// happened.
std::vector<std::string> namesOf(const std::vector<QWidget *> &controls)
{
    std::vector<std::string> names;
    for (const QWidget *control : controls)
        names.push_back(control ? control->objectName().toStdString() : "(none)");
    return names;
}

TEST_F(KeyboardTest, TabWalksTheMainWindowInItsDesignedOrder)
{
    start();
    showActive(window.get());
    const std::vector<std::string> designed{
        "sourceNameEdit",      "sourceFolderEdit",      "browseSourceButton",  "saveSourceFolderButton",
        "destinationNameEdit", "destinationFolderEdit", "browseDestinationButton", "saveDestinationFolderButton",
        "destinationInSourceFolderCheck", "keepNameCheck", "extensionEdit", "filterEdit",
        "quitAfterJobCheck",   "hintsCheck",            "keywordsButton",      "launchButton",
        "previewButton",       "quitButton"};

    // Compares the order and the full set at once: a control that is missing, added or moved makes
    // the lists differ.
    EXPECT_EQ(namesOf(tabChain()), designed) << "from the source name, where the window opens";

    std::vector<std::string> backwards;
    for (size_t i = 0; i < designed.size(); ++i) {
        // Qt reports Shift+Tab as a key of its own, Backtab with Shift held. The walk forward
        // ended on the source name, so the first press reaches quitButton and the 18th the source
        // name again, which is the designed list reversed.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        backwards.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(backwards, std::vector<std::string>(designed.rbegin(), designed.rend())) << "Shift+Tab walks back";
}

// One window to walk through. The function returns it without having to show it, as showActive()
// does that; a box made on the way is handed to the test through the last parameter.
struct WindowCase
{
    const char *name;
    QWidget *(*shown)(MainWindow &, KeywordEditor &, std::unique_ptr<AboutBox> &);
};

// The parameter comes from WithParamInterface because KeyboardTest is already a gtest fixture, and
// TestWithParam would bring in a second Test base.
class EveryControl : public KeyboardTest, public ::testing::WithParamInterface<WindowCase>
{
};

// The keyword list has no caption, and so no mnemonic; Tab reaches it from "Sauver".
TEST_P(EveryControl, HasAMnemonicAndAnAccessibleNameOfItsOwn)
{
    start();
    // Owned by the test body, so the box is destroyed before the main window that is its parent
    // and would otherwise delete it as well.
    std::unique_ptr<AboutBox> about;
    QWidget *shown = GetParam().shown(*window, *editor, about);
    showActive(shown);
    // A window can become active with no control focused. One Tab sent to the window itself gives
    // the walk a first control to start from.
    if (!QApplication::focusWidget())
        QTest::keyClick(shown, Qt::Key_Tab);

    std::set<QString> mnemonics;
    std::set<QString> names;
    for (QWidget *control : tabChain()) {
        const std::string name = control->objectName().toStdString();
        // insert() reports false for a name already in the set, which is how two controls with the
        // same name are found.
        EXPECT_TRUE(names.insert(control->accessibleName()).second) << name << " shares its name";
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
        if (control == editorPage().keywordsEdit())
            continue;
        // QKeySequence reads the letter after the "&" of a caption, so "&Lancer" gives Alt+L, and
        // a caption without one gives an empty sequence.
        const QString mnemonic = QKeySequence::mnemonic(captionOf(control)).toString();
        EXPECT_FALSE(mnemonic.isEmpty()) << name << " has no mnemonic";
        // A missing mnemonic has been reported just above; letting it through here keeps it from
        // also being reported as shared.
        EXPECT_TRUE(mnemonic.isEmpty() || mnemonics.insert(mnemonic).second) << name << " shares " << mnemonic.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EveryControl,
    ::testing::Values(WindowCase{"MainWindow", [](MainWindow &w, KeywordEditor &, std::unique_ptr<AboutBox> &) -> QWidget * { return &w; }},
                      WindowCase{"KeywordEditor",
                                 [](MainWindow &w, KeywordEditor &e, std::unique_ptr<AboutBox> &) -> QWidget * {
                                     // The main window goes up first, since the editor stays above
                                     // it; showActive() then shows and activates the editor.
                                     w.show();
                                     return &e;
                                 }},
                      WindowCase{"AboutBox",
                                 [](MainWindow &w, KeywordEditor &, std::unique_ptr<AboutBox> &box) -> QWidget * {
                                     box = std::make_unique<AboutBox>(&w);
                                     return box.get();
                                 }}),
    test::caseName);

TEST_F(KeyboardTest, EveryFieldCaptionIsTheLabelOfItsField)
{
    start();
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        // The status and version labels are left out, as they caption no field. For the others the
        // buddy is what the label's mnemonic moves the focus to.
        if (label != mainPage().statusLabel() && label != mainPage().versionLabel()) {
            EXPECT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
        }
    }
    // The part in brackets says which of the two files a control belongs to, so captions used for
    // both still give different names. The launch and preview buttons need no such part.
    EXPECT_EQ(mainPage().sourceFolderEdit()->accessibleName(), "Chemin (Fichier source)");
    EXPECT_EQ(mainPage().destinationNameEdit()->accessibleName(), "Nom fichier (Fichier destination)");
    EXPECT_EQ(mainPage().browseDestinationButton()->accessibleName(), "Explorer (Fichier destination)");
    EXPECT_EQ(mainPage().launchButton()->accessibleName(), "Lancer");
    EXPECT_EQ(mainPage().previewButton()->accessibleName(), "Aperçu");
}

// A key to press with Alt and the field that should get the focus from it.
struct MnemonicCase
{
    const char *name;
    Qt::Key key;
    const char *control;  // its object name
};

class Mnemonic : public KeyboardTest, public ::testing::WithParamInterface<MnemonicCase>
{
};

TEST_P(Mnemonic, FocusesItsControl)
{
    start();
    showActive(window.get());
    QWidget *control = controlOf<QWidget>(*window, GetParam().control);

    // The key goes to the focused control, and Qt finds the label in the same window that has this
    // mnemonic. The focus has moved by the time the call returns, so no wait is needed.
    press(GetParam().key, Qt::AltModifier);

    EXPECT_EQ(QApplication::focusWidget(), control) << QApplication::focusWidget()->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Mnemonic,
    ::testing::Values(MnemonicCase{"SourceFolder", Qt::Key_C, "sourceFolderEdit"},
                      MnemonicCase{"SourceName", Qt::Key_N, "sourceNameEdit"},
                      MnemonicCase{"DestinationFolder", Qt::Key_H, "destinationFolderEdit"},
                      MnemonicCase{"DestinationName", Qt::Key_O, "destinationNameEdit"},
                      MnemonicCase{"Extension", Qt::Key_T, "extensionEdit"},
                      MnemonicCase{"Filter", Qt::Key_F, "filterEdit"}),
    test::caseName);

TEST_F(KeyboardTest, MnemonicsWorkTheirButtonsAndBoxes)
{
    start();
    showActive(window.get());
    QSignalSpy launches(mainPage().launchButton(), &QPushButton::clicked);

    press(Qt::Key_S, Qt::AltModifier);
    // A mnemonic makes Qt press the button and release it a moment later, and the click comes with
    // the release. Checking without a wait would be too early, here and for the launch button
    // below.
    EXPECT_TRUE(QTest::qWaitFor([this] { return mainPage().keepNameCheck()->isChecked(); }))
        << "Alt+S: Ne pas modifier le nom destination";

    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return launches.count() == 1; })) << "Alt+L: Lancer";
}

TEST_F(KeyboardTest, EscapeClosesTheKeywordEditorAsItsCloseBoxDoes)
{
    start();
    openEditor();
    // Taken before typing, to compare with what the editor shows when it is opened again.
    const QString stored = editorPage().keywordsEdit()->toPlainText();
    typeNewLastLine(QStringLiteral("\\PERDU;"));
    // Makes sure the edit really went in; without it, the checks that it is dropped would pass
    // with nothing typed.
    ASSERT_TRUE(editorPage().keywordsEdit()->toPlainText().endsWith(QStringLiteral("\n\\PERDU;")));

    press(Qt::Key_Escape);

    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(window->isVisible()) << "only the editor closes";
    EXPECT_EQ(keywords->keywords().lines(), defaultKeywords().lines()) << "the edits are dropped";
    // Opening the editor again has to fill it from the stored list. The dropped line must be gone
    // from the text area too, not just absent from the list.
    QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton);
    EXPECT_EQ(editorPage().keywordsEdit()->toPlainText(), stored);
}

TEST_F(KeyboardTest, LongKeywordStaysOnItsLineAndScrolls)
{
    start();
    openEditor();
    // 82 characters in all, 80 of them the wide letter W, to make the line broader than the text
    // area.
    const QString longKeyword = QStringLiteral("\\") + QString(80, QLatin1Char('W')) + QStringLiteral(";");
    typeNewLastLine(longKeyword);

    const QTextBlock typed = editorPage().keywordsEdit()->document()->lastBlock();
    EXPECT_EQ(typed.text(), longKeyword);
    // A text block is one line as typed, while lineCount() counts the rows it is laid out in.
    // Wrapping would leave the text the same but give two rows or more.
    EXPECT_EQ(typed.layout()->lineCount(), 1) << "one keyword reads as one line";
    // The scroll bar appears once the new width has been laid out, which may take another turn of
    // the event loop.
    EXPECT_TRUE(QTest::qWaitFor([this] { return editorPage().keywordsEdit()->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(editor->windowTitle(), "Form2");
}

} // namespace
} // namespace kova::ui::testing
