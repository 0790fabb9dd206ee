/*
 * Builds a version block in memory from one description, then reads it back by path, by raw bytes
 * and as a list of translations. programDescription is the shared input, so its versions, keys and
 * texts must change together with the values expected below. The last tests put the same block in
 * an ELF file in a temporary folder and take it out again by section name. Damaged blocks and
 * unsuitable files must give an empty result, not an exception.
 */
#include "platform/versionblock.h"

#include "elffixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kova::platform {
namespace {

using testing::elfFile;
using testing::writeFile;

// The second translation gives the key 0409FDE9, while the second string table is keyed 040904E4.
// Tables are found by their own key, not through the translation list, and the queries below count
// on that.
VersionDescription programDescription()
{
    VersionDescription description;
    description.fileVersion = {1, 0, 2, 1};
    description.productVersion = {1, 0, 0, 0};
    description.translations = {{0x100C, 1252}, {0x0409, 65001}};
    // FileVersion stands in both tables with different texts and OnlyHere in just one, so a lookup
    // in the wrong table shows in the result.
    description.stringTables = {
        {"100C04E4", {{"FileVersion", "1.0.2.1"}, {"Comments", ""}, {"ProductName", "Filtre à clés"}}},
        {"040904E4", {{"FileVersion", "9.9"}, {"OnlyHere", "x"}}},
    };
    return description;
}

struct KeyCase
{
    VersionTranslation translation;
    std::string key;
};

class TranslationKey : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(TranslationKey, IsLanguageThenCodePageInUpperCaseHex)
{
    EXPECT_EQ(translationKey(GetParam().translation), GetParam().key);
}

// 1252 is 0x04E4 and 65001 is 0xFDE9. Each half takes four digits, so two zeros still give a key
// of eight characters.
INSTANTIATE_TEST_SUITE_P(Cases, TranslationKey,
                         ::testing::Values(KeyCase{{0x100C, 1252}, "100C04E4"},
                                           KeyCase{{0x0409, 1252}, "040904E4"},
                                           KeyCase{{0x0409, 65001}, "0409FDE9"},
                                           KeyCase{{0, 0}, "00000000"},
                                           KeyCase{{0xFFFF, 0xabcd}, "FFFFABCD"}));

struct QueryCase
{
    const char *path;
    bool found;
    // Texts keep their closing NUL, so the rows build them with an explicit size or append it; a
    // plain literal would stop before it.
    std::string data;
    // Counted in UTF-16 units for texts, the NUL included, but in bytes for the translations. It
    // can differ from the size of data: "Filtre à clés" is 13 characters and a NUL, so 14 units,
    // but 16 bytes in UTF-8, where à and é take two each.
    std::uint16_t length;
};

class BlockQuery : public ::testing::TestWithParam<QueryCase>
{
protected:
    const std::string m_block = buildVersionBlock(programDescription());
};

TEST_P(BlockQuery, FindsTextsByPath)
{
    const QueryCase &c = GetParam();
    const std::optional<VersionValue> value = queryVersionValue(m_block, c.path);
    ASSERT_EQ(value.has_value(), c.found);
    if (c.found) {
        EXPECT_EQ(value->data, c.data);
        EXPECT_EQ(value->length, c.length);
    }
}

// The second row is the first in lower case, so the case of letters does not matter in a path. A
// name held only by the other table is not found: no table falls back on another. Translations are
// little-endian 16-bit words, language first: 0x100C with 1252 gives 0C 10 E4 04.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockQuery,
    ::testing::Values(
        QueryCase{"\\StringFileInfo\\100C04E4\\FileVersion", true, std::string("1.0.2.1\0", 8), 8},
        QueryCase{"\\stringfileinfo\\100c04e4\\fileversion", true, std::string("1.0.2.1\0", 8), 8},
        QueryCase{"\\StringFileInfo\\100C04E4\\Comments", true, std::string(1, '\0'), 1},
        // Non-ASCII text goes through UTF-16 and back: "à" is one unit.
        QueryCase{"\\StringFileInfo\\100C04E4\\ProductName", true,
                  std::string("Filtre à clés") + '\0', 14},
        QueryCase{"\\StringFileInfo\\040904E4\\OnlyHere", true, std::string("x\0", 2), 2},
        QueryCase{"\\StringFileInfo\\100C04E4\\OnlyHere", false, "", 0},
        QueryCase{"\\StringFileInfo\\041004E4\\FileVersion", false, "", 0},
        QueryCase{"\\VarFileInfo\\Translation", true,
                  std::string("\x0C\x10\xE4\x04\x09\x04\xE9\xFD", 8), 8}));

TEST(VersionBlock, KeepsTheFixedVersions)
{
    const std::optional<VersionValue> fixed =
        queryVersionValue(buildVersionBlock(programDescription()), "\\");
    ASSERT_TRUE(fixed);
    ASSERT_EQ(fixed->length, 52);
    const std::string expectedStart("\xBD\x04\xEF\xFE\x00\x00\x01\x00"
                                    "\x00\x00\x01\x00\x01\x00\x02\x00"
                                    "\x00\x00\x01\x00\x00\x00\x00\x00",
                                    24);
    EXPECT_EQ(fixed->data.substr(0, 24), expectedStart);
}

TEST(VersionBlock, NodesAreAlignedAndMeasured)
{
    const std::string block = buildVersionBlock(programDescription());
    ASSERT_GE(block.size(), 6u);
    // The block opens with its own total length, low byte first. Without the casts, a char of 0x80
    // or more could be negative and its sign bits would spoil the OR.
    const auto length = static_cast<unsigned char>(block[0]) | static_cast<unsigned char>(block[1]) << 8;
    EXPECT_EQ(static_cast<std::size_t>(length), block.size());
    // "VS_VERSION_INFO" in UTF-16 and its NUL end at 38; the fixed part starts aligned at 40.
    EXPECT_EQ(block.substr(40, 4), std::string("\xBD\x04\xEF\xFE", 4));
}

TEST(VersionBlock, ListsTranslationsInOrder)
{
    const std::vector<VersionTranslation> translations =
        versionTranslations(buildVersionBlock(programDescription()));
    ASSERT_EQ(translations.size(), 2u);
    EXPECT_EQ(translationKey(translations[0]), "100C04E4");
    EXPECT_EQ(translationKey(translations[1]), "0409FDE9");
    EXPECT_TRUE(versionTranslations(buildVersionBlock({})).empty());
}

// Cut or corrupted blocks give nothing rather than reading past their end.
TEST(VersionBlock, MalformedBlocksFindNothing)
{
    const std::string block = buildVersionBlock(programDescription());
    const char *path = "\\StringFileInfo\\100C04E4\\FileVersion";
    // A step of 7 gives odd and even sizes, so some cuts fall inside a 16-bit unit. Size 0 tries
    // the empty block, and the whole block is never reached.
    for (std::size_t size = 0; size < block.size(); size += 7)
        EXPECT_FALSE(queryVersionValue(block.substr(0, size), path)) << "cut at " << size;

    std::string oversized = block;
    oversized[0] = '\xFF';
    oversized[1] = '\xFF';
    EXPECT_FALSE(queryVersionValue(oversized, path));
    EXPECT_TRUE(versionTranslations(std::string(6, '\0')).empty());
}

class ExecutableFile : public ::testing::Test
{
protected:
    std::string path(const char *name) const { return m_folder.filePath(name).toStdString(); }

    QTemporaryDir m_folder;
    const std::string m_block = buildVersionBlock(programDescription());
};

TEST_F(ExecutableFile, FindsTheBlockInItsSection)
{
    writeFile(path("program"), elfFile({{".text", "code"}, {kVersionSectionName, m_block},
                                        {".data", "more"}}));
    EXPECT_EQ(readVersionBlock(path("program")), m_block);
}

TEST_F(ExecutableFile, FindsNothingWithoutTheSection)
{
    // The block is intact here but under another section name, so it must be the name that
    // decides.
    writeFile(path("noblock"), elfFile({{".text", "code"}, {".kova_versions", m_block}}));
    writeFile(path("text"), "not an executable, only text that is long enough to be read.");
    std::string bigEndian = elfFile({{kVersionSectionName, m_block}});
    bigEndian[EI_DATA] = ELFDATA2MSB;
    writeFile(path("bigendian"), bigEndian);
    std::string cut = elfFile({{kVersionSectionName, m_block}});
    cut.resize(cut.size() - 8);
    writeFile(path("cut"), cut);

    // No file is written for "missing", so that name tries a path that does not exist.
    for (const char *name : {"noblock", "text", "bigendian", "cut", "missing"})
        EXPECT_FALSE(readVersionBlock(path(name))) << name;
    EXPECT_FALSE(readVersionBlock(m_folder.path().toStdString())) << "a folder";
}

} // namespace
} // namespace kova::platform
