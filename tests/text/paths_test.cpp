#include "text/paths.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

struct PathCase
{
    std::string path;
    std::string folder;
    std::string file;
};

class WindowsPaths : public testing::TestWithParam<PathCase>
{
};

TEST_P(WindowsPaths, SplitsIntoFolderAndFile)
{
    EXPECT_EQ(folderPart(GetParam().path, kWindowsPaths), GetParam().folder);
    EXPECT_EQ(filePart(GetParam().path, kWindowsPaths), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsPaths,
                         testing::Values(PathCase{"C:\\x.lst", "C:\\", "x.lst"},
                                         PathCase{"C:\\Data\\x.lst", "C:\\Data", "x.lst"},
                                         PathCase{"\\x", "\\", "x"},
                                         PathCase{"x.lst", "", "x.lst"},
                                         PathCase{"C:x.lst", "C:", "x.lst"},
                                         PathCase{"\\\\server\\share\\x", "\\\\server\\share", "x"},
                                         PathCase{"C:\\Data\\", "C:\\Data", ""}));

class PosixPaths : public testing::TestWithParam<PathCase>
{
};

TEST_P(PosixPaths, SplitsIntoFolderAndFile)
{
    EXPECT_EQ(folderPart(GetParam().path, kPosixPaths), GetParam().folder);
    EXPECT_EQ(filePart(GetParam().path, kPosixPaths), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cases, PosixPaths,
                         testing::Values(PathCase{"/x.lst", "/", "x.lst"},
                                         PathCase{"/data/x.lst", "/data", "x.lst"},
                                         PathCase{"x.lst", "", "x.lst"},
                                         PathCase{"C:x.lst", "", "C:x.lst"},
                                         PathCase{"./a/b", "./a", "b"},
                                         PathCase{"//x", "//", "x"}));

TEST(JoinPath, PutsOneJoinerWhateverTheFolderEndsWith)
{
    EXPECT_EQ(joinPath("C:\\Data", "x.lst", kWindowsPaths), "C:\\Data\\x.lst");
    EXPECT_EQ(joinPath("C:\\", "x.lst", kWindowsPaths), "C:\\\\x.lst");
    EXPECT_EQ(joinPath("/data", "x.lst", kPosixPaths), "/data/x.lst");
    EXPECT_EQ(joinPath("", "x.lst", kPosixPaths), "/x.lst");
}

TEST(WithoutTrailingJoiner, DropsOneJoinerButKeepsRoots)
{
    EXPECT_EQ(withoutTrailingJoiner("C:\\Data\\", kWindowsPaths), "C:\\Data");
    EXPECT_EQ(withoutTrailingJoiner("C:\\", kWindowsPaths), "C:\\");
    EXPECT_EQ(withoutTrailingJoiner("\\", kWindowsPaths), "\\");
    EXPECT_EQ(withoutTrailingJoiner(".\\", kWindowsPaths), ".");
    EXPECT_EQ(withoutTrailingJoiner("./", kPosixPaths), ".");
    EXPECT_EQ(withoutTrailingJoiner("/", kPosixPaths), "/");
    EXPECT_EQ(withoutTrailingJoiner("/data//", kPosixPaths), "/data/");
    EXPECT_EQ(withoutTrailingJoiner("/data", kPosixPaths), "/data");
}

} // namespace
} // namespace kova
