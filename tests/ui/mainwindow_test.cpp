#include "programwindows.h"

#include "ui/folderdialog.h"
#include "ui/opendialog.h"
#include "ui/textconv.h"

#include "support/casename.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace kova::ui::testing {
namespace {

using test::PrintTo;

using ::testing::HasSubstr;
using ::testing::Not;

std::string text(const QLineEdit *field)
{
    return field->text().toStdString();
}

struct StartCase
{
    const char *name;
    std::vector<std::string> parameters;  // "%INI%" stands for the settings file
    std::string sourceFolder;
    std::string sourceName;
    std::string destinationFolder;
    std::string destinationName;
    // The window's activation launches a job, which says something.
    bool autoRun;
};

class StartTest : public ProgramWindows, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(StartTest, FillsTheFieldsFromTheCommandLine)
{
    std::vector<std::string> parameters = GetParam().parameters;
    for (std::string &parameter : parameters) {
        if (const size_t at = parameter.find("%INI%"); at != std::string::npos)
            parameter.replace(at, 5, iniPath());
    }
    startWithExactly(parameters);

    EXPECT_EQ(text(mainPage().sourceFolderEdit()), GetParam().sourceFolder);
    EXPECT_EQ(text(mainPage().sourceNameEdit()), GetParam().sourceName);
    EXPECT_EQ(text(mainPage().destinationFolderEdit()), GetParam().destinationFolder);
    EXPECT_EQ(text(mainPage().destinationNameEdit()), GetParam().destinationName);
    EXPECT_TRUE(messages.empty());

    showAndActivate();
    ASSERT_TRUE(waitForActivationEnd());
    EXPECT_EQ(!statusMessages.isEmpty(), GetParam().autoRun) << statusMessages.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartTest,
    ::testing::Values(
        StartCase{"SourceOnly", {"IniFile=%INI%", "/data/prog.lst"}, "/data", "prog.lst", "/data", "prog_lst.lst", true},
        StartCase{"SourceAndDestination", {"IniFile=%INI%", "/data/prog.lst", "/out/x.txt"}, "/data", "prog.lst", "/out", "x.txt", true},
        StartCase{"NoStartFirstAsTheDesktopEntryStartsIt", {"NOSTART", "/data/prog.lst", "IniFile=%INI%"}, "/data", "prog.lst", "/data", "prog_lst.lst", false},
        StartCase{"NoStartKeepsTheWindowOpen", {"IniFile=%INI%", "/data/prog.lst", "/out/x.txt", "NOSTART"}, "/data", "prog.lst", "/out", "x.txt", false},
        StartCase{"LowerCaseNoStartIsNoFileButRuns", {"nostart", "/data/prog.lst", "IniFile=%INI%"}, "/data", "prog.lst", "/data", "prog_lst.lst", true},
        StartCase{"SettingsFileOnly", {"IniFile=%INI%"}, ".", "", ".", "", true},
        StartCase{"SettingsFileInTwoParameters", {"IniFile", "%INI%", "/data/prog.lst"}, "/data", "prog.lst", "/data", "prog_lst.lst", true},
        StartCase{"WordsInsideAPathAreAPath", {"IniFile=%INI%", "/data/nostart/inifile.lst"}, "/data/nostart", "inifile.lst", "/data/nostart", "inifile_lst.lst", true},
        StartCase{"SourceWithoutFolderKeepsTheDefaultFolders", {"IniFile=%INI%", "prog.lst"}, ".", "prog.lst", ".", "prog_lst.lst", true}),
    [](const auto &row) { return std::string(row.param.name); });

class MainWindowTest : public ProgramWindows
{
};

TEST_F(MainWindowTest, CreatesTheSettingsFileFromTheDefaults)
{
    start();

    const std::string settings = settingsText();
    EXPECT_THAT(settings, HasSubstr("[KOVAFILTER]\r\nPath src. File=./\r\nPath dest. File=./\r\n"
                                    "New file ext=.lst\r\nDest name modified=false\r\n"
                                    "Filter=*.LST;*.TXT;*.ASM\r\nExit after job=False\r\n"));
    EXPECT_EQ(text(mainPage().extensionEdit()), ".lst");
    EXPECT_EQ(text(mainPage().filterEdit()), "*.LST;*.TXT;*.ASM");
    EXPECT_EQ(mainPage().versionLabel()->text(), QStringLiteral("Version 1.0.2.1"))
        << "the version block this test binary carries, as the program's";
}

TEST_F(MainWindowTest, ReadsItsControlsFromTheSettingsFile)
{
    writeFile(iniPath(), "[KOVAFILTER]\r\nPath src. File=/srv/in/\r\nPath dest. File=/srv/out\r\n"
                         "Dest name modified=true\r\nNew file ext=.txt\r\nFilter=*.S\r\n"
                         "Exit after job=Oui\r\nDest. path eq Src. path=1\r\n");
    start();

    EXPECT_EQ(mainPage().sourceDialog()->initialDir(), "/srv/in");
    EXPECT_EQ(text(mainPage().sourceFolderEdit()), "/srv/in");
    EXPECT_EQ(text(mainPage().destinationFolderEdit()), "/srv/in") << "the same-folder box copies the source folder";
    EXPECT_EQ(mainPage().destinationDialog()->initialDir(), "/srv/out");
    EXPECT_TRUE(mainPage().keepNameCheck()->isChecked());
    EXPECT_TRUE(mainPage().extensionEdit()->isHidden()) << "the destination keeps the source's name";
    EXPECT_EQ(text(mainPage().extensionEdit()), ".txt");
    EXPECT_EQ(text(mainPage().filterEdit()), "*.S");
    EXPECT_TRUE(mainPage().quitAfterJobCheck()->isChecked());
    EXPECT_TRUE(mainPage().destinationInSourceFolderCheck()->isChecked());
}

TEST_F(MainWindowTest, BadBooleanSkipsTheRestOfTheCreation)
{
    writeFile(iniPath(), "[KOVAFILTER]\r\nDest name modified=peut-etre\r\nNew file ext=.txt\r\n");
    start({"/data/prog.lst"});

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0].toStdString(), HasSubstr("peut-etre"));
    EXPECT_EQ(text(mainPage().extensionEdit()), ".lst") << "later controls keep their designed values";
    EXPECT_EQ(text(mainPage().sourceNameEdit()), "");

    showAndActivate();
    ASSERT_TRUE(waitForActivationEnd());
    EXPECT_TRUE(statusMessages.isEmpty()) << "no automatic run";
}

TEST_F(MainWindowTest, BadBooleanLeavesTheFoldersReadBeforeItShown)
{
    writeFile(iniPath(), "[KOVAFILTER]\r\nPath src. File=/srv/in/\r\nPath dest. File=/srv/out\r\n"
                         "Dest name modified=true\r\nExit after job=peut-etre\r\nNew file ext=txt\r\n");
    start();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(text(mainPage().sourceFolderEdit()), "/srv/in");
    EXPECT_EQ(text(mainPage().destinationFolderEdit()), "/srv/out");
    EXPECT_TRUE(mainPage().keepNameCheck()->isChecked());
    EXPECT_EQ(text(mainPage().extensionEdit()), ".txt");
    EXPECT_FALSE(mainPage().quitAfterJobCheck()->isChecked());
}

// Read up to its NUL, the file would lose its keywords at the first write:
// the window says so once, works on with its defaults and the command line,
// and never writes the file, not even at its end.
TEST_F(MainWindowTest, UnusableSettingsFileIsSaidOnceAndNeverWritten)
{
    using namespace std::string_literals;
    const std::string content = "[KOVAFILTER]\r\nNew file ext=.txt\r\n\0[KEYWORD]\r\n0=RET\r\n"s;
    writeFile(iniPath(), content);
    start({"/data/prog.lst"});

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0].toStdString(), HasSubstr("« " + iniPath() + " » : il contient un octet nul"));
    EXPECT_EQ(text(mainPage().extensionEdit()), ".lst") << "the defaults, not half the file";
    EXPECT_EQ(text(mainPage().sourceNameEdit()), "prog.lst");
    showAndActivate();
    ASSERT_TRUE(waitForActivationEnd());
    EXPECT_TRUE(statusMessages.contains(QStringLiteral("Fichier source inexistant"))) << "the automatic run went on";

    QTest::mouseClick(mainPage().quitButton(), Qt::LeftButton);
    editor.reset();
    window.reset();
    endSettings();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(settingsText(), content);
}

TEST_F(MainWindowTest, FinWritesTheOptionsAndCloses)
{
    writeFile(iniPath(), "[KOVAFILTER]\r\nFilter=*.OLD\r\n");
    start();
    window->show();
    mainPage().keepNameCheck()->setChecked(true);
    mainPage().extensionEdit()->setText(QStringLiteral(".txt"));
    mainPage().filterEdit()->clear();
    mainPage().quitAfterJobCheck()->setChecked(true);
    mainPage().destinationInSourceFolderCheck()->setChecked(true);

    QTest::mouseClick(mainPage().quitButton(), Qt::LeftButton);

    EXPECT_TRUE(waitForClose());
    const std::string settings = settingsText();
    EXPECT_THAT(settings, HasSubstr("Dest name modified=True\r\n"));
    EXPECT_THAT(settings, HasSubstr("New file ext=.txt\r\n"));
    EXPECT_THAT(settings, HasSubstr("Filter=*.OLD\r\n")) << "an empty filter leaves the old value";
    EXPECT_THAT(settings, HasSubstr("Exit after job=True\r\n"));
    EXPECT_THAT(settings, HasSubstr("Dest. path eq Src. path=True\r\n"));
    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Fin du programme"));
}

TEST_F(MainWindowTest, LeavingTheSourceNameDerivesTheDestination)
{
    start();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    mainPage().sourceFolderEdit()->setText(QStringLiteral("/data/sub"));
    mainPage().destinationInSourceFolderCheck()->setChecked(true);
    mainPage().sourceNameEdit()->setFocus();
    mainPage().sourceNameEdit()->setText(QStringLiteral("a.b.c"));

    mainPage().destinationNameEdit()->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(text(mainPage().destinationNameEdit()), "a_b_c.lst");
    EXPECT_EQ(text(mainPage().destinationFolderEdit()), "/data/sub");
    QTest::mouseClick(mainPage().quitButton(), Qt::LeftButton);
    EXPECT_THAT(settingsText(), HasSubstr("Path Find File=/data\r\n"));
}

TEST_F(MainWindowTest, LeavingTheSourceNameUnderTheDefaultFolderStoresNoFolder)
{
    start();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit *sourceName = mainPage().sourceNameEdit();
    sourceName->setFocus();
    sourceName->setText(QStringLiteral("prog.lst"));

    QTest::keyClick(sourceName, Qt::Key_Tab);
    QTest::mouseClick(mainPage().quitButton(), Qt::LeftButton);

    EXPECT_THAT(settingsText(), Not(HasSubstr("Path Find File")));
}

TEST_F(MainWindowTest, AutomaticRunFiltersTheSourceAndCloses)
{
    const std::string source = path(QStringLiteral("in/prog.lst"));
    writeFile(source, "0010  \\TITRE; Essai\r\nplain line\r\n");
    start({source});
    window->show();

    window->activateWindow();

    EXPECT_TRUE(waitForClose());
    EXPECT_EQ(readFile(path(QStringLiteral("in/prog_lst.lst"))), "\\TITRE; Essai\r\nplain line\r\n");
    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Fin du traitement"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, AutomaticRunStartsOnActivation)
{
    const std::string source = path(QStringLiteral("prog.lst"));
    writeFile(source, "x \\ROUT: go\r\n");
    start({source});

    window->show();
    window->activateWindow();

    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(readFile(path(QStringLiteral("prog_lst.lst"))), "\\ROUT: go\r\n");
}

TEST_F(MainWindowTest, AutomaticRunNeverReplacesASourceWithoutExtension)
{
    writeFile(iniPath(), "[KOVAFILTER]\r\nNew file ext=\r\n");
    const std::string source = path(QStringLiteral("README"));
    writeFile(source, "x \\ROUT: go\r\n");
    start({source});
    window->show();

    window->activateWindow();

    EXPECT_TRUE(waitForClose());
    EXPECT_EQ(readFile(source), "x \\ROUT: go\r\n");
    EXPECT_EQ(readFile(path(QStringLiteral("README.lst"))), "\\ROUT: go\r\n");
}

TEST_F(MainWindowTest, KeepNameOptionFiltersTheSourceInPlace)
{
    writeFile(iniPath(), "[KOVAFILTER]\r\nDest name modified=true\r\n");
    const std::string source = path(QStringLiteral("prog.lst"));
    writeFile(source, "x \\ROUT: go\r\n");
    start({source});
    window->show();

    window->activateWindow();

    EXPECT_TRUE(waitForClose());
    EXPECT_EQ(readFile(source), "\\ROUT: go\r\n");
}

TEST_F(MainWindowTest, LaunchOverTheSourceIsRefusedOnTheStatusLine)
{
    const std::string source = path(QStringLiteral("prog.lst"));
    writeFile(source, "x \\ROUT: go\r\n");
    start({source, source, "NOSTART"});
    window->show();

    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);

    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("La destination est la source"));
    EXPECT_LE(mainPage().statusLabel()->fontMetrics().horizontalAdvance(mainPage().statusLabel()->text()),
              mainPage().statusLabel()->contentsRect().width())
        << "the message fits the status line";
    EXPECT_EQ(readFile(source), "x \\ROUT: go\r\n");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, MissingSourceKeepsTheWindowOpen)
{
    start({path(QStringLiteral("absent.lst"))});
    showAndActivate();

    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Fichier source inexistant"));
    ASSERT_TRUE(waitForActivationEnd());
    EXPECT_TRUE(window->isVisible()) << "the automatic run ended with its refusal";
}

TEST_F(MainWindowTest, FailingPassIsShownAndEndsTheLaunchAsRefused)
{
    const std::string source = path(QStringLiteral("prog.lst"));
    writeFile(source, "line\r\n");
    start({source, path(QStringLiteral("no/such/folder/out.lst"))});
    showAndActivate();

    EXPECT_TRUE(waitForJobEnd());
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_TRUE(waitForActivationEnd());
    EXPECT_TRUE(window->isVisible()) << "the automatic run ended with its refusal";
    EXPECT_NE(mainPage().statusLabel()->text(), QStringLiteral("Fin du traitement"));
}

TEST_F(MainWindowTest, HandlerErrorIsShownAndTheLoopGoesOn)
{
    start();
    window->show();
    const QString settingsFile = QString::fromStdString(iniPath());
    QFile::remove(settingsFile);
    QDir().mkpath(settingsFile);  // a folder where the file was: every write fails
    mainPage().sourceFolderEdit()->setText(QStringLiteral("/srv"));

    QTimer::singleShot(0, [&] { QTest::mouseClick(mainPage().saveSourceFolderButton(), Qt::LeftButton); });
    QTimer::singleShot(0, [&] { QTest::mouseClick(mainPage().quitButton(), Qt::LeftButton); });
    QTimer::singleShot(0, [&] { QTest::mouseClick(mainPage().hintsCheck(), Qt::LeftButton); });

    EXPECT_TRUE(QTest::qWaitFor([&] { return mainPage().hintsCheck()->isChecked(); }));
    EXPECT_EQ(messages.size(), 2u) << "both writes failed and were shown";
    EXPECT_THAT(messages.at(0).toStdString(), HasSubstr(iniPath()));
    EXPECT_TRUE(window->isVisible()) << "FIN stays open when the settings cannot be written";
    QDir(settingsFile).removeRecursively();
}

TEST_F(MainWindowTest, ExplorerFillsTheSourceFromTheChosenFile)
{
    const std::string chosen = path(QStringLiteral("a/b/prog.lst"));
    writeFile(chosen, "x\r\n");
    start();
    mainPage().sourceFolderEdit()->setText(QString::fromStdString(path(QStringLiteral("a"))));

    onNextModalDialog([&](QWidget *dialog) {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        fileDialog->selectFile(QString::fromStdString(chosen));
        confirm(fileDialog);
    });
    QTest::mouseClick(mainPage().browseSourceButton(), Qt::LeftButton);

    EXPECT_EQ(text(mainPage().sourceFolderEdit()), path(QStringLiteral("a/b")));
    EXPECT_EQ(text(mainPage().sourceNameEdit()), "prog.lst");
    EXPECT_EQ(text(mainPage().destinationNameEdit()), "prog_lst.lst");
}

// A name in Latin-1 under a UTF-8 locale: not text, but the user's file.
const std::string kLatinOneName = "caf\xE9.lst";
const std::string kLatinOneDestination = "caf\xE9_lst.lst";

TEST_F(MainWindowTest, LatinOneSourceOnTheCommandLineIsFiltered)
{
    const std::string folder = path(QStringLiteral("d\xE9j\xE0"));
    writeFile(folder + "/" + kLatinOneName, "x \\ROUT: go\r\n");
    start({folder + "/" + kLatinOneName});
    window->show();

    window->activateWindow();

    EXPECT_TRUE(waitForClose());
    EXPECT_EQ(readFile(folder + "/" + kLatinOneDestination), "\\ROUT: go\r\n");
}

// Qt's dialog does not list such a name; other programs show it with U+FFFD
// for the byte, and the user pastes it from there into the name field.
TEST_F(MainWindowTest, LatinOneSourcePastedInExplorerIsFiltered)
{
    const std::string folder = path(QStringLiteral("in"));
    writeFile(folder + "/" + kLatinOneName, "x \\ROUT: go\r\n");
    start();
    mainPage().sourceFolderEdit()->setText(QString::fromStdString(folder));
    mainPage().destinationInSourceFolderCheck()->setChecked(true);  // the destination beside the source

    onNextModalDialog([&](QWidget *dialog) {
        auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QGuiApplication::clipboard()->setText(QStringLiteral("caf\uFFFD.lst"));
        nameField->selectAll();
        QTest::keyClick(nameField, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(nameField, Qt::Key_Return);
    });
    QTest::mouseClick(mainPage().browseSourceButton(), Qt::LeftButton);
    QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);

    EXPECT_TRUE(waitForJobEnd());
    EXPECT_EQ(toBytes(mainPage().sourceNameEdit()->text()), kLatinOneName);
    EXPECT_EQ(readFile(folder + "/" + kLatinOneDestination), "\\ROUT: go\r\n");
}

TEST_F(MainWindowTest, CancellingExplorerChangesNoField)
{
    start({"/data/prog.lst"});

    onNextModalDialog([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
    QTest::mouseClick(mainPage().browseSourceButton(), Qt::LeftButton);

    EXPECT_EQ(text(mainPage().sourceFolderEdit()), "/data");
    EXPECT_EQ(text(mainPage().sourceNameEdit()), "prog.lst");
    EXPECT_EQ(text(mainPage().destinationNameEdit()), "prog_lst.lst");
    EXPECT_EQ(mainPage().sourceDialog()->initialDir(), "/data") << "where the dialog opened";
}

TEST_F(MainWindowTest, DestinationExplorerGivesTheFolderShown)
{
    const std::string folder = path(QStringLiteral("out"));
    QDir().mkpath(QString::fromStdString(folder));
    start({path(QStringLiteral("out/prog.lst"))});
    mainPage().destinationFolderEdit()->clear();

    onNextModalDialog(confirm);
    QTest::mouseClick(mainPage().browseDestinationButton(), Qt::LeftButton);

    EXPECT_EQ(text(mainPage().destinationFolderEdit()), folder);
}

TEST_F(MainWindowTest, DestinationExplorerNeedsBothNames)
{
    start({"/data/prog.lst"});
    mainPage().destinationNameEdit()->clear();
    bool dialogShown = false;
    onNextModalDialog([&](QWidget *dialog) {
        dialogShown = true;
        qobject_cast<QDialog *>(dialog)->reject();
    });

    QTest::mouseClick(mainPage().browseDestinationButton(), Qt::LeftButton);

    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Sélectionez en premier le fichier source"));
}

TEST_F(MainWindowTest, SaveAsDefaultWritesTheFolderAtOnce)
{
    start();
    mainPage().sourceFolderEdit()->setText(QStringLiteral("/srv/in"));
    QTest::mouseClick(mainPage().saveSourceFolderButton(), Qt::LeftButton);
    EXPECT_THAT(settingsText(), HasSubstr("Path src. File=/srv/in\r\n"));

    mainPage().destinationFolderEdit()->setText(QStringLiteral("   "));
    QTest::mouseClick(mainPage().saveDestinationFolderButton(), Qt::LeftButton);
    EXPECT_THAT(settingsText(), HasSubstr("Path dest. File=./\r\n")) << "a blank folder keeps the stored one";

    mainPage().sourceFolderEdit()->clear();
    QTest::mouseClick(mainPage().saveSourceFolderButton(), Qt::LeftButton);
    // After the messages of the saves before it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return mainPage().statusLabel()->text() == QStringLiteral("Sélectionez un répertoire ou indiquez en un"); }));
    EXPECT_THAT(settingsText(), HasSubstr("Path src. File=/srv/in\r\n"));
}

struct ExtensionCase
{
    const char *name;
    const char *typed;
    const char *normalised;
};

void PrintTo(const ExtensionCase &c, std::ostream *out)
{
    *out << '"' << c.typed << "\" -> \"" << c.normalised << '"';
}

class ExtensionTest : public ProgramWindows, public ::testing::WithParamInterface<ExtensionCase>
{
};

class StoredExtensionTest : public ExtensionTest
{
};

TEST_P(StoredExtensionTest, IsNormalisedAsLeavingTheField)
{
    writeFile(iniPath(), std::string("[KOVAFILTER]\r\nNew file ext=") + GetParam().typed + "\r\n");
    start();
    EXPECT_EQ(text(mainPage().extensionEdit()), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Extensions, StoredExtensionTest,
                         ::testing::Values(ExtensionCase{"Empty", "", ".lst"}, ExtensionCase{"Bare", "txt", ".txt"},
                                           ExtensionCase{"Dotted", ".asm", ".asm"}),
                         test::caseName);

TEST_P(ExtensionTest, LeavingEitherCentredFieldNormalisesTheExtension)
{
    start();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const MainWindowPage page = mainPage();
    for (QLineEdit *left : {page.extensionEdit(), page.filterEdit()}) {
        left->setFocus();
        page.extensionEdit()->setText(QString::fromUtf8(GetParam().typed));
        page.filterEdit()->setText(QStringLiteral("abc"));
        QTest::keyClick(left, Qt::Key_Tab);
        EXPECT_EQ(text(page.extensionEdit()), GetParam().normalised) << left->objectName().toStdString();
        EXPECT_EQ(text(page.filterEdit()), "abc") << "the search filter is never normalised";
    }
}

INSTANTIATE_TEST_SUITE_P(Extensions, ExtensionTest,
                         ::testing::Values(ExtensionCase{"Bare", "txt", ".txt"}, ExtensionCase{"Empty", "", ".lst"},
                                           ExtensionCase{"Dotted", ".asm", ".asm"},
                                           ExtensionCase{"LeadingBlank", " x", ". x"}),
                         test::caseName);

TEST_F(MainWindowTest, HintSwitchTurnsTooltipsOnAndOff)
{
    start();
    EXPECT_TRUE(mainPage().sourceFolderEdit()->toolTip().isEmpty());

    QTest::mouseClick(mainPage().hintsCheck(), Qt::LeftButton);
    EXPECT_EQ(mainPage().sourceFolderEdit()->toolTip(), QStringLiteral("Chemin du fichier source"));
    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Glissez le curseur sur un composant pour l'aide"));

    mainPage().statusLabel()->clear();
    QTest::mouseClick(mainPage().hintsCheck(), Qt::LeftButton);
    EXPECT_TRUE(mainPage().sourceFolderEdit()->toolTip().isEmpty());
    EXPECT_TRUE(mainPage().statusLabel()->text().isEmpty()) << "no message when hints go off";
}

TEST_F(MainWindowTest, KeepNameOptionHidesTheExtensionAndKeepsTheName)
{
    start();
    const MainWindowPage page = mainPage();
    page.sourceNameEdit()->setText(QStringLiteral("PROG.LST"));

    page.keepNameCheck()->setChecked(true);
    EXPECT_TRUE(page.extensionEdit()->isHidden());
    EXPECT_EQ(text(page.destinationNameEdit()), "PROG.LST");

    page.keepNameCheck()->setChecked(false);
    EXPECT_FALSE(page.extensionEdit()->isHidden());
    EXPECT_EQ(text(page.destinationNameEdit()), "PROG_LST.lst");
}

TEST_F(MainWindowTest, KeywordsButtonShowsTheEditorWithoutReloadingIt)
{
    start();
    QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->isVisible());
    editorPage().keywordsEdit()->setPlainText(QStringLiteral("\\EDITED;"));

    QTest::mouseClick(mainPage().keywordsButton(), Qt::LeftButton);

    EXPECT_EQ(editorPage().keywordsEdit()->toPlainText(), QStringLiteral("\\EDITED;"));
}

} // namespace
} // namespace kova::ui::testing
