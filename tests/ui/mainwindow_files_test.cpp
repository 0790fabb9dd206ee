// Several sources in the window: chosen in the source dialog, filtered by
// "Lancer" or by the automatic run into the destination folder, with the
// total told on the status line; a job's summary stays there until the user
// names other files.
#include "dialogdriver.h"
#include "programwindows.h"

#include "support/longlisting.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace kova::ui::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// The sources in/a.lst and in/b.lst, results in out/.
class FilesWindowTest : public ProgramWindows
{
protected:
    // The two listings give the figures expected below: a.lst has two lines, one of them cut, and
    // b.lst has one line, which is cut. The file out/keep is there so that the folder out/ exists
    // before a job writes into it.
    void SetUp() override
    {
        writeFile(path(QStringLiteral("in/a.lst")), "0010 \\ROUT: a\r\nplain\r\n");
        writeFile(path(QStringLiteral("in/b.lst")), "x \\ROUT: b\r\n");
        writeFile(path(QStringLiteral("out/keep")), "");
    }

    // The connection needs the window that start() creates, and is made before show() so that
    // messages sent from then on are recorded.
    void showWindow(std::vector<std::string> parameters)
    {
        start(std::move(parameters));
        QObject::connect(window.get(), &MainWindow::statusShown,
                         [this](const QString &message) { shown.push_back(message.toStdString()); });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Typed as a user does, and left with Tab.
    void type(QLineEdit *field, const std::string &text)
    {
        // Ctrl+A selects the old text, so the typing replaces it. Leaving with Tab matters as
        // well: the destination names are expected to be up to date once the source name field is
        // left.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromStdString(text));
        QTest::keyClick(field, Qt::Key_Tab);
    }

    void nameSources(const std::string &names)
    {
        type(mainPage().sourceFolderEdit(), path(QStringLiteral("in")));
        type(mainPage().destinationFolderEdit(), path(QStringLiteral("out")));
        type(mainPage().sourceNameEdit(), names);
    }

    // For launches that do start a job. The tests of a refused launch and of a cancelled one click
    // the button themselves, as they have something to check or do before any job ends.
    void launch()
    {
        QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForJobEnd());
    }

    // The status line, once its messages had their time, shows text.
    ::testing::AssertionResult statusSettlesOn(const QString &text) const
    {
        // Messages take turns on the status line, so the text is awaited instead of compared at
        // once. The wait ends at the first moment the label is visible with exactly this text.
        if (QTest::qWaitFor([&] { return mainPage().statusLabel()->isVisible() && mainPage().statusLabel()->text() == text; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the status line shows \"" << mainPage().statusLabel()->text().toStdString()
                                             << "\", visible " << mainPage().statusLabel()->isVisible();
    }

    std::string out(const char *name) const { return readFile(path(QStringLiteral("out/")) + name); }

    // Messages in the order they were sent, kept because the label shows one at a time and may
    // have moved on when a test looks.
    std::vector<std::string> shown;
};

TEST_F(FilesWindowTest, ChosenTogetherInTheSourceDialog)
{
    showWindow({path(QStringLiteral("in/a.lst")), "NOSTART"});
    // Set up before the click, since a modal dialog keeps the click from returning until it is
    // closed.
    onNextModalDialog([](QWidget *dialog) {
        auto &files = *qobject_cast<QFileDialog *>(dialog);
        // The dialog opens on the source folder shown.
        clickName(files, QStringLiteral("a.lst"));
        // Ctrl adds b.lst to the selection; a plain click would replace a.lst.
        clickName(files, QStringLiteral("b.lst"), Qt::ControlModifier);
        confirm(dialog);
    });

    QTest::mouseClick(mainPage().browseSourceButton(), Qt::LeftButton);

    EXPECT_EQ(mainPage().sourceFolderEdit()->text().toStdString(), path(QStringLiteral("in")));
    EXPECT_EQ(mainPage().sourceNameEdit()->text(), QStringLiteral("\"a.lst\" \"b.lst\""));
    // Each name is derived by itself: the dot of a.lst becomes an underscore and the extension is
    // added, giving a_lst.lst.
    EXPECT_EQ(mainPage().destinationNameEdit()->text(), QStringLiteral("\"a_lst.lst\" \"b_lst.lst\""));
    for (const QLineEdit *names : {mainPage().sourceNameEdit(), mainPage().destinationNameEdit()})
        EXPECT_EQ(names->cursorPosition(), 0) << names->objectName().toStdString() << " shows its first name";
}

// Confirmed or cancelled, the dialog hands the keyboard back to the names it fills.
TEST_F(FilesWindowTest, SourceDialogGivesTheFocusBackToTheSourceName)
{
    showWindow({path(QStringLiteral("in/a.lst")), "NOSTART"});
    // Cancelling comes first, so that round starts from the name given on the command line.
    for (const bool confirmed : {false, true}) {
        onNextModalDialog([confirmed](QWidget *dialog) {
            if (confirmed)
                confirm(dialog);
            else
                qobject_cast<QDialog *>(dialog)->reject();
        });
        QTest::mouseClick(mainPage().browseSourceButton(), Qt::LeftButton);
        EXPECT_EQ(window->focusWidget(), mainPage().sourceNameEdit()) << (confirmed ? "confirmed" : "cancelled");
    }
}

TEST_F(FilesWindowTest, LancerFiltersEverySourceAndShowsTheTotal)
{
    showWindow({"NOSTART"});
    nameSources("\"a.lst\" \"b.lst\"");
    EXPECT_EQ(mainPage().destinationNameEdit()->text(), QStringLiteral("\"a_lst.lst\" \"b_lst.lst\"")) << "leaving the name field";

    launch();

    // What stands before the keyword is cut, here "0010 "; the line "plain" holds no keyword and
    // is copied whole.
    EXPECT_EQ(out("a_lst.lst"), "\\ROUT: a\r\nplain\r\n");
    EXPECT_EQ(out("b_lst.lst"), "\\ROUT: b\r\n");
    // Sums over both files: 2 + 1 lines, 1 + 1 cut.
    EXPECT_TRUE(statusSettlesOn(QStringLiteral("2 fichiers, 3 lignes, 2 coupées")));
    EXPECT_THAT(shown, Contains("Fin du traitement"));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FilesWindowTest, SummaryOfOneFileStaysUntilTheUserNamesAnother)
{
    showWindow({path(QStringLiteral("in/a.lst")), "NOSTART"});
    launch();
    // For a single source the summary leaves out the number of files.
    ASSERT_TRUE(statusSettlesOn(QStringLiteral("2 lignes, 1 coupée")));
    EXPECT_THAT(shown, Contains("Fin du traitement"));

    // The hints' message takes the line for a while; the summary has to return after it, as no
    // file name was changed.
    QTest::mouseClick(mainPage().hintsCheck(), Qt::LeftButton);
    EXPECT_TRUE(statusSettlesOn(QStringLiteral("2 lignes, 1 coupée"))) << "after the hints' message";
    // End comes first because Backspace deletes nothing with the cursor at the start of the field.
    // The name becomes "a.ls", an edit by the user, which takes the summary down.
    QTest::keyClick(mainPage().sourceNameEdit(), Qt::Key_End);
    QTest::keyClick(mainPage().sourceNameEdit(), Qt::Key_Backspace);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !mainPage().statusLabel()->isVisible(); }));
}

TEST_F(FilesWindowTest, AFailedFileIsShownByNameAndTheOthersAreDone)
{
    showWindow({"NOSTART"});
    // The missing file stands between two good ones, so the result of b.lst proves that the run
    // went on after the failure.
    nameSources("\"a.lst\" \"gone.lst\" \"b.lst\"");

    launch();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages.front().toStdString(), HasSubstr(path(QStringLiteral("in/gone.lst"))));
    EXPECT_EQ(out("b_lst.lst"), "\\ROUT: b\r\n");
    // The failed source is left out of the count: three were named, two are reported.
    EXPECT_TRUE(statusSettlesOn(QStringLiteral("2 fichiers, 3 lignes, 2 coupées")));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FilesWindowTest, TwoSourcesForOneDestinationWriteNothing)
{
    // Both names lead to a_lst.lst: "a.lst" by its dot turned into an underscore, "a_lst" by the
    // added extension alone.
    writeFile(path(QStringLiteral("in/a_lst")), "other\r\n");
    showWindow({"NOSTART"});
    nameSources("\"a.lst\" \"a_lst\"");

    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);

    // No wait is needed: the clash is found before a job starts, so the message is there when the
    // click returns.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages.front().toStdString(), HasSubstr("Deux sources pour une destination"));
    EXPECT_FALSE(window->jobRunning());
    EXPECT_FALSE(std::filesystem::exists(path(QStringLiteral("out/a_lst.lst"))));
}

TEST_F(FilesWindowTest, EscapeLeavesTheFileInProgressAndThoseAfterAsTheyWere)
{
    // Older content under the destination name shows whether the cancelled file was left alone; a
    // missing file could not tell that.
    writeFile(path(QStringLiteral("out/endless_lst.lst")), "old\r\n");
    const test::LongListing endless(path(QStringLiteral("in/endless.lst")));
    showWindow({"NOSTART"});
    nameSources("\"a.lst\" \"endless.lst\" \"b.lst\"");
    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);
    // A result takes its name with its batch, so the first file is known done
    // once the pass is into the long one: 1 % of the sources read.
    const QRegularExpression reading(QStringLiteral("^Traitement en cours : ([1-9]\\d*) %$"));
    // "0 %" does not match, while "1 %" and "12 %" do. The limit is a minute, well above the usual
    // five seconds, as the long source takes time to read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.match(mainPage().statusLabel()->text()).hasMatch(); }, 60000));

    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitForJobEnd());

    EXPECT_THAT(shown, Contains("Traitement annulé"));
    // This message may come after the one on cancelling, so it is awaited in the record of
    // messages, where it stays once sent.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::find(shown.begin(), shown.end(), "1 fichier traité sur 3, les autres inchangés") != shown.end();
    })) << ::testing::PrintToString(shown);
    EXPECT_EQ(out("a_lst.lst"), "\\ROUT: a\r\nplain\r\n");
    EXPECT_EQ(out("endless_lst.lst"), "old\r\n");
    // The source b.lst comes after the cancelled one, so its destination must not have been
    // created.
    EXPECT_FALSE(std::filesystem::exists(path(QStringLiteral("out/b_lst.lst"))));
    EXPECT_TRUE(messages.empty()) << "a cancel is no error";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FilesWindowTest, AutomaticRunFiltersEverySourceBesideThemAndCloses)
{
    // Without NOSTART the run begins by itself, and with no destination folder given the results
    // go beside the sources, into in/.
    showWindow({path(QStringLiteral("in/a.lst")), path(QStringLiteral("in/b.lst"))});

    // The window closes by itself after a run without errors; the results are read after that,
    // when they are complete.
    ASSERT_TRUE(waitForClose());

    EXPECT_EQ(readFile(path(QStringLiteral("in/a_lst.lst"))), "\\ROUT: a\r\nplain\r\n");
    EXPECT_EQ(readFile(path(QStringLiteral("in/b_lst.lst"))), "\\ROUT: b\r\n");
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace kova::ui::testing
