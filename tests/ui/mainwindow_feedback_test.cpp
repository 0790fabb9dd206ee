// What the window tells and where it leaves the user: a refused automatic
// run keeps its reason up, the focus comes back to "Lancer" after a job, the
// file dialog opens on the folder shown, the destination name follows the
// options, and the messages name files as they are, in French.
#include "dialogdriver.h"
#include "programwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace kova::ui::testing {
namespace {

class FeedbackTest : public ProgramWindows
{
protected:
    // The window with a source named on the command line, without the automatic run.
    void showWithSource()
    {
        writeFile(source(), "0010 \\ROUT: go\r\n");
        showWindow({source(), "NOSTART"});
    }

    void showWindow(std::vector<std::string> parameters)
    {
        start(std::move(parameters));
        QObject::connect(window.get(), &MainWindow::statusShown, [this](const QString &message) { shown << message; });
        QObject::connect(window.get(), &MainWindow::activationHandled, [this] { m_activationHandled = true; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::string source() const { return path(QStringLiteral("prog.lst")); }

    // Typed as a user does, and left with Tab.
    static void type(QLineEdit *field, const QString &text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // The activation's messages have had their time.
    ::testing::AssertionResult activationHandled() const
    {
        if (QTest::qWaitFor([this] { return m_activationHandled; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the activation goes on";
    }

    bool statusShows(const QString &text) const
    {
        return mainPage().statusLabel()->isVisible() && mainPage().statusLabel()->text() == text;
    }

    bool statusHidden() const
    {
        return QTest::qWaitFor([this] { return !mainPage().statusLabel()->isVisible(); });
    }

    QStringList shown;

private:
    bool m_activationHandled = false;
};

// The window stayed open for the user: the reason stays up until the user
// names another file.
TEST_F(FeedbackTest, RefusedAutomaticRunKeepsItsReasonUp)
{
    showWindow({path(QStringLiteral("absent.lst"))});
    ASSERT_TRUE(activationHandled());

    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(statusShows(QStringLiteral("Fichier source inexistant")))
        << "visible " << mainPage().statusLabel()->isVisible() << ": " << mainPage().statusLabel()->text().toStdString();

    QTest::keyClicks(mainPage().sourceNameEdit(), QStringLiteral("x"));
    EXPECT_TRUE(statusHidden());
}

// A refusal of the user's own "Lancer" is seen as it comes, and goes.
TEST_F(FeedbackTest, RefusedLaunchKeepsItsMessageTime)
{
    showWindow({"NOSTART"});

    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);

    EXPECT_TRUE(shown.contains(QStringLiteral("Précisez un fichier source")));
    EXPECT_TRUE(statusHidden());
}

// A second Enter launches again; it must not quit the program.
TEST_F(FeedbackTest, FocusComesBackToLancerAfterAJob)
{
    showWithSource();
    mainPage().launchButton()->setFocus(Qt::TabFocusReason);

    QTest::keyClick(mainPage().launchButton(), Qt::Key_Return);
    ASSERT_TRUE(window->jobRunning());
    ASSERT_TRUE(waitForJobEnd());

    EXPECT_EQ(QApplication::focusWidget(), mainPage().launchButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitForJobEnd());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shown.count(QStringLiteral("Début du traitement")), 2);
}

// The job's messages, still waiting their turn, do not hold up the farewell.
TEST_F(FeedbackTest, FinSaysFarewellAtOnceAfterAJob)
{
    showWithSource();
    const ScopedStatusTimes slow(60000);
    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForJobEnd());
    ASSERT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Début du traitement"));

    QTest::mouseClick(mainPage().quitButton(), Qt::LeftButton);

    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Fin du programme"));
    EXPECT_FALSE(shown.contains(QStringLiteral("Fin du traitement")));
}

// Typed in "Chemin", or changed after a file was chosen elsewhere: the
// dialog shows that folder, not its parent nor the former one.
TEST_F(FeedbackTest, SourceDialogOpensOnTheFolderTyped)
{
    writeFile(path(QStringLiteral("in/a.lst")), "x\r\n");
    writeFile(path(QStringLiteral("other/b.lst")), "x\r\n");
    showWindow({"NOSTART"});
    QString opened;
    const auto chooseInOpenedFolder = [&](const QString &name) {
        onNextModalDialog([&opened, name](QWidget *dialog) {
            auto &files = *qobject_cast<QFileDialog *>(dialog);
            opened = files.directory().absolutePath();
            // Elsewhere, the name is not there to click: the dialog is left as it came.
            if (!files.directory().exists(name)) {
                files.reject();
                return;
            }
            clickName(files, name);
            confirm(dialog);
        });
    };

    type(mainPage().sourceFolderEdit(), QString::fromStdString(path(QStringLiteral("in"))));
    chooseInOpenedFolder(QStringLiteral("a.lst"));
    QTest::mouseClick(mainPage().browseSourceButton(), Qt::LeftButton);
    EXPECT_EQ(opened.toStdString(), path(QStringLiteral("in")));
    EXPECT_EQ(mainPage().sourceNameEdit()->text(), QStringLiteral("a.lst"));

    type(mainPage().sourceFolderEdit(), QString::fromStdString(path(QStringLiteral("other"))));
    chooseInOpenedFolder(QStringLiteral("b.lst"));
    QTest::mouseClick(mainPage().browseSourceButton(), Qt::LeftButton);
    EXPECT_EQ(opened.toStdString(), path(QStringLiteral("other")));
    EXPECT_EQ(mainPage().sourceNameEdit()->text(), QStringLiteral("b.lst"));
}

// A loop of links cannot be looked at although it is there: the status line
// says why instead of calling it missing.
TEST_F(FeedbackTest, SourceThatCannotBeLookedAtIsCalledUnreadable)
{
    std::filesystem::create_symlink("loop.lst", path(QStringLiteral("loop.lst")));
    showWindow({path(QStringLiteral("loop.lst")), "NOSTART"});

    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);

    EXPECT_TRUE(shown.contains(QStringLiteral("Fichier source illisible : Trop de niveaux de liens symboliques")))
        << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages.empty());
}

TEST_F(FeedbackTest, DestinationNameFollowsTheNamingOptionsAndIsWhatTheJobWrites)
{
    showWithSource();
    const QLineEdit *destination = mainPage().destinationNameEdit();

    QTest::mouseClick(mainPage().keepNameCheck(), Qt::LeftButton);
    EXPECT_EQ(destination->text(), QStringLiteral("prog.lst"));
    QTest::mouseClick(mainPage().keepNameCheck(), Qt::LeftButton);
    EXPECT_EQ(destination->text(), QStringLiteral("prog_lst.lst"));

    QTest::mouseClick(mainPage().extensionEdit(), Qt::LeftButton);
    QTest::keyClick(mainPage().extensionEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(mainPage().extensionEdit(), QStringLiteral("txt"));
    EXPECT_EQ(destination->text(), QStringLiteral("prog_lst.txt")) << "while the extension is typed";

    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForJobEnd());
    EXPECT_EQ(readFile(path(QStringLiteral("prog_lst.txt"))), "\\ROUT: go\r\n");
    EXPECT_FALSE(std::filesystem::exists(path(QStringLiteral("prog_lst.lst"))));
}

// Alt+L launches with the focus still in the field just typed: the job
// writes the names the fields show once it is left, never the former ones.
TEST_F(FeedbackTest, LancerByMnemonicWritesTheNameDerivedFromWhatWasJustTyped)
{
    showWithSource();
    writeFile(path(QStringLiteral("other.lst")), "0010 \\TITRE; autre\r\n");
    QTest::mouseClick(mainPage().sourceNameEdit(), Qt::LeftButton);
    QTest::keyClick(mainPage().sourceNameEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(mainPage().sourceNameEdit(), QStringLiteral("other.lst"));

    QTest::keyClick(mainPage().sourceNameEdit(), Qt::Key_L, Qt::AltModifier);
    const std::string written = path(QStringLiteral("other_lst.lst"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(written); })) << "other.lst's result";
    ASSERT_TRUE(waitForJobEnd());

    EXPECT_EQ(readFile(written), "\\TITRE; autre\r\n");
    EXPECT_FALSE(std::filesystem::exists(path(QStringLiteral("prog_lst.lst")))) << "no other result replaced";
    EXPECT_EQ(mainPage().destinationNameEdit()->text(), QStringLiteral("other_lst.lst"));
}

// With "Repertoire du fichier source" checked, a source folder typed and
// launched from the keyboard is where the result goes.
TEST_F(FeedbackTest, LancerByMnemonicWritesIntoTheSourceFolderJustTyped)
{
    const std::string otherFolder = path(QStringLiteral("other"));
    std::filesystem::create_directory(otherFolder);
    writeFile(otherFolder + "/prog.lst", "0010 \\TITRE; ailleurs\r\n");
    showWithSource();
    QTest::mouseClick(mainPage().destinationInSourceFolderCheck(), Qt::LeftButton);
    ASSERT_TRUE(mainPage().destinationInSourceFolderCheck()->isChecked());
    QTest::mouseClick(mainPage().sourceFolderEdit(), Qt::LeftButton);
    QTest::keyClick(mainPage().sourceFolderEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(mainPage().sourceFolderEdit(), QString::fromStdString(otherFolder));

    QTest::keyClick(mainPage().sourceFolderEdit(), Qt::Key_L, Qt::AltModifier);
    const std::string written = otherFolder + "/prog_lst.lst";
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(written); })) << "the result in the folder typed";
    ASSERT_TRUE(waitForJobEnd());

    EXPECT_EQ(readFile(written), "\\TITRE; ailleurs\r\n");
    EXPECT_FALSE(std::filesystem::exists(path(QStringLiteral("prog_lst.lst"))));
    EXPECT_EQ(mainPage().destinationFolderEdit()->text(), QString::fromStdString(otherFolder));
}

// A folder typed with its trailing "/" gives one "/" in the path, and the
// system's reason is said in French whatever the locale.
TEST_F(FeedbackTest, FailureNamesThePathOnceJoinedAndItsReasonInFrench)
{
    showWithSource();
    type(mainPage().destinationFolderEdit(), QString::fromStdString(path(QStringLiteral("no/such/"))));

    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForJobEnd());

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().toStdString(), "Impossible de créer le fichier « " + path(QStringLiteral("no/such/prog_lst.lst")) +
                                                  " » : Aucun fichier ou dossier de ce nom");
}

TEST_F(FeedbackTest, SavingTheDefaultFolderSaysSo)
{
    showWindow({"NOSTART"});
    type(mainPage().destinationFolderEdit(), QStringLiteral("/srv/out"));

    QTest::mouseClick(mainPage().saveDestinationFolderButton(), Qt::LeftButton);

    EXPECT_THAT(settingsText(), ::testing::HasSubstr("Path dest. File=/srv/out\r\n"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Répertoire enregistré par défaut")});

    type(mainPage().sourceFolderEdit(), QStringLiteral("  "));
    QTest::mouseClick(mainPage().saveSourceFolderButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.last() == QStringLiteral("Sélectionez un répertoire ou indiquez en un"); }))
        << "a blank folder is not saved";
    EXPECT_THAT(settingsText(), ::testing::HasSubstr("Path src. File=./\r\n"));
}

} // namespace
} // namespace kova::ui::testing
