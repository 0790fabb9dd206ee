#include "platform/versioninfo.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kova {
namespace {

struct Case
{
    const char *name;
    TInfo info;
    const char *expected;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class VersionStrings : public ::testing::TestWithParam<Case>
{
};

TEST_P(VersionStrings, AreTheProgramsOwn)
{
    EXPECT_EQ(VersionInfoText(GetParam().info), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VersionStrings,
    ::testing::Values(Case{"CompanyName", TInfo::CompanyName, "Atelier des outils KOVA"},
                      Case{"FileDescription", TInfo::FileDescription, "KOVA Filter"},
                      Case{"FileVersion", TInfo::FileVersion, "1.0.2.1"},
                      Case{"InternalName", TInfo::InternalName, ""},
                      Case{"LegalCopyright", TInfo::LegalCopyright, ""},
                      Case{"OriginalFilename", TInfo::OriginalFilename, ""},
                      Case{"ProductName", TInfo::ProductName, "KOVA Filter"},
                      Case{"ProductVersion", TInfo::ProductVersion, "1.0.0.0"},
                      Case{"Comments", TInfo::Comments, ""}),
    [](const ::testing::TestParamInfo<Case> &row) { return row.param.name; });

TEST(VersionInfoText, NameOutsideTheListGivesTheEmptyText)
{
    EXPECT_EQ(VersionInfoText(static_cast<TInfo>(42)), "");
}

TEST(VersionText, RecordsTheFileVersionAtStartUp)
{
    initializeVersionText();
    EXPECT_EQ(VersionText(), "1.0.2.1");
}

} // namespace
} // namespace kova
