// Paths as the file dialog hands them back, each byte that is not UTF-8 shown
// as U+FFFD, mapped back to the bytes on disk.
#include "ui/dialogpath.h"

#include "platform/filesystem.h"
#include "support/casename.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace kova::ui {
namespace {

using test::PrintTo;

struct ListedCase
{
    const char *name;
    std::string listed;    // below the folder, in bytes, shown through Qt's lossy decoding
    std::string realPath;  // below the folder
};

// Latin-1 names (not UTF-8): a file, a folder with a file in it, and two
// names that show alike; a UTF-8 name, and one holding U+FFFD itself.
class ListedPaths : public testing::TestWithParam<ListedCase>
{
protected:
    ListedPaths()
    {
        std::filesystem::create_directory(m_folder.path("d\xE9j\xE0"));
        for (const char *name : {"caf\xE9.lst", "d\xE9j\xE0/caf\xE9.lst", "x\xE8.lst", "x\xE9.lst",
                                 "caf\xC3\xA9.lst", "r\xEF\xBF\xBD.lst"})
            platform::writeWholeFileAtomically(m_folder.path(name), "x\n");
    }
    // Qt would remove the folder by the names it lists, which are not these.
    ~ListedPaths() override { std::filesystem::remove_all(m_folder.root()); }

    test::TempFolder m_folder;
};

TEST_P(ListedPaths, MapBackToTheRealBytes)
{
    const QString listed = QFile::decodeName(QByteArray::fromStdString(m_folder.path(GetParam().listed)));
    EXPECT_EQ(realPathOf(listed), m_folder.path(GetParam().realPath));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListedPaths,
    testing::Values(ListedCase{"LatinOneFile", "caf\xE9.lst", "caf\xE9.lst"},
                    ListedCase{"LatinOneFolderAndFile", "d\xE9j\xE0/caf\xE9.lst", "d\xE9j\xE0/caf\xE9.lst"},
                    ListedCase{"NewNameInALatinOneFolder", "d\xE9j\xE0/Dummy.dat", "d\xE9j\xE0/Dummy.dat"},
                    ListedCase{"TwoMatchesKeepTheListedText", "x\xE9.lst", "x\xEF\xBF\xBD.lst"},
                    ListedCase{"NoMatchKeepsTheListedText", "absent\xE9", "absent\xEF\xBF\xBD"},
                    ListedCase{"Utf8Name", "caf\xC3\xA9.lst", "caf\xC3\xA9.lst"},
                    ListedCase{"ReplacementCharacterName", "r\xEF\xBF\xBD.lst", "r\xEF\xBF\xBD.lst"}),
    [](const testing::TestParamInfo<ListedCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace kova::ui
