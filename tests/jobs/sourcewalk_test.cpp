#include "jobs/sourcewalk.h"

#include "jobs/listingtree.h"
#include "jobs/outcomeprinters.h"

#include "support/casename.h"
#include "support/childprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kova::jobs {
namespace {

using test::PrintTo;

using Names = std::vector<std::string>;

struct PatternCase
{
    const char *name;
    std::string patterns;
    std::string fileName;
    bool matches;
};

const PatternCase kPatterns[] = {
    {"ExtensionAnyCase", "*.LST;*.TXT;*.ASM", "prog.lst", true},
    {"SecondPattern", "*.LST;*.TXT;*.ASM", "notes.Txt", true},
    {"OtherExtension", "*.LST;*.TXT;*.ASM", "prog.lst.bak", false},
    {"ExtensionInsideTheName", "*.LST", "a.lst_x", false},
    {"BlanksAroundPatterns", " *.a ; *.b ", "x.b", true},
    {"QuestionMarkIsOneByte", "p?.lst", "p1.lst", true},
    {"QuestionMarkNeedsAByte", "p?.lst", "p.lst", false},
    {"StarBacktracks", "*a*b", "xaxxab", true},
    {"StarCanBeEmpty", "prog*.lst", "prog.lst", true},
    {"EmptyFilterMatchesAll", "", "anything", true},
    {"OnlySeparatorsMatchAll", ";;", "anything", true},
};

class NamePatternMatches : public testing::TestWithParam<PatternCase>
{
};

TEST_P(NamePatternMatches, AsTheSearchFilterSays)
{
    EXPECT_EQ(NamePatterns(GetParam().patterns).matches(GetParam().fileName), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamePatternMatches, testing::ValuesIn(kPatterns), test::caseName);

WalkRule walkOf(const std::string &patterns, bool includeHidden = false)
{
    return {true, NamePatterns(patterns), includeHidden};
}

class WalkTest : public testing::Test
{
protected:
    // The sources found, relative to the tree, and their relative folders.
    Names pathsOf(const FoundSources &found) const
    {
        Names paths;
        for (const FoundSource &source : found.sources)
            paths.push_back(m_tree.relative(source.path));
        return paths;
    }

    Issue leftOut(Problem problem, const std::string &relative, const std::string &reason = {}) const
    {
        return {problem, m_tree.path(relative), {}, {}, reason};
    }

    test::ListingTree m_tree;
};

TEST_F(WalkTest, FindsMatchingFilesSortedWithTheirRelativeFolders)
{
    m_tree.write("tree/b.lst");
    m_tree.write("tree/a.TXT");
    m_tree.write("tree/skip.bin");
    m_tree.write("tree/sub/deep/c.asm");
    m_tree.write("tree/sub/d.lst");
    m_tree.write("tree/B.lst");
    m_tree.folder("tree/empty");
    m_tree.write("single.bin");

    const FoundSources found = findSources({m_tree.path("tree"), m_tree.path("single.bin"), m_tree.path("missing.lst")},
                                           walkOf("*.LST;*.TXT;*.ASM"));

    EXPECT_EQ(pathsOf(found),
              (Names{"tree/B.lst", "tree/a.TXT", "tree/b.lst", "tree/sub/d.lst", "tree/sub/deep/c.asm", "single.bin",
                     "missing.lst"}))
        << "a path named on its own stays as given, whatever its name";
    Names folders;
    std::vector<bool> byWalk;
    for (const FoundSource &source : found.sources) {
        folders.push_back(source.relativeFolder);
        byWalk.push_back(source.foundByWalk);
    }
    EXPECT_EQ(folders, (Names{"", "", "", "sub", "sub/deep", "", ""}));
    EXPECT_EQ(byWalk, (std::vector<bool>{true, true, true, true, true, false, false}));
    EXPECT_EQ(found.leftOut, std::vector<Issue>{});
}

TEST_F(WalkTest, WithoutAWalkAFolderStaysASourceForItsJobToRefuse)
{
    m_tree.write("tree/a.lst");
    const FoundSources found = findSources({m_tree.path("tree")}, WalkRule{});
    EXPECT_EQ(pathsOf(found), Names{"tree"});
    EXPECT_FALSE(found.sources[0].foundByWalk);
}

TEST_F(WalkTest, HiddenNamesAreLeftOutUnlessIncluded)
{
    m_tree.write("tree/a.lst");
    m_tree.write("tree/.hidden.lst");
    m_tree.write("tree/.git/x.lst");
    m_tree.write("tree/sub/.h.lst");
    m_tree.symlink("tree/.looped", "tree/sub");

    const FoundSources plain = findSources({m_tree.path("tree")}, walkOf("*.lst"));
    EXPECT_EQ(pathsOf(plain), Names{"tree/a.lst"});
    EXPECT_EQ(plain.leftOut, std::vector<Issue>{}) << "a hidden entry is not even reported";

    const FoundSources hidden = findSources({m_tree.path("tree")}, walkOf("*.lst", true));
    EXPECT_EQ(pathsOf(hidden), (Names{"tree/.git/x.lst", "tree/.hidden.lst", "tree/a.lst", "tree/sub/.h.lst"}));
    EXPECT_EQ(hidden.leftOut, std::vector<Issue>{leftOut(Problem::LinkedFolder, "tree/.looped")});
}

// What the walk will not take is reported, only when its name matches
// (a folder always), and the walk goes on past it.
TEST_F(WalkTest, ReportsWhatItLeavesOutAndGoesOn)
{
    m_tree.write("tree/a.lst");
    m_tree.symlink("tree/dangling.lst", "gone.lst");
    m_tree.symlink("tree/dangling.bin", "gone.bin");
    m_tree.write("outside.lst");
    m_tree.symlink("tree/link.lst", "outside.lst");
    m_tree.write("tree/sub/z.lst");
    m_tree.symlink("tree/looped", "tree");
    m_tree.fifo("tree/pipe.lst");
    m_tree.fifo("tree/pipe.bin");

    const FoundSources found = findSources({m_tree.path("tree")}, walkOf("*.lst"));

    EXPECT_EQ(pathsOf(found), (Names{"tree/a.lst", "tree/link.lst", "tree/sub/z.lst"}));
    EXPECT_EQ(found.leftOut,
              (std::vector<Issue>{leftOut(Problem::DanglingLink, "tree/dangling.lst"),
                                  leftOut(Problem::LinkedFolder, "tree/looped"),
                                  leftOut(Problem::NotRegularFile, "tree/pipe.lst")}));
}

// In a child that holds no privileges, for whom a folder's permissions count.
TEST_F(WalkTest, AnUnreadableFolderIsReportedAndTheRestFound)
{
    m_tree.write("tree/a.lst");
    m_tree.write("tree/locked/b.lst");
    m_tree.write("tree/z/c.lst");
    test::handToNobody(m_tree.root());
    std::filesystem::permissions(m_tree.path("tree/locked"), std::filesystem::perms::none);

    const std::string report = test::reportFromChild(
        [&] {
            const FoundSources found = findSources({m_tree.path("tree")}, walkOf("*.lst"));
            std::string text;
            for (const std::string &path : pathsOf(found))
                text += path + "; ";
            for (const Issue &issue : found.leftOut)
                text += problemName(issue.problem) + " " + m_tree.relative(issue.path) + ": " + issue.reason + "; ";
            return text;
        },
        test::Privileges::Dropped);
    std::filesystem::permissions(m_tree.path("tree/locked"), std::filesystem::perms::owner_all);

    EXPECT_EQ(report, "tree/a.lst; tree/z/c.lst; UnreadableFolder tree/locked: Permission refusée; ");
}

} // namespace
} // namespace kova::jobs
