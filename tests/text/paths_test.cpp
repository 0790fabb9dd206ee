#include "text/paths.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

struct PathCase
{
    const PathFlavour *flavour;
    std::string path;
    std::string folder;
    std::string file;
};

class FolderAndFilePart : public testing::TestWithParam<PathCase>
{
};

TEST_P(FolderAndFilePart, SplitsThePath)
{
    const PathCase &c = GetParam();
    EXPECT_EQ(folderPart(c.path, *c.flavour), c.folder);
    EXPECT_EQ(filePart(c.path, *c.flavour), c.file);
}

INSTANTIATE_TEST_SUITE_P(Windows, FolderAndFilePart,
                         testing::Values(PathCase{&kWindowsPaths, "C:\\x.lst", "C:\\", "x.lst"},
                                         PathCase{&kWindowsPaths, "C:\\Data\\x.lst", "C:\\Data", "x.lst"},
                                         PathCase{&kWindowsPaths, "\\x", "\\", "x"},
                                         PathCase{&kWindowsPaths, "x.lst", "", "x.lst"},
                                         PathCase{&kWindowsPaths, "C:x.lst", "C:", "x.lst"},
                                         PathCase{&kWindowsPaths, "\\\\server\\share\\x", "\\\\server\\share", "x"},
                                         PathCase{&kWindowsPaths, "C:\\Data\\", "C:\\Data", ""}));

INSTANTIATE_TEST_SUITE_P(Posix, FolderAndFilePart,
                         testing::Values(PathCase{&kPosixPaths, "/x.lst", "/", "x.lst"},
                                         PathCase{&kPosixPaths, "/data/x.lst", "/data", "x.lst"},
                                         PathCase{&kPosixPaths, "x.lst", "", "x.lst"},
                                         PathCase{&kPosixPaths, "C:x.lst", "", "C:x.lst"},
                                         PathCase{&kPosixPaths, "./a/b", "./a", "b"},
                                         PathCase{&kPosixPaths, "//x", "//", "x"}));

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
