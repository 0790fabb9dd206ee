/*
 * Checks the program's version texts, field by field, against written-out values. Two single tests
 * then cover a value outside the enumeration and the short form versionText. A new file version
 * has to be entered both in its row of the table and in the last test.
 */
#include "platform/versioninfo.h"
#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kova {
namespace {

using test::PrintTo;

struct Case
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    VersionField info;
    const char *expected;
};

class VersionStrings : public ::testing::TestWithParam<Case>
{
};

TEST_P(VersionStrings, AreTheProgramsOwn)
{
    EXPECT_EQ(versionString(GetParam().info), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VersionStrings,
    ::testing::Values(Case{"CompanyName", VersionField::CompanyName, "Atelier des outils KOVA"},
                      Case{"FileDescription", VersionField::FileDescription, "KOVA Filter"},
                      Case{"FileVersion", VersionField::FileVersion, "1.0.2.1"},
                      Case{"InternalName", VersionField::InternalName, ""},
                      Case{"LegalCopyright", VersionField::LegalCopyright, ""},
                      Case{"OriginalFilename", VersionField::OriginalFilename, ""},
                      Case{"ProductName", VersionField::ProductName, "KOVA Filter"},
                      Case{"ProductVersion", VersionField::ProductVersion, "1.0.0.0"},
                      Case{"Comments", VersionField::Comments, ""}),
    [](const ::testing::TestParamInfo<Case> &row) { return row.param.name; });

// An unknown field gives the same empty text as a known field without one, such as Comments, so a
// caller cannot tell them apart.
TEST(VersionString, NameOutsideTheListGivesTheEmptyText)
{
    EXPECT_EQ(versionString(static_cast<VersionField>(42)), "");
}

TEST(VersionText, IsTheFileVersion)
{
    EXPECT_EQ(versionText(), "1.0.2.1");
}

} // namespace
} // namespace kova
