/*
 * Checks the splitting and joining of paths as pure text, with the Windows or POSIX rules chosen
 * by a PathFlavour argument, so both sets run on any system. One table-driven test covers
 * folderPart and filePart together; plain tests cover joinPath, pathInFolder and
 * withoutTrailingJoiner, which differ in how they treat a joiner already at the end of the folder.
 */
#include "text/paths.h"

#include "support/casename.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

using test::PrintTo;

struct PathCase
{
    const char *name;
    // Dereferenced without a check, so every row must point at a flavour.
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

// The joiner before the file belongs to neither part, except at a root: "C:\Data\x.lst" gives
// "C:\Data", but "C:\x.lst" keeps "C:\", since "C:" alone is what the drive-relative "C:x.lst"
// gives. A path ending in a joiner has an empty file part.
INSTANTIATE_TEST_SUITE_P(Windows, FolderAndFilePart,
                         testing::Values(PathCase{"DriveRoot", &kWindowsPaths, "C:\\x.lst", "C:\\", "x.lst"},
                                         PathCase{"DriveFolder", &kWindowsPaths, "C:\\Data\\x.lst", "C:\\Data", "x.lst"},
                                         PathCase{"RootFile", &kWindowsPaths, "\\x", "\\", "x"},
                                         PathCase{"BareName", &kWindowsPaths, "x.lst", "", "x.lst"},
                                         PathCase{"DriveRelative", &kWindowsPaths, "C:x.lst", "C:", "x.lst"},
                                         PathCase{"ServerShare", &kWindowsPaths, "\\\\server\\share\\x", "\\\\server\\share", "x"},
                                         PathCase{"TrailingJoiner", &kWindowsPaths, "C:\\Data\\", "C:\\Data", ""}),
                         test::caseName);

// A colon means nothing here, so "C:x.lst" is all file name, where the Windows table splits it
// after the colon. "//x" keeps both slashes as its folder.
INSTANTIATE_TEST_SUITE_P(Posix, FolderAndFilePart,
                         testing::Values(PathCase{"Root", &kPosixPaths, "/x.lst", "/", "x.lst"},
                                         PathCase{"Folder", &kPosixPaths, "/data/x.lst", "/data", "x.lst"},
                                         PathCase{"BareName", &kPosixPaths, "x.lst", "", "x.lst"},
                                         PathCase{"DriveIsAName", &kPosixPaths, "C:x.lst", "", "C:x.lst"},
                                         PathCase{"DotFolder", &kPosixPaths, "./a/b", "./a", "b"},
                                         PathCase{"DoubleSlashRoot", &kPosixPaths, "//x", "//", "x"}),
                         test::caseName);

// joinPath adds its joiner without looking at the folder: "C:\" ends up with two, and an empty
// folder yields "/x.lst", a path from the root. Callers that may hold a root need pathInFolder
// instead.
TEST(JoinPath, PutsOneJoinerWhateverTheFolderEndsWith)
{
    EXPECT_EQ(joinPath("C:\\Data", "x.lst", kWindowsPaths), "C:\\Data\\x.lst");
    EXPECT_EQ(joinPath("C:\\", "x.lst", kWindowsPaths), "C:\\\\x.lst");
    EXPECT_EQ(joinPath("/data", "x.lst", kPosixPaths), "/data/x.lst");
    EXPECT_EQ(joinPath("", "x.lst", kPosixPaths), "/x.lst");
}

TEST(PathInFolder, AddsAJoinerOnlyWhereTheFolderLacksOne)
{
    EXPECT_EQ(pathInFolder("/home/u", ".config", kPosixPaths), "/home/u/.config");
    EXPECT_EQ(pathInFolder("/home/u/", ".config", kPosixPaths), "/home/u/.config");
    EXPECT_EQ(pathInFolder("/", "x.lst", kPosixPaths), "/x.lst");
    EXPECT_EQ(pathInFolder("C:\\", "x.lst", kWindowsPaths), "C:\\x.lst");
}

// At most one joiner goes per call, so "/data//" becomes "/data/". Roots stay whole because
// dropping theirs would change the meaning: "/" would become empty, and "C:\" the drive-relative
// "C:".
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
