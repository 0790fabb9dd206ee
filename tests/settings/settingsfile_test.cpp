/*
 * Checks where a SettingsFile places its file, how it merges that file into its defaults, and when
 * and what it writes back. The fixture tests run on real files: the fixture keeps the parameters
 * and the executable's path, a SettingsFile is built from them, and the result is compared with
 * lines in memory or bytes on disk. Order matters: the command line is set before the object is
 * built, and the defaults are filled before open, which merges the file over them. Writes come
 * from writeChanges, writeNormalised or the destructor; the first and last of these depend on the
 * modified flag.
 */
#include "settings/settingsfile.h"

#include "platform/filesystem.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <QDir>
#include <QTemporaryDir>

#include "support/casename.h"
#include "support/expectthrow.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using Parameters = std::vector<std::string>;

// The empty last entry is a blank line after the section. It shows up as a final extra CR LF in a
// file created from these defaults, and it is gone once a loaded file with only [S] has been
// merged in.
const Lines kDefaults{"[S]", "a=1", "b=2", ""};

// Replaces whatever the file held. Binary mode keeps CR, LF and NUL bytes as given, which the
// line-end and encoding cases rely on. The stream is a temporary, so the content is flushed and
// the file closed before the function returns.
void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// A temporary root holding bin/ with the executable 'kovafilter', which the
// files of each test are given with the test's command line.
class SettingsFileTest : public testing::Test
{
protected:
    // A failed ASSERT here ends SetUp and keeps the test body from running. Only the folder bin/
    // is made; 'kovafilter' is just a path, so a test can later check that bin/ is still empty.
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_root = m_temp.path().toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(binFolder())));
        useCommandLine({});
    }

    // Takes effect for objects built afterwards, since they get both members in their constructor.
    // An empty executable means bin/kovafilter, so calling this with parameters alone also resets
    // an executable set earlier.
    void useCommandLine(Parameters parameters, const std::string &executable = "")
    {
        m_parameters = std::move(parameters);
        m_executable = executable.empty() ? inBin("kovafilter") : executable;
    }

    // The user's settings folder is the executable's, so the default file lies beside it.
    SettingsFile newFile() const { return SettingsFile(m_parameters, m_executable, folderPart(m_executable)); }

    std::string binFolder() const { return m_root + "/bin"; }
    std::string inBin(const std::string &name) const { return binFolder() + "/" + name; }
    std::string inRoot(const std::string &name) const { return m_root + "/" + name; }

    // A settings file at path, named on the command line, with the usual defaults.
    std::unique_ptr<SettingsFile> fileAt(const std::string &path)
    {
        useCommandLine({"IniFile=" + path});
        auto file = std::make_unique<SettingsFile>(m_parameters, m_executable);
        file->defaults().assign(TextList(kDefaults));
        return file;
    }

    // Removes the whole tree when the fixture goes. The SettingsFile objects are locals of the
    // test bodies, so their destructors, which may still write, run while the folder exists.
    QTemporaryDir m_temp;
    std::string m_root;
    Parameters m_parameters;
    std::string m_executable;
};

struct PathCase
{
    const char *name;
    Parameters parameters;
    // Passed to resolveFileName; empty means that no name is given and the command line or the
    // executable decides.
    std::string openName;
    std::string expected;  // "@/" stands for the executable's folder
    std::string executable = "kovafilter";
};

class IniPathResolution : public SettingsFileTest, public testing::WithParamInterface<PathCase> {};

TEST_P(IniPathResolution, FollowsCommandLineThenNameThenExecutable)
{
    const PathCase &c = GetParam();
    useCommandLine(c.parameters, inBin(c.executable));
    SettingsFile file = newFile();
    file.resolveFileName(c.openName);
    // rfind with position 0 tests for a prefix: "@/my.Ini" becomes my.Ini in bin/, while
    // "conf/a.ini" has no mark and is compared as it stands.
    const std::string expected = c.expected.rfind("@/", 0) == 0
        ? inBin(c.expected.substr(2)) : c.expected;
    EXPECT_EQ(file.iniPath(), expected);
}

// The rows fix the order of precedence and how the parameters are read. An IniFile value beats the
// name given to resolveFileName, may follow '=' or ':', and may be spread over several parameters.
// A bare name goes beside the executable, while a name with a folder stays unchanged. The default
// name is cut at the first dot, so my.prog.exe gives my.Ini and not my.prog.Ini. The letters of
// "inifile" inside a source path such as /data/inifiles/src.lst must not count as the option.
INSTANTIATE_TEST_SUITE_P(
    SettingsFileTest, IniPathResolution,
    testing::Values(
        PathCase{"Default", {}, "", "@/kovafilter.Ini"},
        PathCase{"DefaultUpToFirstDot", {}, "", "@/my.Ini", "my.prog.exe"},
        PathCase{"BareNameBesideExecutable", {}, "x.ini", "@/x.ini"},
        PathCase{"CommandLineWinsOverName", {"IniFile=/etc/a.ini"}, "x.ini", "/etc/a.ini"},
        PathCase{"BareCommandLineName", {"src.lst", "IniFile=a.ini"}, "", "@/a.ini"},
        PathCase{"ValueInLaterParameter", {"IniFile", "=", "a.ini"}, "", "@/a.ini"},
        PathCase{"RelativeFolderKept", {"IniFile:conf/a.ini"}, "", "conf/a.ini"},
        PathCase{"SourcePathIsNoSettingsFile", {"/data/inifiles/src.lst"}, "", "@/kovafilter.Ini"},
        PathCase{"EmptyValueNamesNoFile", {"IniFile=", "prog.lst"}, "", "@/kovafilter.Ini"}),
    [](const testing::TestParamInfo<PathCase> &row) { return std::string(row.param.name); });

// The user's settings folder is config/kovafilter under the root.
class UserFolderTest : public SettingsFileTest
{
protected:
    // The fixture does not create this folder, so a test can see whether open does.
    std::string userFolder() const { return inRoot("config/kovafilter"); }
    // Hides the base fixture's newFile, which is not virtual: tests of this class and of
    // DefaultFilePlace get the separate user's folder, the others the executable's.
    SettingsFile newFile() const { return SettingsFile(m_parameters, m_executable, userFolder()); }
};

struct PlaceCase
{
    const char *name;
    Parameters parameters;
    std::string besideExecutable;  // what stands at bin/kovafilter.Ini: "file", "folder" or nothing
    std::string expected;          // "@/" stands for the executable's folder, "~/" for the user's folder
};

class DefaultFilePlace : public UserFolderTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(DefaultFilePlace, BesideTheExecutableOnlyWhenAFileIsThere)
{
    const PlaceCase &c = GetParam();
    // An empty value matches neither branch and leaves bin/ empty. The place is chosen in the
    // constructor, so the file or folder has to stand there before newFile is called.
    if (c.besideExecutable == "file") {
        writeFile(inBin("kovafilter.Ini"), "");
    } else if (c.besideExecutable == "folder") {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(inBin("kovafilter.Ini"))));
    }
    useCommandLine(c.parameters);
    const std::string expected = c.expected.rfind("@/", 0) == 0 ? inBin(c.expected.substr(2))
        : c.expected.rfind("~/", 0) == 0                        ? userFolder() + "/" + c.expected.substr(2)
                                                                : c.expected;
    EXPECT_EQ(newFile().iniPath(), expected);
}

// A regular file at bin/kovafilter.Ini moves the base folder from the user's folder to bin/, and
// not just for the default name: with it, IniFile=a.ini gives bin/a.ini, without it a.ini in the
// user's folder. A folder of that name does not count, and an absolute name on the command line
// ignores both places.
INSTANTIATE_TEST_SUITE_P(
    SettingsFileTest, DefaultFilePlace,
    testing::Values(
        PlaceCase{"NoFileBesideExecutable", {}, "", "~/kovafilter.Ini"},
        PlaceCase{"PortableCopy", {}, "file", "@/kovafilter.Ini"},
        PlaceCase{"FolderBesideExecutableIsNoFile", {}, "folder", "~/kovafilter.Ini"},
        PlaceCase{"CommandLineNameWins", {"IniFile=/etc/a.ini"}, "", "/etc/a.ini"},
        PlaceCase{"BareCommandLineNameInTheUserFolder", {"IniFile=a.ini"}, "", "~/a.ini"},
        PlaceCase{"BareCommandLineNameBesideAPortableCopy", {"IniFile=a.ini"}, "file", "@/a.ini"},
        PlaceCase{"EmptyCommandLineValueIsTheDefault", {"IniFile="}, "", "~/kovafilter.Ini"}),
    [](const testing::TestParamInfo<PlaceCase> &row) { return std::string(row.param.name); });

// An installed program must never write into bin/: without a home folder
// the settings are the defaults in memory, Open says so once and later
// writes are skipped.
TEST_F(UserFolderTest, WithoutAUserFolderNothingIsWritten)
{
    // The third argument is the user's folder. It is passed empty here, so newFile, which fills it
    // in, cannot be used.
    SettingsFile file(m_parameters, m_executable, "");
    file.defaults().assign(TextList(kDefaults));
    EXPECT_EQ(file.iniPath(), "");
    EXPECT_THROW_MSG(file.open(""), Exception, testing::StartsWith("Aucun dossier personnel"));
    // The text must be usable although open has thrown: the defaults are in place before the error
    // leaves.
    EXPECT_EQ(file.text(), TextList(kDefaults).text());

    // Makes a real change first, so that the two writes below have something to save and their
    // silence is not just the lack of a change.
    file.writeString("S", "a", "changed");
    EXPECT_NO_THROW(file.writeChanges());
    EXPECT_NO_THROW(file.writeNormalised());
    EXPECT_TRUE(QDir(QString::fromStdString(binFolder())).isEmpty());
}

TEST_F(UserFolderTest, APortableCopyServesWithoutAUserFolder)
{
    // Must be written before the constructor runs, since that is where the file beside the
    // executable is looked for.
    writeFile(inBin("kovafilter.Ini"), "[S]\r\na=portable\r\n");
    SettingsFile file(m_parameters, m_executable, "");
    file.defaults().assign(TextList(kDefaults));
    EXPECT_FALSE(file.open(""));
    EXPECT_EQ(file.iniPath(), inBin("kovafilter.Ini"));
    // readEntry gives the whole line, name included, not just the value.
    EXPECT_EQ(file.readEntry("S", "a"), "a=portable");
}

TEST_F(UserFolderTest, FirstOpenCreatesTheFolderAndTheFile)
{
    SettingsFile file = newFile();
    file.defaults().assign(TextList(kDefaults));
    const std::string expected = userFolder() + "/kovafilter.Ini";
    // True means that open created the file. Neither config nor config/kovafilter exists
    // beforehand, so both levels have to be made.
    EXPECT_TRUE(file.open(""));
    EXPECT_EQ(platform::readWholeFile(expected), "[S]\r\na=1\r\nb=2\r\n\r\n");
    EXPECT_FALSE(platform::fileExists(inBin("kovafilter.Ini")));
}

// A dangling link stands where the folder goes: creating it fails with
// "Le fichier existe déjà", where writing into it would report a missing file.
TEST_F(UserFolderTest, FolderThatCannotBeCreatedIsNamedWithItsReason)
{
    const std::string folder = userFolder();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(inRoot("config"))));
    // The link's target lies in a folder that does not exist, so the folder looks absent when
    // followed, yet its name is taken when it is to be created.
    std::filesystem::create_symlink(inRoot("nowhere/x"), folder);

    SettingsFile file = newFile();
    // The expected text takes the system's part from systemReason(EEXIST), so a failure reported
    // with another error number, such as the one for a missing file, does not pass.
    EXPECT_FILE_ERROR(file.open(""), Create,
                     "Impossible de créer le fichier « " + folder + "/kovafilter.Ini » : le dossier « " + folder
                         + " » n'a pas pu être créé : " + systemReason(EEXIST));
}

TEST(UserSettingsFolder, IsTheProgramsFolderInTheUsersConfigurationFolder)
{
    const auto environment = [](const char *configHome) {
        return [configHome](const std::string &name) -> std::optional<std::string> {
            if (name == "XDG_CONFIG_HOME" && configHome != nullptr)
                return configHome;
            return std::nullopt;
        };
    };
    EXPECT_EQ(userSettingsFolder(environment("/home/u/.cfg")), "/home/u/.cfg/kovafilter");
    // A closing slash in the variable must not give a double slash in the result.
    EXPECT_EQ(userSettingsFolder(environment("/home/u/.cfg/")), "/home/u/.cfg/kovafilter");
    // Replaces the lookup of the account's home folder. With that and the environment both without
    // an answer, the result is an empty string, which SettingsFile takes as having no user's
    // folder.
    const auto noAccountHome = [] { return std::optional<std::string>(); };
    EXPECT_EQ(userSettingsFolder(environment(nullptr), noAccountHome), "");
}

struct OpenCase
{
    const char *name;
    std::optional<std::string> content;  // none: no file
    Lines expected;
    // What open returns: true when it had to create the file, false when it found one, even an
    // empty one.
    bool created;
    // The flag straight after open, before any setter is called.
    bool modified;
};

// Holds one example of each thing a merge must handle: b=9 replaces the default b=2, c=3 is new
// and goes after the entries of [S], a=1 is missing here and stays from the defaults, and [T] is a
// section without defaults. The line before the first section and the comment line are dropped.
const std::string kLoaded = "junk\r\n[S]\r\nb=9\r\nc=3\r\n\r\n[T]\r\n; note\r\nt=1\r\n";
const Lines kLoadedLines{"[S]", "a=1", "b=9", "c=3", "", "[T]", "t=1"};

class OpenOverDefaults : public SettingsFileTest, public testing::WithParamInterface<OpenCase> {};

// Covers reading and merging without a later write. The file is written only where the row has
// content, so that nullopt (no file) and an empty string (an empty file) stay different cases.
TEST_P(OpenOverDefaults, MergesFileIntoDefaults)
{
    const OpenCase &c = GetParam();
    const std::string path = inRoot("a.ini");
    if (c.content)
        writeFile(path, *c.content);
    auto file = fileAt(path);
    EXPECT_EQ(file->open(""), c.created);
    EXPECT_EQ(file->lines(), c.expected);
    EXPECT_EQ(file->isModified(), c.modified);
}

// Loading entries sets modified, while a created or an empty file leaves it unset. Names are
// matched exactly as written: [s] takes the place of the default [S] with its entries, so a=1 is
// lost. "b =9" does not replace b=2; its blank is removed only after the merge, which leaves both
// b=2 and b=9. LF, CR and CR LF all end a line, and a last line without an ending still counts. A
// file with nothing but the UTF-8 mark is treated as empty.
INSTANTIATE_TEST_SUITE_P(
    SettingsFileTest, OpenOverDefaults,
    testing::Values(
        OpenCase{"MissingFileCreated", std::nullopt, kDefaults, true, false},
        OpenCase{"Loaded", kLoaded, kLoadedLines, false, true},
        OpenCase{"HeaderInOtherCaseReplacesDefaults",
                 "[s]\r\nb=9\r\nc=3\r\n\r\n[T]\r\nt=1\r\n",
                 {"[s]", "b=9", "c=3", "", "[T]", "t=1"}, false, true},
        OpenCase{"BlankBeforeEqualsIsAnotherName", "[S]\r\nb =9\r\n",
                 {"[S]", "a=1", "b=2", "b=9"}, false, true},
        OpenCase{"LineFeedsOnly", "junk\n[S]\nb=9\nc=3\n\n[T]\n; note\nt=1", kLoadedLines, false, true},
        OpenCase{"CarriageReturnsOnly", "junk\r[S]\rb=9\rc=3\r\r[T]\r; note\rt=1\r", kLoadedLines,
                 false, true},
        OpenCase{"Utf8MarkSkipped", "\xEF\xBB\xBF[S]\r\nb=9\r\n", {"[S]", "a=1", "b=9"}, false, true},
        OpenCase{"Utf8MarkOnly", "\xEF\xBB\xBF", kDefaults, false, false},
        OpenCase{"EmptyFile", "", kDefaults, false, false},
        OpenCase{"NamelessSectionLeftOut", "[]\r\nq=1\r\n[T]\r\nt=1\r\n",
                 {"[S]", "a=1", "b=2", "", "[T]", "t=1"}, false, true}),
    [](const testing::TestParamInfo<OpenCase> &row) { return std::string(row.param.name); });

TEST_F(SettingsFileTest, CreatedFileHoldsDefaultsWithCrLf)
{
    const std::string path = inRoot("a.ini");
    auto file = fileAt(path);
    // The name has a blank right before its equals sign, so open must normalise the defaults
    // before writing them: the line reaches the disk as Pathsrc.File=x.
    file->defaults().append("Path src. File =x");
    EXPECT_TRUE(file->open(""));
    EXPECT_EQ(platform::readWholeFile(path), "[S]\r\na=1\r\nb=2\r\n\r\nPathsrc.File=x\r\n");
}

TEST_F(SettingsFileTest, LineFeedFileIsWrittenBackWithCrLf)
{
    const std::string path = inRoot("a.ini");
    writeFile(path, "[S]\na=1\nb=2\n");
    auto file = fileAt(path);
    file->open("");
    // No setter has been called and the entries equal the defaults; the write happens because
    // loading alone sets modified.
    file->writeChanges();
    EXPECT_EQ(platform::readWholeFile(path), "[S]\r\na=1\r\nb=2\r\n");
}

struct NormalizeCase
{
    const char *name;
    std::string line;
    std::string expected;
};

class NormalizeLines : public testing::TestWithParam<NormalizeCase> {};

// Works on one line in memory, without a path or a file. Cleaning names must not count as a
// change, so modified stays unset even in the rows whose line is altered.
TEST_P(NormalizeLines, RemovesBlanksFromANameWrittenWithABlankBeforeItsEquals)
{
    SettingsFile file;
    file.assign(TextList{GetParam().line});
    file.normaliseEntryNames();
    EXPECT_EQ(file.lines().at(0), GetParam().expected);
    EXPECT_FALSE(file.isModified());
}

// The character just before the first equals sign decides. If it is a blank, all blanks leave the
// name: "Path src. File =x" gives Pathsrc.File=x. If not, the line stays as it is, so "a b=c"
// keeps its blank, and in "a=b =c" the second equals sign belongs to the value. Blanks after the
// sign are kept: "k = v w" gives "k= v w". A name of one single blank is left alone, while two
// blanks shrink to an empty name.
INSTANTIATE_TEST_SUITE_P(SettingsFileTest, NormalizeLines,
                         testing::Values(NormalizeCase{"BlanksInNameBeforeEquals", "Path src. File =x", "Pathsrc.File=x"},
                                         NormalizeCase{"LeadingBlanks", "  k  =v", "k=v"},
                                         NormalizeCase{"EqualsInValue", "a=b =c", "a=b =c"},
                                         NormalizeCase{"BlankInValueOnly", "Path Find File=a =b", "Path Find File=a =b"},
                                         NormalizeCase{"BlankBeforeFirstEquals", "k =a =b", "k=a =b"},
                                         NormalizeCase{"BlankValueKept", "k = v w", "k= v w"},
                                         NormalizeCase{"BlankNameAlone", " =x", " =x"},
                                         NormalizeCase{"TwoBlanksNoName", "  =x", "=x"},
                                         NormalizeCase{"BlankWithoutBlankBeforeEquals", "a b=c", "a b=c"}),
                         test::caseName);

TEST_F(SettingsFileTest, UpdateFileAfterLoadingWritesAfterCreatingDoesNot)
{
    const std::string path = inRoot("a.ini");
    auto created = fileAt(path);
    ASSERT_TRUE(created->open(""));
    ::unlink(path.c_str());
    // Creating the file has already put the text on disk and left modified unset, so this call
    // does nothing. Removing the file first makes that visible: a write would bring it back.
    created->writeChanges();
    EXPECT_FALSE(platform::fileExists(path));

    writeFile(path, "[S]\r\nb=9\r\n");
    auto loaded = fileAt(path);
    ASSERT_FALSE(loaded->open(""));
    ::unlink(path.c_str());
    // Here loading has set modified, so the file is written anew, with the merged a=1 beside the
    // b=9 it held before. The write then clears the flag.
    loaded->writeChanges();
    EXPECT_EQ(platform::readWholeFile(path), "[S]\r\na=1\r\nb=9\r\n");
    EXPECT_FALSE(loaded->isModified());
}

// Shows the difference between the two writes on the name "k x ". writeChanges stores the line as
// it is in memory, "k x =1"; writeNormalised then writes "kx=1" although the first write has
// already cleared modified.
TEST_F(SettingsFileTest, UpdateFileWritesUnnormalisedAndFlushNormalisesAlways)
{
    const std::string path = inRoot("a.ini");
    auto file = fileAt(path);
    file->open("");
    file->writeValue("S", "k x ", "1");
    file->writeChanges();
    EXPECT_EQ(platform::readWholeFile(path), "[S]\r\na=1\r\nb=2\r\nk x =1\r\n");
    file->writeNormalised();
    EXPECT_EQ(platform::readWholeFile(path), "[S]\r\na=1\r\nb=2\r\nkx=1\r\n");
}

TEST_F(SettingsFileTest, DestructorWritesOnlyWhenModified)
{
    const std::string path = inRoot("a.ini");
    {
        auto file = fileAt(path);
        file->open("");
        file->writeValue("S", "k x ", "1");
    }
    EXPECT_EQ(platform::readWholeFile(path), "[S]\r\na=1\r\nb=2\r\nk x =1\r\n");
    {
        auto file = fileAt(path);
        file->open("");
        file->writeChanges();
        ::unlink(path.c_str());
    }
    EXPECT_FALSE(platform::fileExists(path));
}

TEST_F(SettingsFileTest, DestructorSwallowsWriteError)
{
    // The folder missing/ does not exist, so the destructor's write is bound to fail. An exception
    // leaving it would end the program through std::terminate, since unique_ptr's reset is
    // noexcept; the error has to be caught inside.
    auto file = fileAt(inRoot("missing/a.ini"));
    file->writeValue("S", "k", "1");
    EXPECT_NO_THROW(file.reset());
}

TEST_F(SettingsFileTest, FolderAsPathIsRefusedWithTheDefaultsInMemory)
{
    const std::string path = inRoot("folder.ini");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
    auto file = fileAt(path);
    file->defaults().append("k x =1");
    EXPECT_FILE_ERROR(file->open(""), Open, testing::HasSubstr("« " + path + " » : c'est un dossier"));
    // Despite the error the defaults have been taken over and normalised, as "k x =1" has become
    // kx=1, just as after a successful creation.
    EXPECT_EQ(file->lines(), (Lines{"[S]", "a=1", "b=2", "", "kx=1"}));
    EXPECT_FALSE(file->isModified());
}

TEST_F(SettingsFileTest, DanglingLinkIsAMissingFileCreatedWhereItLeads)
{
    const std::string path = inRoot("a.ini");
    std::filesystem::create_symlink(inRoot("kept/a.ini"), path);
    // Makes the folder the link points into, so only the file itself is missing and can be created
    // through the link.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(inRoot("kept"))));
    auto file = fileAt(path);
    EXPECT_TRUE(file->open(""));
    // Fails if the new file was put under the link's own name instead of being written at its
    // target.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(platform::readWholeFile(inRoot("kept/a.ini")), "[S]\r\na=1\r\nb=2\r\n\r\n");
}

TEST_F(SettingsFileTest, FailedWriteRaisesCreationErrorAndKeepsModified)
{
    const std::string path = inRoot("missing/a.ini");
    auto file = fileAt(path);
    file->writeValue("S", "k x ", "1");
    // Both writes are tried on one object. As the first keeps modified set, the change is still
    // waiting when the second runs, and a later write to a usable path could save it.
    for (const bool flush : {false, true}) {
        EXPECT_FILE_ERROR(flush ? file->writeNormalised() : file->writeChanges(), Create,
                         testing::StartsWith("Impossible de créer le fichier « " + path + " » : "));
        EXPECT_TRUE(file->isModified());
    }
    // The defaults are absent because open was not called. The name is already kx: writeNormalised
    // cleans the text in memory even when the file cannot be written.
    EXPECT_EQ(file->lines(), (Lines{"[S]", "kx=1"}));
}

TEST_F(SettingsFileTest, WriteChangesWithoutPathSaysNoFileIsChosen)
{
    SettingsFile file = newFile();
    // Clears the path the constructor chose, so there is no place to write to.
    file.setIniPath("");
    file.writeValue("S", "k", "1");
    EXPECT_THROW_MSG(file.writeChanges(), Exception,
                     "Aucun fichier de paramètres n'est choisi : les paramètres ne sont pas enregistrés");
    EXPECT_TRUE(file.isModified());
    // At the end of a run the same empty path raises nothing; the error belongs to writeChanges.
    EXPECT_NO_THROW(file.writeNormalised());
}

// What a settings path holds in the tests below.
enum class Holding { Text, LargeText, Fifo, Socket, Folder };

// Opens the FIFO's writing end whenever a reader waits on it: code that
// wrongly opens the FIFO then fails its test instead of hanging it.
class FifoUnblocker
{
public:
    // The lambda keeps its own copy of path, because the reference may end before the thread does.
    // It also holds this, so the object has to stay at one address while the thread runs.
    explicit FifoUnblocker(const std::string &path)
        : m_thread([this, path] {
              while (!m_done) {
                  // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads
                  // it, so the loop does not block. It succeeds when a reader is waiting; the
                  // close that follows gives that reader an end of file. Without O_CREAT no file
                  // is made if the path is gone.
                  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (descriptor >= 0)
                      ::close(descriptor);
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~FifoUnblocker()
    {
        // The flag must be set before join, or the loop would not end. The join is needed because
        // destroying a running std::thread calls std::terminate.
        m_done = true;
        m_thread.join();
    }

private:
    // Declared before m_thread so that it is initialised before the thread starts to read it.
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A listening socket at path, closed with the object.
class SocketAt
{
public:
    explicit SocketAt(const std::string &path) : m_descriptor(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The strict comparison leaves room for the closing NUL in the fixed-size sun_path.
        if (path.size() < sizeof(address.sun_path))
            std::strcpy(address.sun_path, path.c_str());
        // bind is what creates the socket's entry in the file system.
        m_bound = ::bind(m_descriptor, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    // Closing does not remove the entry at path; it goes with the temporary root.
    ~SocketAt() { ::close(m_descriptor); }
    bool bound() const { return m_bound; }

private:
    int m_descriptor;
    bool m_bound = false;
};

struct RefusalCase
{
    const char *name;
    Holding holding;
    // Only the part between the path and the fixed ending on the settings staying in memory; the
    // test adds both.
    std::string reason;   // what Open says of the file
    std::string content = {};  // of a Text
};

// Each case puts something at the path that open refuses, then checks that no kind of write
// touches it.
class FileNotReplaced : public SettingsFileTest, public testing::WithParamInterface<RefusalCase>
{
protected:
    // What the path holds, to compare after the writes.
    std::string state(const std::string &path) const
    {
        // Looks at the type without opening the path, so it does not block on a FIFO.
        const auto status = std::filesystem::status(path);
        if (std::filesystem::is_regular_file(status)) {
            // The string begins as 20 NUL characters and a shorter file leaves the rest unchanged,
            // so two calls on the same file give equal text. Bytes after the twentieth are covered
            // only by the size.
            std::string start(20, '\0');
            std::ifstream(path, std::ios::binary).read(start.data(), static_cast<std::streamsize>(start.size()));
            return "file of " + std::to_string(std::filesystem::file_size(path)) + " bytes: " + start;
        }
        return "type " + std::to_string(static_cast<int>(status.type()));
    }
};

TEST_P(FileNotReplaced, WorksInMemoryAndTellsOnce)
{
    const RefusalCase &c = GetParam();
    const std::string path = inRoot("a.ini");
    // Both helpers live until the end of the test, as the socket and the thread are needed during
    // open, the writes and the last look at the path.
    std::optional<SocketAt> socket;
    std::optional<FifoUnblocker> unblocker;
    switch (c.holding) {
    case Holding::Text:
        writeFile(path, c.content);
        break;
    case Holding::LargeText:
        writeFile(path, "[S]\r\n");
        // Grows the file to one byte above the limit with NUL bytes. The expected reason is still
        // the size and not a NUL byte, so the size has to be judged before the content.
        std::filesystem::resize_file(path, platform::kWholeFileLimit + 1);
        break;
    case Holding::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        unblocker.emplace(path);
        break;
    case Holding::Socket:
        socket.emplace(path);
        ASSERT_TRUE(socket->bound());
        break;
    case Holding::Folder:
        ASSERT_TRUE(std::filesystem::create_directory(path));
        break;
    }
    const std::string before = state(path);

    auto file = fileAt(path);
    // Leaves old text in memory to show that a refused open replaces it with the defaults rather
    // than keeping it.
    file->assign(TextList{"[K]", "keep=1"});
    EXPECT_THROW_MSG(file->open(""), FileError,
                     testing::EndsWith("« " + path + " » : " + c.reason
                                       + " ; les paramètres restent en mémoire, ce fichier n'est pas remplacé"));
    EXPECT_EQ(file->lines(), kDefaults) << "the program works on with the defaults";
    EXPECT_FALSE(file->isModified());

    // With a change waiting, both writes return silently and modified stays set, since nothing was
    // saved.
    file->writeValue("S", "a", "2");
    EXPECT_NO_THROW(file->writeChanges()) << "the user was told once";
    EXPECT_NO_THROW(file->writeNormalised());
    EXPECT_TRUE(file->isModified());
    // The destructor also runs with modified set, so it is the third write that must leave the
    // path alone; hence the comparison comes after it.
    file.reset();
    EXPECT_EQ(state(path), before);
}

const std::string kWideText = "; enregistrez-le en UTF-8 ou en Latin-1";
const std::string kNulByte = "il contient un octet nul : ce n'est pas un texte (UTF-16 sans marque, ou données binaires)";

// The s suffix keeps text beyond a NUL: "[S]\r\nb=9\r\n\0\0\0"s has 13 characters, while a plain
// literal would stop at 10. The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the
// longer one has to be tried first for the two rows to get different reasons. UTF-16 without a
// mark is caught through its NUL bytes. Content without a section line is refused, unlike an empty
// file.
INSTANTIATE_TEST_SUITE_P(
    SettingsFileTest, FileNotReplaced,
    testing::Values(
        RefusalCase{"TextWithoutSectionLine", Holding::Text,
                    "ce n'est pas un fichier de paramètres (aucune ligne de section « [...] »)", "a=5\r\njunk\r\n"},
        // Read up to the NUL, the keywords after it would be lost at the next write.
        RefusalCase{"NulBeforeMoreKeywords", Holding::Text, kNulByte, "[S]\r\nb=9\r\n\0[KEYWORD]\r\n0=RET\r\n"s},
        RefusalCase{"NulPaddingAfterTheLastLine", Holding::Text, kNulByte, "[S]\r\nb=9\r\n\0\0\0"s},
        RefusalCase{"Utf16WithItsMark", Holding::Text, "il est écrit en UTF-16 " + kWideText,
                    "\xFF\xFE[\0S\0]\0\r\0\n\0"s},
        RefusalCase{"Utf16WithoutAMark", Holding::Text, kNulByte, "\0[\0S\0]\0\r\0\n"s},
        RefusalCase{"Utf32WithItsMark", Holding::Text, "il est écrit en UTF-32 " + kWideText,
                    "\xFF\xFE\0\0[\0\0\0S\0\0\0]\0\0\0"s},
        RefusalCase{"TooLargeToRead", Holding::LargeText, "il dépasse la taille permise (16 Mio)"},
        RefusalCase{"Fifo", Holding::Fifo, "ce n'est pas un fichier ordinaire"},
        RefusalCase{"Socket", Holding::Socket, "ce n'est pas un fichier ordinaire"},
        RefusalCase{"Folder", Holding::Folder, "c'est un dossier"}),
    [](const testing::TestParamInfo<RefusalCase> &row) { return std::string(row.param.name); });

// A link to a device is refused as the device is; nothing is written there.
TEST_F(SettingsFileTest, DeviceIsRefusedWithoutOpeningIt)
{
    const std::string path = inRoot("a.ini");
    // Unlike a dangling link, which open follows to create a file, this one leads to something
    // that exists and is not a regular file.
    std::filesystem::create_symlink("/dev/null", path);
    auto file = fileAt(path);
    EXPECT_FILE_ERROR(file->open(""), Open,
                     "Impossible d'ouvrir le fichier « " + path + " » : ce n'est pas un fichier ordinaire"
                     " ; les paramètres restent en mémoire, ce fichier n'est pas remplacé");
    EXPECT_FALSE(file->isModified());
}

TEST_F(SettingsFileTest, PathThatBecameAFifoIsNotReplaced)
{
    const std::string path = inRoot("a.ini");
    writeFile(path, "[S]\r\nb=9\r\n");
    auto file = fileAt(path);
    file->open("");
    // The path changes its kind after a successful open, so the refusal cannot rest on what open
    // saw; the write has to look again.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

    file->writeValue("S", "k", "1");
    // No helper reads this FIFO, so a write that opened it in the usual blocking way would hang
    // here. The first write reports the error, the next one stays silent.
    EXPECT_FILE_ERROR(file->writeChanges(), Create, testing::_);
    EXPECT_NO_THROW(file->writeNormalised());
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(SettingsFileTest, EmptyFileIsASettingsFile)
{
    const std::string path = inRoot("a.ini");
    writeFile(path, "");
    auto file = fileAt(path);
    // Empty content has no section line either, yet it is accepted: open neither throws nor
    // reports a creation, and later changes are saved to it.
    EXPECT_FALSE(file->open(""));
    file->writeValue("S", "k", "1");
    file->writeChanges();
    EXPECT_EQ(platform::readWholeFile(path), "[S]\r\na=1\r\nb=2\r\nk=1\r\n");
}

TEST_F(SettingsFileTest, OpenOfAnotherPathAfterAnUnreadableFileCreatesIt)
{
    const std::string unreadable = inRoot("a.ini");
    const SocketAt socket(unreadable);
    ASSERT_TRUE(socket.bound());
    // Built without an IniFile parameter, because that would win over the names passed to open and
    // both calls would use the same path.
    SettingsFile file = newFile();
    file.defaults().assign(TextList(kDefaults));
    EXPECT_FILE_ERROR(file.open(unreadable), Open, testing::_);

    const std::string other = inRoot("b.ini");
    // The refusal belongs to the first path. If it were kept, this open or its creation of the
    // file would be suppressed.
    EXPECT_TRUE(file.open(other));
    EXPECT_EQ(platform::readWholeFile(other), "[S]\r\na=1\r\nb=2\r\n\r\n");
}

TEST_F(SettingsFileTest, WrittenFileReadsBackToSameText)
{
    const std::string path = inRoot("a.ini");
    auto writer = fileAt(path);
    writer->open("");
    // The name has blanks but none right before the equals sign, so normalising leaves it whole
    // and it reads back as written.
    writer->writeValue("T", "Path src. File", "x y");
    writer->writeBool("S", "b", true);
    writer->writeSection("KEYWORD", TextList{"0=\\TITRE;", "1=\\PROG;"});
    writer->writeString("T", "empty", "");
    writer->writeNormalised();

    auto reader = fileAt(path);
    EXPECT_FALSE(reader->open(""));
    // The reader merges the file over the same defaults. It adds nothing, because the file already
    // holds a and b; b keeps the stored value rather than the default 2.
    EXPECT_EQ(reader->lines(), writer->lines());
    EXPECT_EQ(reader->text(), platform::readWholeFile(path));
}

// Two programs on one settings file, each holding the text it read at its
// start: one saves a keyword list, the other stores an option, then both
// write once more as they close. Whatever the order, neither undoes the other.
class TwoProgramsOnOneFile : public SettingsFileTest, public testing::WithParamInterface<bool> {};

TEST_P(TwoProgramsOnOneFile, NeitherUndoesWhatTheOtherSaved)
{
    const bool keywordsFirst = GetParam();
    const std::string path = inRoot("a.ini");
    // There is no [S] section here, so the defaults bring one in, and the expected text has it
    // after the file's own sections.
    writeFile(path, "[KEYWORD]\r\n0=\\TITRE;\r\n\r\n[T]\r\nFilter=*.lst\r\nExt=.lst\r\n");
    auto editor = fileAt(path);
    auto window = fileAt(path);
    editor->open("");
    window->open("");
    // The editor still holds Ext=.lst from its open. Writing its whole text after the other
    // program's save would undo Ext=.out, so only its own change may go over what the file holds
    // at that moment.
    const auto saveKeywords = [&] {
        editor->writeSection("KEYWORD", TextList{"0=\\TITRE;", "1=\\NEW:"});
        editor->writeChanges();
    };
    // The reverse case: the window's copy of the keyword list has one line, and its save must not
    // remove 1=\NEW: from the file.
    const auto storeOption = [&] {
        window->writeString("T", "Ext", ".out");
        window->writeChanges();
    };
    if (keywordsFirst) {
        saveKeywords();
        storeOption();
    } else {
        storeOption();
        saveKeywords();
    }
    // Both objects still have the text they opened with, plus their own change, so these closing
    // writes could also undo a save; they are part of the check.
    editor->writeNormalised();
    window->writeNormalised();

    EXPECT_EQ(platform::readWholeFile(path), "[KEYWORD]\r\n0=\\TITRE;\r\n1=\\NEW:\r\n\r\n[T]\r\nFilter=*.lst\r\nExt=.out\r\n"
                                             "\r\n[S]\r\na=1\r\nb=2\r\n");
}

INSTANTIATE_TEST_SUITE_P(SettingsFileTest, TwoProgramsOnOneFile, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &row) {
                             return std::string(row.param ? "KeywordsSavedFirst" : "OptionStoredFirst");
                         });

// The end of a run leaves the file as Open reads it, what other programs
// wrote meanwhile included; this program's change still goes over theirs.
struct NormalisedCase
{
    const char *name;
    std::string atOpen;
    std::optional<std::string> meanwhile; // what another program writes before the end
    bool storesX5; // this program stores 'k=5' in section X
    std::string expected;
};

class EndOfRunWrite : public SettingsFileTest, public testing::WithParamInterface<NormalisedCase>
{
};

TEST_P(EndOfRunWrite, LeavesTheFileNormalised)
{
    const NormalisedCase &c = GetParam();
    const std::string path = inRoot("a.ini");
    writeFile(path, c.atOpen);
    auto file = fileAt(path);
    ASSERT_FALSE(file->open(""));
    // Replaces the file behind the object's back, after its open and before its own change; the
    // object learns of it only by reading the file again when it writes.
    if (c.meanwhile)
        writeFile(path, *c.meanwhile);
    if (c.storesX5)
        file->writeValue("X", "k", "5");

    file->writeNormalised();

    EXPECT_EQ(platform::readWholeFile(path), c.expected);
}

// Holds the same entries as kDefaults, so the merge adds nothing to the rows and what differs in
// the result comes from normalising.
const std::string kSection = "[S]\r\na=1\r\nb=2\r\n";

// Comment lines, lines without an equals sign, blank lines inside a section and nameless sections
// go, and one blank line is left between sections. This holds for text another program wrote
// meanwhile as well. In the last row that program leaves "k =9" and z=1: the blank does not make k
// another name here, so the stored k=5 takes its place, while z=1 stays.
INSTANTIATE_TEST_SUITE_P(
    SettingsFileTest, EndOfRunWrite,
    testing::Values(
        NormalisedCase{"CommentBeforeTheFirstSection", "; note\r\n" + kSection, std::nullopt, false, kSection},
        NormalisedCase{"BlanksBeforeEqualsInASectionOfNoDefault", kSection + "\r\n[T]\r\nk x =1\r\n", std::nullopt,
                       false, kSection + "\r\n[T]\r\nkx=1\r\n"},
        NormalisedCase{"LinesWithoutEqualsInsideSections",
                       "[S]\r\na=1\r\n; note\r\n\r\nb=2\r\n\r\n\r\n[T]\r\njunk\r\nt=1\r\n\r\n", std::nullopt, false,
                       kSection + "\r\n[T]\r\nt=1\r\n"},
        NormalisedCase{"NamelessSection", kSection + "\r\n[]\r\nq=1\r\n", std::nullopt, false, kSection},
        NormalisedCase{"AnotherProgramsTextWrittenMeanwhile", kSection, "; note\r\n" + kSection + "[U]\r\nu =1\r\n",
                       false, kSection + "\r\n[U]\r\nu=1\r\n"},
        NormalisedCase{"ThisProgramsChangeOverANameWrittenWithABlank", kSection + "\r\n[X]\r\nk=1\r\n",
                       kSection + "\r\n[X]\r\nk =9\r\nz=1\r\n", true, kSection + "\r\n[X]\r\nk=5\r\nz=1\r\n"}),
    test::caseName);

// A file is never written larger than the reader takes back: an LF file at
// the limit would grow past it with CR LF. A refused write leaves the file
// as it was and keeps Modified.
struct SizeCase
{
    const char *name;
    std::string lineEnd; // of the file as found
    std::size_t sizeFound; // its size, a long value filling it
    bool refused;
};

class WriteSize : public SettingsFileTest, public testing::WithParamInterface<SizeCase>
{
};

TEST_P(WriteSize, NeverPassesWhatTheReaderTakes)
{
    const SizeCase &c = GetParam();
    const std::string path = inRoot("a.ini");
    // Four lines in all, counting the one with v, so turning LF into CR LF adds four bytes. A file
    // of the limit minus 4 then just fits, and one at the limit would be 4 bytes too large, which
    // is the figure in the expected message.
    const std::string start = "[S]" + c.lineEnd + "a=1" + c.lineEnd + "b=2" + c.lineEnd + "v=";
    // Fills up to exactly sizeFound. With LF, start has 14 characters and the last line end 1, so
    // sizeFound - 15 letters are added; sizeFound must be at least that large, as the subtraction
    // is unsigned.
    const std::string found = start + std::string(c.sizeFound - start.size() - c.lineEnd.size(), 'x') + c.lineEnd;
    writeFile(path, found);
    auto file = fileAt(path);
    ASSERT_FALSE(file->open(""));
    // Loading has set the flag, so writeChanges really attempts the write in the refused case.
    ASSERT_TRUE(file->isModified());

    if (!c.refused) {
        EXPECT_NO_THROW(file->writeNormalised());
        EXPECT_EQ(readSettingsFile(path).lines(), file->lines());
        return;
    }
    for (const bool flush : {false, true}) {
        EXPECT_FILE_ERROR(flush ? file->writeNormalised() : file->writeChanges(), Write,
                          "Erreur d'écriture du fichier « " + path + " » : il ferait " +
                              std::to_string(platform::kWholeFileLimit + 4) +
                              " octets, plus que la taille permise à la lecture (16 Mio) : il n'est pas remplacé");
        EXPECT_TRUE(file->isModified());
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of some 16 MiB,
        // as EXPECT_EQ would.
        EXPECT_TRUE(platform::readWholeFile(path) == found) << "the file as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFileTest, WriteSize,
                         testing::Values(SizeCase{"LfFileThatFitsWithCrLf", "\n", platform::kWholeFileLimit - 4, false},
                                         SizeCase{"LfFileAtTheLimit", "\n", platform::kWholeFileLimit, true}),
                         test::caseName);

TEST_F(SettingsFileTest, ReplacedCommandLineChoosesThePathAtTheNextResolution)
{
    SettingsFile file = newFile();
    file.setParameters({"IniFile=" + inRoot("a.ini")});
    // setParameters alone leaves the path as the constructor chose it; open then resolves it again
    // from the new parameters.
    EXPECT_EQ(file.iniPath(), inBin("kovafilter.Ini"));
    file.defaults().assign(TextList(kDefaults));
    EXPECT_TRUE(file.open(""));
    EXPECT_EQ(file.iniPath(), inRoot("a.ini"));
    EXPECT_EQ(platform::readWholeFile(inRoot("a.ini")), "[S]\r\na=1\r\nb=2\r\n\r\n");
}

TEST_F(SettingsFileTest, FlushWritesTheNormalisedText)
{
    // The user's folder is bin/ here, so the path lies beside the executable although no file is
    // there yet.
    SettingsFile file(m_parameters, m_executable, binFolder());
    EXPECT_EQ(file.iniPath(), inBin("kovafilter.Ini"));
    file.assign(TextList{"[S]", "k x =1"});
    // Works without an earlier open and without defaults: the assigned lines are cleaned and
    // become the whole file.
    file.writeNormalised();
    EXPECT_EQ(platform::readWholeFile(inBin("kovafilter.Ini")), "[S]\r\nkx=1\r\n");
}

TEST_F(SettingsFileTest, FlushPassesOnItsError)
{
    SettingsFile file(m_parameters, m_executable, binFolder());
    file.setIniPath(inRoot("missing/a.ini"));
    // The destructor swallows the same error; writeNormalised called directly has to hand it to
    // its caller.
    EXPECT_FILE_ERROR(file.writeNormalised(), Create, testing::_);
}

} // namespace
} // namespace kova
