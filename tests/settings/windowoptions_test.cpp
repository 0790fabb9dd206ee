/*
 * Checks how WindowOptions moves its fields to and from the [KOVAFILTER] section of a
 * SettingsText, and how a settings file is read without opening it as the window does. Each field
 * can be unset: load fills them in a fixed order and stops at a bad boolean, while store writes
 * only those that are set. The find-file folder is written but not loaded. The file tests then
 * compare readWindowSettings with SettingsFile::open on the same content, both for the lines given
 * and for the reason of a refusal.
 */
#include "settings/windowoptions.h"

#include "platform/filesystem.h"
#include "settings/settingsfile.h"
#include "settings/settingstext.h"
#include "support/casename.h"
#include "support/tempfolder.h"
#include "text/exceptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kova {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

// Leaves the modified flag clear, so a test can tell whether store touched the text.
SettingsText settingsOf(const Lines &lines)
{
    SettingsText settings;
    settings.assign(TextList(lines));
    return settings;
}

TEST(WindowOptionsTest, DefaultLinesAreTheSectionWithEveryDefaultAndAnEmptyLine)
{
    TextList defaults;
    defaults.setDelimiter(';');
    defaults.setDelimitedText(windowOptionDefaults());
    // The filter holds semicolons itself, the very delimiter of the default text, and must still
    // come out as one line.
    EXPECT_EQ(defaults.lines(), (Lines{"[KOVAFILTER]", "Path src. File=./", "Path dest. File=./",
                                       "New file ext=.lst", "Dest name modified=false",
                                       "Filter=*.LST;*.TXT;*.ASM", "Exit after job=False", ""}));
}

TEST(WindowOptionsTest, LoadsTheDefaults)
{
    TextList defaults;
    defaults.setDelimiter(';');
    defaults.setDelimitedText(windowOptionDefaults());
    SettingsText settings = settingsOf(defaults.lines());

    WindowOptions options;
    options.load(settings);

    EXPECT_EQ(options.sourceFolder, "./");
    EXPECT_EQ(options.destinationFolder, "./");
    // Compared with false on purpose: the field's own conversion to bool tells whether it is set,
    // not what it holds.
    EXPECT_EQ(options.keepName, false);
    EXPECT_EQ(options.extension, ".lst");
    EXPECT_EQ(options.filter, "*.LST;*.TXT;*.ASM");
    EXPECT_EQ(options.exitAfterJob, false);
    EXPECT_EQ(options.destinationIsSourceFolder, false) << "a missing boolean is false";
    EXPECT_FALSE(options.findFolder) << "the find-file folder is only written";
}

TEST(WindowOptionsTest, LoadsStoredValuesAnyCaseAnyBooleanWord)
{
    // The Filter under [other] is a decoy that must not be taken. The section and the first key
    // are in another case than the defaults use, and the destination has blanks around it that the
    // load trims.
    SettingsText settings = settingsOf({"[other]", "Filter=no", "", "[kovafilter]", "path SRC. file=/srv/in/",
                                     "Path dest. File= /srv/out ", "Dest name modified=Oui",
                                     "New file ext=txt", "Filter=*.S", "Exit after job=1",
                                     "Dest. path eq Src. path=vrai", "Path Find File=/x"});
    WindowOptions options;
    options.load(settings);

    EXPECT_EQ(options.sourceFolder, "/srv/in/");
    EXPECT_EQ(options.destinationFolder, "/srv/out");
    EXPECT_EQ(options.keepName, true);
    EXPECT_EQ(options.extension, "txt") << "stored as written; the window normalises it";
    EXPECT_EQ(options.filter, "*.S");
    EXPECT_EQ(options.exitAfterJob, true);
    EXPECT_EQ(options.destinationIsSourceFolder, true);
    EXPECT_FALSE(options.findFolder);
}

struct BadBooleanCase
{
    const char *name;
    std::string key;
    int fieldsRead;  // in key order, before the bad one
};

class WindowOptionsBadBoolean : public testing::TestWithParam<BadBooleanCase> {};

TEST_P(WindowOptionsBadBoolean, StopsTheLoadKeepingTheFieldsReadBefore)
{
    // The bad entry stands last in the text, but load asks for its keys in its own order, so the
    // place of the line does not decide how far it gets.
    SettingsText settings = settingsOf({"[KOVAFILTER]", "Path src. File=/in", "Path dest. File=/out",
                                     "New file ext=.txt", "Filter=*.S", GetParam().key + "=peut-etre"});
    WindowOptions options;
    EXPECT_THROW(options.load(settings), ValueError);

    const bool read[] = {bool(options.sourceFolder), bool(options.destinationFolder), bool(options.keepName),
                         bool(options.extension), bool(options.filter), bool(options.exitAfterJob),
                         bool(options.destinationIsSourceFolder)};
    // With fieldsRead 5, fields 0 to 4 must be set and 5 and 6 unset. Field 2, keepName, counts as
    // set although its key is missing here, because a missing boolean is read as false.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(read[i], i < GetParam().fieldsRead) << "field " << i;
    EXPECT_EQ(options.sourceFolder, "/in");
}

// Each number is the place of the bad key in the load order, counted from 0: two folders come
// before the kept name, so a bad value there leaves 2 fields set.
INSTANTIATE_TEST_SUITE_P(
    WindowOptionsTest, WindowOptionsBadBoolean,
    testing::Values(BadBooleanCase{"KeepName", "Dest name modified", 2},
                    BadBooleanCase{"ExitAfterJob", "Exit after job", 5},
                    BadBooleanCase{"SameFolder", "Dest. path eq Src. path", 6}),
    [](const testing::TestParamInfo<BadBooleanCase> &row) { return std::string(row.param.name); });

TEST(WindowOptionsTest, StoresEverySetFieldInKeyOrder)
{
    SettingsText settings;
    WindowOptions options;
    options.sourceFolder = "/in";
    options.destinationFolder = "/out";
    options.keepName = true;
    options.extension = ".txt";
    options.filter = "*.S";
    options.exitAfterJob = false;
    options.destinationIsSourceFolder = true;
    options.findFolder = "/find";

    options.store(settings);

    // The text was empty, so the first field stored also creates the header, and the order of the
    // lines is the order in which store writes.
    EXPECT_EQ(settings.lines(), (Lines{"[KOVAFILTER]", "Path src. File=/in", "Path dest. File=/out",
                                       "Dest name modified=True", "New file ext=.txt", "Filter=*.S",
                                       "Exit after job=False", "Dest. path eq Src. path=True",
                                       "Path Find File=/find"}));
}

TEST(WindowOptionsTest, StoresOnlyTheSetFieldsLeavingTheOthers)
{
    SettingsText settings = settingsOf({"[KOVAFILTER]", "Path src. File=/in", "Filter=*.OLD", "Exit after job=True"});
    WindowOptions options;
    options.filter = "*.NEW";
    options.findFolder = "/data";

    options.store(settings);

    // Filter is replaced where it stands and the find-file folder, new to the section, goes to its
    // end. Unset fields leave their lines alone instead of writing an empty or false value.
    EXPECT_EQ(settings.lines(), (Lines{"[KOVAFILTER]", "Path src. File=/in", "Filter=*.NEW",
                                       "Exit after job=True", "Path Find File=/data"}));
}

TEST(WindowOptionsTest, StoresNothingWhenNoFieldIsSet)
{
    SettingsText settings = settingsOf({"[KOVAFILTER]", "Filter=*.S"});
    WindowOptions().store(settings);
    // With nothing to write the section must not even be rewritten, as that alone would set the
    // flag.
    EXPECT_FALSE(settings.isModified());
    EXPECT_EQ(settings.lines(), (Lines{"[KOVAFILTER]", "Filter=*.S"}));
}

TEST(WindowOptionsTest, StoredOptionsLoadBack)
{
    SettingsText settings;
    WindowOptions stored;
    // The inner blank has to survive, since only the ends of a value are trimmed. findFolder is
    // not part of the round trip because load does not read it.
    stored.sourceFolder = "/a b/";
    stored.destinationFolder = "/c";
    stored.keepName = true;
    stored.extension = ".out";
    stored.filter = "*.A;*.B";
    stored.exitAfterJob = true;
    stored.destinationIsSourceFolder = false;
    stored.store(settings);

    WindowOptions loaded;
    loaded.load(settings);

    EXPECT_EQ(loaded.sourceFolder, stored.sourceFolder);
    EXPECT_EQ(loaded.destinationFolder, stored.destinationFolder);
    EXPECT_EQ(loaded.keepName, stored.keepName);
    EXPECT_EQ(loaded.extension, stored.extension);
    EXPECT_EQ(loaded.filter, stored.filter);
    EXPECT_EQ(loaded.exitAfterJob, stored.exitAfterJob);
    EXPECT_EQ(loaded.destinationIsSourceFolder, stored.destinationIsSourceFolder);
}

// A settings file read for another program gives the very text the window
// opens, or is refused for the same reason, and stays as it was.
struct SettingsFileCase
{
    const char *name;
    std::string content;
};

// The rows carry no expected outcome: the test only asks that both ways of reading agree. The two
// contents with NUL bytes are given with their lengths, 29 and 8, because a std::string built from
// a bare literal would end at the first NUL.
const SettingsFileCase kSettingsFiles[] = {
    {"Empty", ""},
    {"PartialSection", "[KOVAFILTER]\r\nNew file ext=txt\r\n"},
    {"BlankBeforeEquals", "[KOVAFILTER]\r\nDest name modified =true\r\n[KEYWORD]\r\n0 =\\B;\r\n"},
    {"EmptyLinesInASection", "[KEYWORD]\r\n0=\\B;\r\n\r\n1=\\IN;\r\n"},
    {"SectionStandingTwice", "[KEYWORD]\r\n0=\\B;\r\n[keyword]\r\n0=\\OUT;\r\n"},
    {"Utf8Mark", "\xEF\xBB\xBF[KEYWORD]\r\n0=\\B;\r\n"},
    {"NoSettingsFile", "just text\n"},
    {"NulInside", std::string("[KEYWORD]\r\n0=\\B;\r\n\0\r\n1=\\IN;\r\n", 29)},
    {"Utf16", std::string("\xFF\xFE[\0K\0]\0", 8)},
};

// The reason step raised, empty when it raised nothing.
template <typename Step>
std::string refusalOf(Step &&step)
{
    // Only a FileError counts as a refusal. Another exception passes through and fails the test,
    // so it cannot be mistaken for one.
    try {
        step();
    } catch (const FileError &refusal) {
        return refusal.reason();
    }
    return {};
}

class WindowSettingsFile : public testing::TestWithParam<SettingsFileCase>
{
};

TEST_P(WindowSettingsFile, ReadsAsTheWindowOpensItWithoutWriting)
{
    test::TempFolder folder;
    const std::string path = folder.path("kf.Ini");
    platform::writeWholeFileAtomically(path, GetParam().content);

    SettingsText read;
    const std::string readRefusal = refusalOf([&] { read = readWindowSettings(path); });
    // The bytes on disk must be the same after the read, whether it succeeded or was refused.
    EXPECT_EQ(platform::readWholeFile(path), GetParam().content);

    SettingsFile opened({}, folder.path("kovafilter"));
    // readWindowSettings is given the path alone, so the default options are handed over only
    // here.
    opened.defaults().setDelimitedText(windowOptionDefaults());
    const std::string openRefusal = refusalOf([&] { opened.open(path); });
    // The refusal from open may say more, so only its beginning is compared. With an empty
    // readRefusal this compares two empty strings and holds for anything, which is why the next
    // check is needed.
    EXPECT_EQ(openRefusal.substr(0, readRefusal.size()), readRefusal);
    EXPECT_EQ(openRefusal.empty(), readRefusal.empty());
    if (readRefusal.empty()) {
        EXPECT_EQ(read.lines(), opened.lines());
    }
    opened.setModified(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowSettingsFile, testing::ValuesIn(kSettingsFiles), test::caseName);

TEST(WindowOptionsTest, ReadingAMissingSettingsFileNamesIt)
{
    test::TempFolder folder;
    try {
        readWindowSettings(folder.path("none.Ini"));
        // Without this the test would pass when nothing is thrown, as the check on the path stands
        // in the handler.
        FAIL() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(error.path(), folder.path("none.Ini"));
    }
}

} // namespace
} // namespace kova
