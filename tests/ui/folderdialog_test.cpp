/*
 * Checks how a folder turns into a file name ending in "Dummy.dat" and back, and what a
 * FolderDialog shows, announces and keeps when it runs. The table tests call the conversions with
 * Windows paths directly and reach the POSIX ones through a dialog that is never run. The other
 * tests run the real chooser on a temporary tree: runWith waits for the first folderChange, then
 * queues an action inside the modal loop. The action works the chooser through its named controls
 * and has to end it, so that execute() returns and the test can compare what was stored.
 */
#include "ui/folderdialog.h"

#include "ui/folderchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/casename.h"

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

using test::PrintTo;

// One reading of a file name: fileName goes in, directory is expected back, and name labels the
// case.
struct NameCase
{
    const char *name;
    std::string fileName;
    std::string directory;
};

class DirectoryRead : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DirectoryRead, WindowsFlavour)
{
    EXPECT_EQ(directoryOfFileName(GetParam().fileName, kWindowsPaths), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryRead,
    ::testing::Values(NameCase{"Empty", "", ""},
                      NameCase{"DriveFolder", "C:\\Data\\Dummy.dat", "C:\\Data"},
                      NameCase{"DriveRoot", "C:\\Dummy.dat", "C:\\"},
                      NameCase{"ServerShare", "\\\\server\\share\\Dummy.dat", "\\\\server\\share"},
                      NameCase{"LowerCaseDummyIsNoDummy", "C:\\Data\\dummy.dat", "C:\\Data\\dummy.dat"},
                      NameCase{"OtherName", "C:\\Data\\README", "C:\\Data\\README"},
                      NameCase{"BareDummy", "Dummy.dat", ""},
                      NameCase{"DriveRelative", "C:Dummy.dat", "C:"}),
    test::caseName);

class DirectoryReadPosix : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DirectoryReadPosix, ThroughTheDialog)
{
    FolderDialog dialog(nullptr);
    // No chooser is needed here: directory() answers from the stored file name while the dialog is
    // not running.
    dialog.setFileName(GetParam().fileName);
    EXPECT_EQ(dialog.directory(), GetParam().directory);
}

// The same rules with "/" as joiner: /data/Dummy.dat gives /data, while /Dummy.dat keeps its slash
// and gives the root. /data/DUMMY.DAT stays whole, as case counts here too.
INSTANTIATE_TEST_SUITE_P(Cases, DirectoryReadPosix,
                         ::testing::Values(NameCase{"Empty", "", ""},
                                           NameCase{"Folder", "/data/Dummy.dat", "/data"},
                                           NameCase{"Root", "/Dummy.dat", "/"},
                                           NameCase{"UpperCaseDummyIsNoDummy", "/data/DUMMY.DAT", "/data/DUMMY.DAT"},
                                           NameCase{"OtherName", "/data/prog", "/data/prog"},
                                           NameCase{"BareDummy", "Dummy.dat", ""},
                                           NameCase{"DotFolder", "./Dummy.dat", "."}),
                         test::caseName);

// One directory with the two file names expected from it, one for each kind of path.
struct WriteCase
{
    const char *name;
    std::string directory;
    std::string windowsName;
    std::string posixName;
};

class DirectoryWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(DirectoryWrite, AppendsTheDummyName)
{
    const WriteCase &c = GetParam();
    EXPECT_EQ(fileNameOfDirectory(c.directory, kWindowsPaths), c.windowsName);
    FolderDialog dialog(nullptr);
    dialog.setDirectory(c.directory);
    EXPECT_EQ(dialog.fileName(), c.posixName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryWrite,
    ::testing::Values(WriteCase{"DriveFolder", "C:\\Data", "C:\\Data\\Dummy.dat", "C:\\Data/Dummy.dat"},
                      WriteCase{"DriveFolderWithJoiner", "C:\\Data\\", "C:\\Data\\Dummy.dat", "C:\\Data\\/Dummy.dat"},
                      WriteCase{"Empty", "", "\\Dummy.dat", "/Dummy.dat"},
                      WriteCase{"PosixFolder", "/data", "/data\\Dummy.dat", "/data/Dummy.dat"},
                      WriteCase{"PosixFolderWithJoiner", "/data/", "/data/\\Dummy.dat", "/data/Dummy.dat"}),
    test::caseName);

TEST(FolderDialog, StartsWithTheDummyName)
{
    FolderDialog dialog(nullptr);
    EXPECT_EQ(dialog.fileName(), "Dummy.dat");
    EXPECT_EQ(dialog.filter(), "*.|*.");
}

using ChooserAction = std::function<void(FolderChooser &)>;

// Runs the dialog with action on its chooser once the chooser shows its
// first folder, and returns what the run reported. An action that leaves the
// chooser up fails the test instead of hanging it.
bool runWith(FolderDialog &owner, ChooserAction action)
{
    // The connection drops itself after one signal. Actions change folders themselves, and each
    // change would otherwise queue the action again; a second run of the same dialog makes a
    // connection of its own.
    QObject::connect(
        &owner, &OpenDialog::folderChange, &owner,
        [&owner, action = std::move(action)] {
            // Queued, so the folder-change step finishes first.
            QTimer::singleShot(0, &owner, [&owner, action] {
                // Looked up when the timer fires, not when the signal came, since the chooser may
                // be gone by then.
                FolderChooser *chooser = owner.activeChooser();
                if (chooser == nullptr)
                    return;
                action(*chooser);
                // Accepting and rejecting both hide the chooser, so a visible one means the action
                // did neither. Rejecting it lets execute() return.
                if (chooser->isVisible()) {
                    ADD_FAILURE() << "the action left the chooser up";
                    chooser->reject();
                }
            });
        },
        Qt::SingleShotConnection);
    // Blocks until the chooser closes. The action runs within this call, which is why the tests
    // can let it capture their local variables by reference.
    return owner.execute();
}

template <typename Control>
Control *control(FolderChooser &chooser, const char *name)
{
    // Both the type and the object name have to match, at any depth below the chooser. EXPECT is
    // used because the fatal ASSERT macros only work in functions that return void.
    auto *found = chooser.findChild<Control *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// As a user pressing "OK".
void confirm(FolderChooser &chooser)
{
    // With a folder selected, this click opens that folder and leaves the chooser up; a second
    // click is then needed to confirm.
    control<QDialogButtonBox>(chooser, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// As a user going up one folder with the chooser's button.
void goToParent(FolderChooser &chooser)
{
    control<QToolButton>(chooser, "parentButton")->click();
}

// As a user selecting name in the list of folders with a click.
void selectFolder(FolderChooser &chooser, const QString &name)
{
    auto *list = control<QListView>(chooser, "folderList");
    const auto *model = static_cast<QFileSystemModel *>(list->model());
    const QModelIndex index = model->index(QDir(chooser.folder()).filePath(name));
    // The model lists folders in the background, so the row has no place in the view at first. The
    // wait keeps events running until it has one. A failure leaves this helper only, not the test
    // that called it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->visualRect(index).isValid(); })) << name.toStdString();
    // visualRect() is in the coordinates of the viewport, so the click has to go there and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// What a run showed.
struct ChooserStates
{
    QString folderLabel;
    QString acceptText;
    QString title;
    bool nameFieldShown = false;
    QStringList folderChoices;
};

// Copies texts and flags out while the chooser is up, so that the tests can check them once the
// run is over.
ChooserStates chooserStates(FolderChooser &chooser)
{
    ChooserStates states;
    states.folderLabel = control<QLabel>(chooser, "folderLabel")->text();
    states.acceptText = control<QDialogButtonBox>(chooser, "buttonBox")->button(QDialogButtonBox::Ok)->text();
    states.title = chooser.windowTitle();
    // One visible line edit anywhere in the chooser is enough, including the one inside an
    // editable combo box.
    for (const QLineEdit *field : chooser.findChildren<QLineEdit *>())
        states.nameFieldShown = states.nameFieldShown || field->isVisible();
    const auto *folders = control<QComboBox>(chooser, "folderCombo");
    for (int i = 0; i < folders->count(); ++i)
        states.folderChoices << folders->itemText(i);
    return states;
}

// A folder tree a/b/c to move through, counting the folder changes seen.
class FolderDialogRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath("a/b/c"));
        // Connected before runWith adds its own handler, so the first folder of a run is counted
        // before the action starts. The count is not reset between runs.
        QObject::connect(&m_dialog, &OpenDialog::folderChange, [this] { ++m_folderChanges; });
    }

    // Only joins the path and does not look at the disk, so it also names files that do not exist,
    // such as the expected Dummy.dat.
    std::string folder(const char *relative) const
    {
        return QDir(m_root.path()).filePath(QLatin1String(relative)).toStdString();
    }

    // Declared before the dialog, so the tree is removed only after the dialog is destroyed.
    QTemporaryDir m_root;
    FolderDialog m_dialog{nullptr};
    int m_folderChanges = 0;
};

TEST_F(FolderDialogRun, ShowsOnlyFoldersToConfirmWithOk)
{
    m_dialog.setInitialDir(folder("a/b"));
    ChooserStates states;
    runWith(m_dialog, [&](FolderChooser &chooser) {
        states = chooserStates(chooser);
        chooser.reject();
    });
    EXPECT_FALSE(states.nameFieldShown);
    EXPECT_EQ(states.folderLabel, "Répertoire :");
    EXPECT_EQ(states.acceptText, "OK");
    EXPECT_EQ(states.title, "Sélectionnez un répertoire");
    EXPECT_EQ(m_dialog.title(), "Sélectionnez un répertoire");
    // Only the first three choices are compared: a/b, a and the temporary root. What lies above
    // the root depends on the machine.
    ASSERT_GE(states.folderChoices.size(), 3);
    EXPECT_EQ(states.folderChoices.mid(0, 3),
              (QStringList{QString::fromStdString(folder("a/b")), QString::fromStdString(folder("a")), m_root.path()}))
        << "the folder shown, then those above it";
}

// A title set by the owner takes the place of the default one, in the chooser and in title() after
// the run.
TEST_F(FolderDialogRun, KeepsATitleTheOwnerStored)
{
    m_dialog.setTitle("Destination");
    ChooserStates states;
    runWith(m_dialog, [&](FolderChooser &chooser) {
        states = chooserStates(chooser);
        chooser.reject();
    });
    EXPECT_EQ(states.title, "Destination");
    EXPECT_EQ(m_dialog.title(), "Destination");
}

TEST_F(FolderDialogRun, AnnouncesEveryFolderShown)
{
    m_dialog.setInitialDir(folder("a/b/c"));
    EXPECT_TRUE(runWith(m_dialog, [&](FolderChooser &chooser) {
        goToParent(chooser);
        goToParent(chooser);
        goToParent(chooser);
        confirm(chooser);
    }));
    // The first folder counts too: a/b/c, then a/b, a and the root make four.
    EXPECT_EQ(m_folderChanges, 4);
    EXPECT_EQ(m_dialog.fileName(), folder("Dummy.dat"));
}

TEST_F(FolderDialogRun, OkOpensTheSelectedFolderFirst)
{
    m_dialog.setInitialDir(folder("a"));
    std::string afterFirstOk;
    EXPECT_TRUE(runWith(m_dialog, [&](FolderChooser &chooser) {
        selectFolder(chooser, QStringLiteral("b"));
        confirm(chooser);
        // Read between the two clicks: the first has only moved the chooser to a/b, with nothing
        // confirmed yet. The second finds no selection and confirms the folder shown.
        afterFirstOk = m_dialog.directory();
        confirm(chooser);
    }));
    EXPECT_EQ(afterFirstOk, folder("a/b"));
    EXPECT_EQ(m_dialog.directory(), folder("a/b"));
}

TEST_F(FolderDialogRun, PlainConfirmationGivesTheShownFolderInEveryRun)
{
    // The trailing slash must not survive: the stored name is a/b/Dummy.dat, without a double
    // slash, and the directory reads a/b.
    m_dialog.setInitialDir(folder("a/b") + "/");
    EXPECT_TRUE(runWith(m_dialog, [](FolderChooser &chooser) { confirm(chooser); }));
    EXPECT_EQ(m_dialog.fileName(), folder("a/b/Dummy.dat"));
    EXPECT_EQ(m_dialog.directory(), folder("a/b"));

    // The owner moves the initial folder; the confirmed folder still opens first.
    m_dialog.setInitialDir(folder("a/b/c"));
    QString shown;
    EXPECT_TRUE(runWith(m_dialog, [&](FolderChooser &chooser) {
        shown = chooser.folder();
        // From a/b, which the first run confirmed, one step up gives a. Had the run opened a/b/c,
        // the result would be a/b.
        goToParent(chooser);
        confirm(chooser);
    }));
    EXPECT_EQ(shown.toStdString(), folder("a/b"));
    EXPECT_EQ(m_dialog.fileName(), folder("a/Dummy.dat"));
    EXPECT_EQ(m_dialog.directory(), folder("a"));
}

TEST_F(FolderDialogRun, ConfirmingTheRootGivesTheRoot)
{
    // The root already ends in the joiner, so the name is /Dummy.dat and not //Dummy.dat, and it
    // reads back as "/".
    m_dialog.setInitialDir("/");
    EXPECT_TRUE(runWith(m_dialog, [](FolderChooser &chooser) { confirm(chooser); }));
    EXPECT_EQ(m_dialog.fileName(), "/Dummy.dat");
    EXPECT_EQ(m_dialog.directory(), "/");
}

TEST_F(FolderDialogRun, CancelLeavesFileNameAndDirectory)
{
    // The stored directory and the initial folder differ, so the checks after the cancel show that
    // neither the initial folder nor the move replaced the stored one.
    m_dialog.setDirectory(folder("a"));
    m_dialog.setInitialDir(folder("a/b"));
    EXPECT_FALSE(runWith(m_dialog, [](FolderChooser &chooser) {
        goToParent(chooser);
        chooser.reject();
    }));
    EXPECT_EQ(m_dialog.fileName(), folder("a/Dummy.dat"));
    EXPECT_EQ(m_dialog.directory(), folder("a"));
}

TEST_F(FolderDialogRun, DirectoryWhileUpFollowsTheShownFolder)
{
    m_dialog.setInitialDir(folder("a/b"));
    std::string whileUp;
    runWith(m_dialog, [&](FolderChooser &chooser) {
        goToParent(chooser);
        // While the chooser is up, directory() answers with the folder it shows, before anything
        // is confirmed. It has to be read inside the action, as the run ends with a cancel.
        whileUp = m_dialog.directory();
        chooser.reject();
    });
    EXPECT_EQ(whileUp, folder("a"));
}

} // namespace
} // namespace kova::ui
