#include "ui/folderdialog.h"

#include "dialogdriver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "support/casename.h"

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

using testing::goToParent;
using testing::confirm;
using testing::runWith;
using testing::shownFolder;

struct NameCase
{
    const char *name;
    std::string fileName;
    std::string directory;
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.name;
}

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
    dialog.setFileName(GetParam().fileName);
    EXPECT_EQ(dialog.Directory(), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryReadPosix,
                         ::testing::Values(NameCase{"Empty", "", ""},
                                           NameCase{"Folder", "/data/Dummy.dat", "/data"},
                                           NameCase{"Root", "/Dummy.dat", "/"},
                                           NameCase{"UpperCaseDummyIsNoDummy", "/data/DUMMY.DAT", "/data/DUMMY.DAT"},
                                           NameCase{"OtherName", "/data/prog", "/data/prog"},
                                           NameCase{"BareDummy", "Dummy.dat", ""},
                                           NameCase{"DotFolder", "./Dummy.dat", "."}),
                         test::caseName);

struct WriteCase
{
    const char *name;
    std::string directory;
    std::string windowsName;
    std::string posixName;
};

void PrintTo(const WriteCase &c, std::ostream *out)
{
    *out << c.name;
}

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

TEST(FolderDialog, StartsWithTheDummyNameAndNoCustomizing)
{
    FolderDialog dialog(nullptr);
    EXPECT_EQ(dialog.fileName(), "Dummy.dat");
    EXPECT_EQ(dialog.filter(), "*.|*.");
    EXPECT_FALSE(dialog.CustomizePending());
}

// What a run showed of the controls customising touches.
struct ControlStates
{
    bool fileTypeComboVisible = true;
    bool fileNameEditVisible = true;
    QString fileNameField;
    QString fileTypeLabel;
    QString fileNameLabel;
    QString lookInLabel;
    QString acceptText;
    QString title;
};

ControlStates controlStates(QFileDialog &dialog)
{
    const auto child = [&dialog](const char *name) {
        return dialog.findChild<QWidget *>(QLatin1String(name));
    };
    const auto labelText = [&child](const char *name) {
        return static_cast<QLabel *>(child(name))->text();
    };
    const auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    ControlStates states;
    states.fileTypeComboVisible = child("fileTypeCombo")->isVisible();
    states.fileNameEditVisible = child("fileNameEdit")->isVisible();
    states.fileNameField = static_cast<QLineEdit *>(child("fileNameEdit"))->text();
    states.fileTypeLabel = labelText("fileTypeLabel");
    states.fileNameLabel = labelText("fileNameLabel");
    states.lookInLabel = labelText("lookInLabel");
    states.acceptText = buttons->button(QDialogButtonBox::Open)->text();
    states.title = dialog.windowTitle();
    return states;
}

// Undoes what customising did, so a second customising would show.
void restoreControls(QFileDialog &dialog)
{
    dialog.findChild<QWidget *>(QStringLiteral("fileTypeCombo"))->show();
    dialog.findChild<QWidget *>(QStringLiteral("fileNameEdit"))->show();
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Look in:"));
}

// A folder tree a/b/c to move through, counting the folder changes seen.
class FolderDialogRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath("a/b/c"));
        QObject::connect(&m_dialog, &OpenDialog::folderChange, [this] { ++m_folderChanges; });
    }

    std::string folder(const char *relative) const
    {
        return QDir(m_root.path()).filePath(QLatin1String(relative)).toStdString();
    }

    QTemporaryDir m_root;
    FolderDialog m_dialog{nullptr};
    int m_folderChanges = 0;
};

TEST_F(FolderDialogRun, CustomizesTheShownDialog)
{
    m_dialog.setInitialDir(folder("a"));
    ControlStates states;
    bool pendingWhileUp = true;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        states = controlStates(dialog);
        pendingWhileUp = m_dialog.CustomizePending();
        dialog.reject();
    });
    EXPECT_FALSE(pendingWhileUp);
    EXPECT_FALSE(states.fileTypeComboVisible);
    EXPECT_FALSE(states.fileNameEditVisible);
    EXPECT_EQ(states.fileNameField, "Dummy.dat");
    EXPECT_EQ(states.fileTypeLabel, "");
    EXPECT_EQ(states.fileNameLabel, "");
    EXPECT_EQ(states.lookInLabel, "Répertoire :");
    EXPECT_EQ(states.acceptText, "OK");
    EXPECT_EQ(states.title, "Sélectionnez un répertoire");
    EXPECT_EQ(m_dialog.title(), "Sélectionnez un répertoire");
}

TEST_F(FolderDialogRun, KeepsATitleTheOwnerStored)
{
    m_dialog.setTitle("Destination");
    ControlStates states;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        states = controlStates(dialog);
        dialog.reject();
    });
    EXPECT_EQ(states.title, "Destination");
    EXPECT_EQ(m_dialog.title(), "Destination");
}

TEST_F(FolderDialogRun, CustomizesOncePerRunHoweverManyFoldersAreOpened)
{
    m_dialog.setInitialDir(folder("a/b/c"));
    ControlStates afterMoves;
    std::string confirmedName;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        restoreControls(dialog);
        goToParent(dialog);
        goToParent(dialog);
        goToParent(dialog);
        afterMoves = controlStates(dialog);
        confirm(dialog);
    });
    EXPECT_EQ(m_folderChanges, 4);
    EXPECT_TRUE(afterMoves.fileTypeComboVisible);
    EXPECT_TRUE(afterMoves.fileNameEditVisible);
    EXPECT_EQ(afterMoves.lookInLabel, "Look in:");
    EXPECT_EQ(m_dialog.fileName(), folder("Dummy.dat"));

    ControlStates secondRun;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        secondRun = controlStates(dialog);
        dialog.reject();
    });
    EXPECT_FALSE(secondRun.fileNameEditVisible);
    EXPECT_EQ(secondRun.lookInLabel, "Répertoire :");
}

TEST_F(FolderDialogRun, PlainConfirmationGivesTheShownFolderInEveryRun)
{
    m_dialog.setInitialDir(folder("a/b") + "/");
    EXPECT_TRUE(runWith(m_dialog, [](QFileDialog &dialog) { confirm(dialog); }));
    EXPECT_EQ(m_dialog.fileName(), folder("a/b/Dummy.dat"));
    EXPECT_EQ(m_dialog.Directory(), folder("a/b"));

    // The owner moves the initial folder; the confirmed folder still opens
    // first, with the dummy name in the hidden field.
    m_dialog.setInitialDir(folder("a/b/c"));
    QString shown;
    ControlStates states;
    EXPECT_TRUE(runWith(m_dialog, [&](QFileDialog &dialog) {
        shown = shownFolder(dialog);
        states = controlStates(dialog);
        goToParent(dialog);
        confirm(dialog);
    }));
    EXPECT_EQ(shown.toStdString(), folder("a/b"));
    EXPECT_EQ(states.fileNameField, "Dummy.dat");
    EXPECT_EQ(m_dialog.fileName(), folder("a/Dummy.dat"));
    EXPECT_EQ(m_dialog.Directory(), folder("a"));
}

TEST_F(FolderDialogRun, ConfirmingTheRootGivesTheRoot)
{
    m_dialog.setInitialDir("/");
    EXPECT_TRUE(runWith(m_dialog, [](QFileDialog &dialog) { confirm(dialog); }));
    EXPECT_EQ(m_dialog.fileName(), "/Dummy.dat");
    EXPECT_EQ(m_dialog.Directory(), "/");
}

TEST_F(FolderDialogRun, CancelLeavesFileNameAndDirectory)
{
    m_dialog.setDirectory(folder("a"));
    m_dialog.setInitialDir(folder("a/b"));
    EXPECT_FALSE(runWith(m_dialog, [](QFileDialog &dialog) {
        goToParent(dialog);
        dialog.reject();
    }));
    EXPECT_EQ(m_dialog.fileName(), folder("a/Dummy.dat"));
    EXPECT_EQ(m_dialog.Directory(), folder("a"));
}

TEST_F(FolderDialogRun, DirectoryWhileUpFollowsTheShownFolder)
{
    m_dialog.setInitialDir(folder("a/b"));
    std::string whileUp;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        goToParent(dialog);
        whileUp = m_dialog.Directory();
        dialog.reject();
    });
    EXPECT_EQ(whileUp, folder("a"));
}

} // namespace
} // namespace kova::ui
