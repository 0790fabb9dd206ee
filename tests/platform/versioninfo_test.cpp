#include "platform/versioninfo.h"

#include "elffixture.h"
#include "platform/process.h"
#include "platform/versionblock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kova {
namespace {

using platform::VersionDescription;
using platform::testing::elfFile;
using platform::testing::writeFile;

// This test executable carries the program's own version block.
TEST(VersionInfoText, ReadsTheRunningExecutablesBlock)
{
    EXPECT_EQ(VersionInfoText(TInfo::FileVersion), "1.0.2.1");
    EXPECT_EQ(VersionInfoText(TInfo::ProductName), "KOVA Filter");
    EXPECT_EQ(VersionInfoText(TInfo::FileDescription), "KOVA Filter");
    EXPECT_EQ(VersionInfoText(TInfo::ProductVersion), "1.0.0.0");
    EXPECT_EQ(VersionInfoText(TInfo::LegalCopyright), "");
    EXPECT_EQ(VersionInfoText(TInfo::Comments), "");
    EXPECT_FALSE(VersionInfoText(TInfo::CompanyName).empty());
}

TEST(VersionInfoText, InitializeRecordsTheFileVersion)
{
    InitializeVersionText();
    EXPECT_EQ(VersionText(), "1.0.2.1");
}

VersionDescription withTranslations(std::vector<platform::VersionTranslation> translations,
                                    std::vector<platform::VersionStringTable> tables)
{
    VersionDescription description;
    description.translations = std::move(translations);
    description.stringTables = std::move(tables);
    return description;
}

struct FixtureCase
{
    const char *label;
    std::string fileBytes;
    std::string expected; // FileVersion
};

class FixtureExecutable : public ::testing::TestWithParam<FixtureCase>
{
};

TEST_P(FixtureExecutable, ReadsTheFirstTranslationOnly)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("program").toStdString();
    writeFile(path, GetParam().fileBytes);
    const platform::FixedProcess process({}, path);
    const platform::ScopedProcess scope(process);
    EXPECT_EQ(VersionInfoText(TInfo::FileVersion), GetParam().expected);
}

std::string programWith(const VersionDescription &description)
{
    return elfFile({{".text", "code"},
                    {platform::kVersionSectionName, platform::buildVersionBlock(description)}});
}

const platform::VersionStringTable kFrench{"100C04E4", {{"FileVersion", "1.0.2.1"}}};
const platform::VersionStringTable kEnglish{"040904E4", {{"FileVersion", "2.0"}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureExecutable,
    ::testing::Values(
        FixtureCase{"FirstOfSeveral",
                    programWith(withTranslations({{0x100C, 1252}, {0x0409, 1252}}, {kEnglish, kFrench})),
                    "1.0.2.1"},
        FixtureCase{"OnlyUnderAnotherTranslation",
                    programWith(withTranslations({{0x100C, 1252}, {0x0409, 1252}}, {kEnglish})), ""},
        FixtureCase{"LanguageBelow0x1000",
                    programWith(withTranslations({{0x0409, 1252}}, {kFrench, kEnglish})), "2.0"},
        FixtureCase{"CodePage65001",
                    programWith(withTranslations(
                        {{0x100C, 65001}}, {{"100CFDE9", {{"FileVersion", "3.0"}}}})),
                    "3.0"},
        FixtureCase{"EmptyString",
                    programWith(withTranslations({{0x100C, 1252}},
                                                 {{"100C04E4", {{"FileVersion", ""}}}})),
                    ""},
        FixtureCase{"TextUpToTheFirstNul",
                    programWith(withTranslations(
                        {{0x100C, 1252}}, {{"100C04E4", {{"FileVersion", std::string("1.0\0junk", 8)}}}})),
                    "1.0"},
        FixtureCase{"NoTranslation", programWith(withTranslations({}, {kFrench})), ""},
        FixtureCase{"NoBlock", elfFile({{".text", "code"}}), ""},
        FixtureCase{"NotElf", "#!/bin/sh\necho 1.0.2.1\n", ""}),
    [](const ::testing::TestParamInfo<FixtureCase> &param) { return param.param.label; });

TEST(VersionInfoText, EmptyWhenTheExecutableCannotBeRead)
{
    for (const char *path : {"", "/nonexistent/kovafilter", "/"}) {
        const platform::FixedProcess process({}, path);
        const platform::ScopedProcess scope(process);
        EXPECT_EQ(VersionInfoText(TInfo::FileVersion), "") << path;
    }
}

} // namespace
} // namespace kova
