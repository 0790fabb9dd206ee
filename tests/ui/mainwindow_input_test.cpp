// The main window as a user meets it with keyboard and mouse: keys on
// buttons, texts that fit their controls, frames clear of the controls, the
// keyword editor above the window, the options kept by the close box.
#include "programwindows.h"

#include "support/casename.h"
#include "ui/accessiblenames.h"
#include "ui/jobtexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWindow>

namespace kova::ui::testing {
namespace {

using test::PrintTo;

using ::testing::HasSubstr;

class InputTest : public ProgramWindows
{
protected:
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

struct ButtonCase
{
    const char *name;
    QPushButton *(*button)(const MainWindowPage &, const KeywordEditorPage &);
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class EnterOnAButton : public InputTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(EnterOnAButton, ClicksIt)
{
    start();
    showActive();
    QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton); // the editor's button is reached in its own window
    QPushButton *button = GetParam().button(mainPage(), editorPage());
    button->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(button->window()));
    button->setFocus(Qt::TabFocusReason);
    QSignalSpy clicks(button, &QPushButton::clicked);
    onNextModalDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });

    QTest::keyClick(button, GetParam().key, GetParam().modifiers);

    EXPECT_EQ(clicks.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EnterOnAButton,
    ::testing::Values(
        ButtonCase{"Lancer", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.launchButton(); }, Qt::Key_Return, Qt::NoModifier},
        ButtonCase{"LancerKeypad", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.launchButton(); }, Qt::Key_Enter, Qt::KeypadModifier},
        ButtonCase{"Fin", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.quitButton(); }, Qt::Key_Return, Qt::NoModifier},
        ButtonCase{"SourceExplorer", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.browseSourceButton(); }, Qt::Key_Return, Qt::NoModifier},
        ButtonCase{"DestinationExplorer", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.browseDestinationButton(); }, Qt::Key_Enter,
                   Qt::KeypadModifier},
        ButtonCase{"SourceDefault", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.saveSourceFolderButton(); }, Qt::Key_Return, Qt::NoModifier},
        ButtonCase{"DestinationDefault", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.saveDestinationFolderButton(); }, Qt::Key_Return, Qt::NoModifier},
        ButtonCase{"MotsClefs", [](const MainWindowPage &w, const KeywordEditorPage &) { return w.keywordsButton(); }, Qt::Key_Return, Qt::NoModifier},
        ButtonCase{"Sauver", [](const MainWindowPage &, const KeywordEditorPage &e) { return e.saveButton(); }, Qt::Key_Enter, Qt::KeypadModifier}),
    test::caseName);

struct StatusCase
{
    const char *name;
    std::function<void(MainWindow &, const MainWindowPage &)> act;
    QString message;
};

class StatusMessage : public InputTest, public ::testing::WithParamInterface<StatusCase>
{
};

// Whole, within the room left of "Lancer" and above the options.
TEST_P(StatusMessage, ShowsWhole)
{
    start();
    showActive();

    GetParam().act(*window, mainPage());

    // After the refusal of the automatic run that the activation started.
    const QLabel *line = mainPage().statusLabel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->text() == GetParam().message; })) << line->text().toStdString();
    ASSERT_TRUE(line->isVisible());
    const QRect needed = line->fontMetrics().boundingRect(line->contentsRect(), Qt::TextWordWrap, line->text());
    EXPECT_TRUE(line->contentsRect().contains(needed))
        << "needs " << needed.width() << "x" << needed.height() << ", has " << line->contentsRect().width() << "x"
        << line->contentsRect().height();
    if (line->fontMetrics().horizontalAdvance(line->text()) < line->width()) {
        EXPECT_EQ(line->heightForWidth(line->width()), line->heightForWidth(QWIDGETSIZE_MAX))
            << "a text that fits one line is not wrapped";
    }
    const QRect place(line->mapTo(window.get(), QPoint()), line->size());
    EXPECT_LT(place.right(), mainPage().launchButton()->x());
    EXPECT_LT(place.bottom(), mainPage().optionsGroup()->y());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, StatusMessage,
    ::testing::Values(StatusCase{"DestinationExplorerFirst",
                                 [](MainWindow &, const MainWindowPage &w) { QTest::mouseClick(w.browseDestinationButton(), Qt::LeftButton); },
                                 QStringLiteral("Sélectionez en premier le fichier source")},
                      StatusCase{"DefaultFolderMissing",
                                 [](MainWindow &, const MainWindowPage &w) {
                                     w.sourceFolderEdit()->clear();
                                     QTest::mouseClick(w.saveSourceFolderButton(), Qt::LeftButton);
                                 },
                                 QStringLiteral("Sélectionez un répertoire ou indiquez en un")},
                      StatusCase{"HintsOn", [](MainWindow &, const MainWindowPage &w) { QTest::mouseClick(w.hintsCheck(), Qt::LeftButton); },
                                 QStringLiteral("Glissez le curseur sur un composant pour l'aide")},
                      StatusCase{"NoSource", [](MainWindow &, const MainWindowPage &w) { QTest::mouseClick(w.launchButton(), Qt::LeftButton); },
                                 QStringLiteral("Précisez un fichier source")},
                      StatusCase{"DefaultFolderSaved",
                                 [](MainWindow &, const MainWindowPage &w) { QTest::mouseClick(w.saveDestinationFolderButton(), Qt::LeftButton); },
                                 QStringLiteral("Répertoire enregistré par défaut")},
                      StatusCase{"UnreadableSource",
                                 [](MainWindow &, const MainWindowPage &w) {
                                     w.sourceNameEdit()->setText(QString(300, QLatin1Char('a')));
                                     w.destinationNameEdit()->setText(QStringLiteral("out.lst"));
                                     QTest::mouseClick(w.launchButton(), Qt::LeftButton);
                                 },
                                 QStringLiteral("Fichier source illisible : Nom de fichier trop long")},
                      StatusCase{"Progress", [](MainWindow &w, const MainWindowPage &) { w.showStatus(progressText(100), 0); },
                                 QStringLiteral("Traitement en cours : 100 %")}),
    test::caseName);

// Captions are drawn in their controls' width, so none is cut.
TEST_F(InputTest, EveryCaptionFitsItsControl)
{
    start();
    showActive();
    for (const QAbstractButton *control : window->findChildren<QAbstractButton *>()) {
        if (control->window() != window.get())
            continue;
        QStyleOptionButton option;
        option.initFrom(control);
        option.text = control->text();
        const bool isCheckBox = qobject_cast<const QCheckBox *>(control) != nullptr;
        const QRect room = isCheckBox ? control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control)
                                      : control->contentsRect();
        EXPECT_LE(control->fontMetrics().horizontalAdvance(captionWithoutMnemonic(control->text())), room.width())
            << control->objectName().toStdString();
    }
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->window() == window.get() && label != mainPage().statusLabel()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(captionWithoutMnemonic(label->text())), label->contentsRect().width())
                << label->objectName().toStdString();
        }
    }
}

// The frame's top line is the first row, right of the title, drawn across the
// box; it must run above every control of the box, not through one.
int frameTop(QGroupBox *group)
{
    const QImage image = group->grab().toImage();
    const QRgb background = group->palette().color(QPalette::Window).rgb();
    const int from = image.width() * 3 / 4;
    const int to = image.width() - 4;
    for (int y = 0; y < image.height(); ++y) {
        int drawn = 0;
        for (int x = from; x < to; ++x)
            drawn += image.pixel(x, y) != background;
        if (drawn == to - from)
            return y * group->width() / image.width();
    }
    return -1;
}

TEST_F(InputTest, GroupFramesRunAboveTheirControls)
{
    start();
    showActive();
    for (QGroupBox *group : {mainPage().sourceGroup(), mainPage().destinationGroup(), mainPage().optionsGroup()}) {
        const int top = frameTop(group);
        ASSERT_GE(top, 0) << group->objectName().toStdString();
        for (const QWidget *control : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible()) {
                EXPECT_GT(control->y(), top)
                    << group->objectName().toStdString() << " frame crosses " << control->objectName().toStdString();
            }
        }
    }
}

TEST_F(InputTest, KeywordsButtonBringsTheEditorBackAboveTheWindow)
{
    start();
    showActive();
    QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    EXPECT_EQ(editor->windowHandle()->transientParent(), window->windowHandle())
        << "the window manager keeps the editor above the main window";
    editorPage().keywordsEdit()->setPlainText(QStringLiteral("\\EDITED;"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));

    QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton);

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor.get(); }));
    EXPECT_EQ(editorPage().keywordsEdit()->toPlainText(), QStringLiteral("\\EDITED;")) << "not reloaded";
}

// The folder chooser's folder list takes the width of its window, so a long
// path shows whole instead of cut in its middle.
TEST_F(InputTest, FolderChooserShowsALongPathWhole)
{
    const std::string folder = path(QStringLiteral("listings/src"));
    writeFile(folder + "/prog.lst", "x\r\n");
    start({folder + "/prog.lst", "NOSTART"});
    showActive();
    const QString shown = QString::fromStdString(folder);
    int needed = 0;
    int room = 0;
    onNextModalDialog([&](QWidget *dialog) {
        auto *folders = dialog->findChild<QComboBox *>(QStringLiteral("folderCombo"));
        QStyleOptionComboBox option;
        option.initFrom(folders);
        const auto roomOf = [&] {
            option.rect = folders->rect();
            return folders->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, folders)
                       .width() -
                folders->iconSize().width() - 4;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return folders->isVisible(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        needed = folders->fontMetrics().horizontalAdvance(shown);
        room = roomOf();
        qobject_cast<QDialog *>(dialog)->reject();
    });

    QTest::mouseClick(mainPage().browseDestinationButton(), Qt::LeftButton);

    EXPECT_GE(room, needed);
}

TEST_F(InputTest, CloseBoxStoresTheOptionsAsFinDoes)
{
    start();
    showActive();
    QTest::mouseClick(mainPage().quitAfterJobCheck(), Qt::LeftButton);
    QTest::mouseClick(mainPage().keepNameCheck(), Qt::LeftButton);

    window->windowHandle()->close();

    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(settingsText(), HasSubstr("Exit after job=True\r\n"));
    EXPECT_THAT(settingsText(), HasSubstr("Dest name modified=True\r\n"));
    EXPECT_THAT(settingsText(), HasSubstr("Dest. path eq Src. path=False\r\n"));
}

TEST_F(InputTest, CloseBoxKeepsTheWindowOpenWhenTheOptionsCannotBeWritten)
{
    start();
    showActive();
    const QString settingsFile = QString::fromStdString(iniPath());
    QFile::remove(settingsFile);
    QDir().mkpath(settingsFile);

    window->windowHandle()->close();

    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0].toStdString(), HasSubstr(iniPath()));
    QDir(settingsFile).removeRecursively();
}

} // namespace
} // namespace kova::ui::testing
