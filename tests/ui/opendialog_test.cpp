/*
 * Checks what the open dialog makes of its stored strings and what it hands back after a user's
 * choice. Two tables call the filter and folder conversions directly, with no dialog shown. The
 * other tests build a temporary folder tree, set the stored name, folder, title or filter, then
 * pass runWith a lambda that acts on the live QFileDialog. What the lambda reads goes into
 * captured locals, so that the checks follow once the run is over. Its return value says whether
 * the dialog was confirmed.
 */
#include "ui/opendialog.h"

#include "ui/application.h"

#include "dialogdriver.h"
#include "text/paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTranslator>

#include "support/casename.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kova::ui {
namespace {

using test::PrintTo;

using testing::clickName;
using testing::confirm;
using testing::runWith;
using testing::shownFolder;

struct FilterCase
{
    const char *name;
    // Names and pattern lists alternate, separated by '|'; the patterns within a list are
    // separated by ';'.
    std::string filter;
    QStringList expected;
};

class NameFilters : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(NameFilters, MapPairsToQtFilters)
{
    EXPECT_EQ(nameFiltersOf(GetParam().filter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameFilters,
    ::testing::Values(
        FilterCase{"ThreePatterns", "Fichiers liste|*.LST;*.TXT;*.ASM", {"Fichiers liste (*.LST *.TXT *.ASM)"}},
        FilterCase{"TwoPairs", "Listes|*.lst|Tout|*", {"Listes (*.lst)", "Tout (*)"}},
        FilterCase{"DotPattern", "*.|*.", {"*. (*.)"}},
        FilterCase{"EmptyPattern", "Filtre|", {"Filtre ()"}},
        FilterCase{"EmptyPatternsSkipped", "A|*.a;;*.b;", {"A (*.a *.b)"}},
        FilterCase{"OrphanNameDropped", "A|*.a|Orphelin", {"A (*.a)"}},
        FilterCase{"Empty", "", {}}),
    test::caseName);

struct FolderCase
{
    const char *name;
    std::string stored;
    std::string expected;
};

class InitialDirStorage : public ::testing::TestWithParam<FolderCase>
{
};

// Setting the folder and reading it back is enough to see the change, so no dialog is run.
TEST_P(InitialDirStorage, DropsOneTrailingSlash)
{
    OpenDialog dialog(nullptr);
    dialog.setInitialDir(GetParam().stored);
    EXPECT_EQ(dialog.initialDir(), GetParam().expected);
}

// One slash goes, not the whole run of them: "a//" gives "a/". The root stays "/", since cutting
// it would leave an empty string, which no longer names a folder.
INSTANTIATE_TEST_SUITE_P(Cases, InitialDirStorage,
                         ::testing::Values(FolderCase{"TrailingSlash", "/data/", "/data"},
                                           FolderCase{"NoSlash", "/data", "/data"},
                                           FolderCase{"Root", "/", "/"},
                                           FolderCase{"DotSlash", "./", "."},
                                           FolderCase{"DoubleSlash", "a//", "a/"},
                                           FolderCase{"Empty", "", ""}),
                         test::caseName);

// A folder tree a/b holding prog.lst, and a sibling folder other.
class OpenDialogRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath("a/b"));
        ASSERT_TRUE(QDir(m_root.path()).mkpath("other"));
        // Opening for writing creates the file, and the destructor closes it. It stays empty, as
        // these tests need only its name.
        QFile file(path("a/b/prog.lst"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString path(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }
    // The dialog's own interface takes and returns std::string, so expected paths are converted
    // from QString to UTF-8 here.
    std::string bytes(const QString &relative) const { return path(relative).toStdString(); }

    // Deletes the tree when destroyed. Declared before m_dialog, it is destroyed after it.
    QTemporaryDir m_root;
    OpenDialog m_dialog{nullptr};
};

TEST_F(OpenDialogRun, ChoosingAFileGivesItsFullPath)
{
    // The added slash must not show up in the result: the folder and the name are joined by a
    // single one.
    m_dialog.setInitialDir(bytes("a/b") + "/");
    m_dialog.setTitle("Choisir");
    QString title;
    const bool confirmed = runWith(m_dialog, [&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        // The lookup goes by the object name Qt gives the field in its own widget dialog. A native
        // dialog would have no such child, and findChild would return null.
        dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText("prog.lst");
        confirm(dialog);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(m_dialog.fileName(), bytes("a/b/prog.lst"));
    EXPECT_EQ(title, "Choisir");
}

// Qt's catalogue as the program installs it.
TEST_F(OpenDialogRun, UntitledDialogIsOuvrirAndReadsInFrench)
{
    QTranslator *french = installFrenchQtTranslation(*qApp);
    ASSERT_NE(french, nullptr);
    QString title;
    QString lookIn;
    QString cancel;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
        cancel = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                     ->button(QDialogButtonBox::Cancel)
                     ->text();
        dialog.reject();
    });
    // Destroying a QTranslator also removes it from the application, so later tests do not run
    // with French texts.
    delete french;

    // No title was set, so this one comes from the dialog's default.
    EXPECT_EQ(title, "Ouvrir");
    EXPECT_EQ(lookIn, "Voir dans :");
    EXPECT_EQ(cancel, "Annuler");
}

TEST_F(OpenDialogRun, AcceptsANameThatDoesNotExist)
{
    m_dialog.setInitialDir(bytes("other"));
    m_dialog.setFileName("nouveau.txt");
    EXPECT_TRUE(runWith(m_dialog, [](QFileDialog &dialog) { confirm(dialog); }));
    EXPECT_EQ(m_dialog.fileName(), bytes("other/nouveau.txt"));
}

TEST_F(OpenDialogRun, CancelLeavesTheNameUnchanged)
{
    m_dialog.setInitialDir(bytes("a/b"));
    m_dialog.setFileName("avant.lst");
    const bool confirmed = runWith(m_dialog, [](QFileDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText("prog.lst");
        dialog.reject();
    });
    EXPECT_FALSE(confirmed);
    // The typed name is discarded and the stored one comes back exactly as set, without the folder
    // in front.
    EXPECT_EQ(m_dialog.fileName(), "avant.lst");
}

class SeveralFiles : public OpenDialogRun
{
protected:
    void SetUp() override
    {
        // The base goes first: it makes a/b, and QFile does not create missing folders when it
        // opens a file.
        OpenDialogRun::SetUp();
        QFile file(path("a/b/more.lst"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        m_dialog.setInitialDir(bytes("a/b"));
    }
};

TEST_F(SeveralFiles, ClickedWithControlAreAllChosen)
{
    const bool confirmed = runWith(m_dialog, [](QFileDialog &dialog) {
        clickName(dialog, QStringLiteral("more.lst"));
        // Control adds to the selection; a plain second click would replace the first file.
        clickName(dialog, QStringLiteral("prog.lst"), Qt::ControlModifier);
        confirm(dialog);
    });

    EXPECT_TRUE(confirmed);
    // The order of the chosen files is left open, so only the set is compared, and fileName is
    // then checked against whichever comes first.
    EXPECT_THAT(m_dialog.fileNames(), ::testing::UnorderedElementsAre(bytes("a/b/more.lst"), bytes("a/b/prog.lst")));
    EXPECT_EQ(m_dialog.fileName(), m_dialog.fileNames().front());
}

TEST_F(SeveralFiles, TypedInQuotesAreAllChosen)
{
    runWith(m_dialog, [](QFileDialog &dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")),
                         QStringLiteral("\"prog.lst\" \"more.lst\""));
        confirm(dialog);
    });

    EXPECT_THAT(m_dialog.fileNames(), ::testing::UnorderedElementsAre(bytes("a/b/more.lst"), bytes("a/b/prog.lst")));
}

// Both runs use the same m_dialog, so this fails if the names of the first run linger into the
// second.
TEST_F(SeveralFiles, OneChosenAfterSeveralIsAlone)
{
    runWith(m_dialog, [](QFileDialog &dialog) {
        clickName(dialog, QStringLiteral("more.lst"));
        clickName(dialog, QStringLiteral("prog.lst"), Qt::ControlModifier);
        confirm(dialog);
    });

    runWith(m_dialog, [](QFileDialog &dialog) {
        clickName(dialog, QStringLiteral("prog.lst"));
        confirm(dialog);
    });

    EXPECT_EQ(m_dialog.fileNames(), std::vector<std::string>{bytes("a/b/prog.lst")});
}

// The same getter has two sources: while the dialog is up it gives the full path of the current
// choice, and after a cancel it gives the stored bare name again.
TEST_F(OpenDialogRun, FileNameWhileUpIsTheDialogsCurrentPath)
{
    m_dialog.setInitialDir(bytes("a/b"));
    m_dialog.setFileName("prog.lst");
    std::string whileUp;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        whileUp = m_dialog.fileName();
        dialog.reject();
    });
    EXPECT_EQ(whileUp, bytes("a/b/prog.lst"));
    EXPECT_EQ(m_dialog.fileName(), "prog.lst");
}

TEST_F(OpenDialogRun, AppliesTheFilterAndItsIndex)
{
    m_dialog.setFilter("Listes|*.lst|Textes|*.txt;*.asm");
    // The index counts from 1, so 2 picks the "Textes" pair.
    m_dialog.setFilterIndex(2);
    QStringList filters;
    QString shown;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        filters = dialog.nameFilters();
        shown = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        dialog.reject();
    });
    // Two pairs give three rows: an entry for all files is added after them.
    EXPECT_EQ(filters, QStringList({"Listes (*.lst)", "Textes (*.txt *.asm)", "Tous les fichiers (*)"}));
    // The row says which files it lets through.
    EXPECT_EQ(shown, "Textes (*.txt *.asm)");
}

// Which folder a run shows first, from the stored file name and initial
// folder. "@" stands for the fixture's root; an empty shown folder means the
// process's current folder.
struct StartCase
{
    const char *name;
    const char *fileName;
    const char *initialDir;
    const char *shown;
};

class StartFolder : public OpenDialogRun, public ::testing::WithParamInterface<StartCase>
{
protected:
    std::string rooted(const std::string &text) const
    {
        // The root is known only once the fixture exists, long after the table is written. Only a
        // leading '@' is replaced: "@/a/b" becomes the root followed by "/a/b", and other text,
        // empty included, passes through as it is.
        return text.starts_with('@') ? m_root.path().toStdString() + text.substr(1) : text;
    }
};

TEST_P(StartFolder, NameFolderWinsWhenItExists)
{
    const StartCase &c = GetParam();
    m_dialog.setFileName(rooted(c.fileName));
    m_dialog.setInitialDir(rooted(c.initialDir));
    QString shown;
    QString nameField;
    runWith(m_dialog, [&](QFileDialog &dialog) {
        shown = shownFolder(dialog);
        nameField = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        dialog.reject();
    });
    const QString expected = *c.shown ? QString::fromStdString(rooted(c.shown)) : QDir::currentPath();
    EXPECT_EQ(shown, QDir(expected).absolutePath());
    // The field shows the name alone, even when its folder is missing: "@/missing/x.lst" still
    // gives "x.lst".
    EXPECT_EQ(nameField, QString::fromStdString(filePart(rooted(c.fileName))));
}

// The name's folder is tried first, then the initial folder, then the current one. Only the folder
// has to exist: "@/a/x.lst" opens on "@/a" although there is no x.lst in it. "@/missing/x.lst"
// falls back to "@/other", and a bare name with a missing initial folder falls through to the
// current folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFolder,
    ::testing::Values(StartCase{"NameFolder", "@/a/b/prog.lst", "@/other", "@/a/b"},
                      StartCase{"NameFolderOverSlashedInitial", "@/a/x.lst", "@/other/", "@/a"},
                      StartCase{"MissingNameFolderGivesInitial", "@/missing/x.lst", "@/other", "@/other"},
                      StartCase{"BareNameGivesInitial", "x.lst", "@/a/b", "@/a/b"},
                      StartCase{"BareNameAndMissingInitial", "x.lst", "@/missing", ""},
                      StartCase{"Nothing", "", "", ""}),
    test::caseName);

} // namespace
} // namespace kova::ui
