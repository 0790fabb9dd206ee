/*
 * Checks how a request becomes a plan: the names of results and backups, the problems of single
 * jobs and the refusal of a whole plan. Tables of cases feed parameterised tests, and those that
 * need files build them in a temporary tree before they call makePlan. The tables hold relative
 * paths, and PlanTest turns both the request and the expected values into paths of the tree, so
 * the two sides compare equal. A problem that belongs to one source is expected in its job, while
 * a conflict that makes the plan unusable is expected in the plan's refusal.
 */
#include "jobs/plan.h"

#include "jobs/listingtree.h"
#include "jobs/outcomeprinters.h"
#include "jobs/requestrows.h"

#include "support/casename.h"
#include "support/childprocess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kova::jobs {
namespace {

using test::PrintTo;

using platform::BackupControl;
using test::Request;
using Names = std::vector<std::string>;

struct NameCase
{
    const char *name;
    std::string source;
    bool keepName;
    std::string extension;
    std::string derived;
};

// Without keepName each dot of the source becomes an underscore and the extension is appended:
// a.b.c gives a_b_c, then a_b_c.lst. With keepName the name comes back unchanged and the extension
// plays no part.
const NameCase kNames[] = {
    {"DotBecomesUnderscore", "PROG.LST", false, ".lst", "PROG_LST.lst"},
    {"EveryDotReplaced", "a.b.c", false, ".lst", "a_b_c.lst"},
    {"NoDot", "README", false, ".lst", "README.lst"},
    {"KeptName", "PROG.LST", true, ".lst", "PROG.LST"},
    {"EmptySource", "", false, ".lst", ".lst"},
    {"OtherExtension", "x.asm", false, ".txt", "x_asm.txt"},
};

class DerivedName : public testing::TestWithParam<NameCase>
{
};

TEST_P(DerivedName, FollowsTheNamingRule)
{
    // The extension goes in as the row gives it, dot included; adding a missing dot is the work of
    // normalisedExtension, tested below.
    NamingRule naming;
    naming.keepName = GetParam().keepName;
    naming.extension = GetParam().extension;
    EXPECT_EQ(derivedName(GetParam().source, naming), GetParam().derived);
}

INSTANTIATE_TEST_SUITE_P(Cases, DerivedName, testing::ValuesIn(kNames), test::caseName);

struct ExtensionCase
{
    const char *name;
    std::string given;
    std::string normalised;
};

// Only an empty text gets the default. Otherwise a dot is put in front unless the first character
// is one already, and blanks are not trimmed, so " x" becomes ". x".
const ExtensionCase kExtensions[] = {
    {"EmptyGivesTheDefault", "", ".lst"},
    {"DotAdded", "txt", ".txt"},
    {"DottedKept", ".asm", ".asm"},
    {"BlankIsContent", " x", ". x"},
    {"LoneDotKept", ".", "."},
};

class NormalisedExtension : public testing::TestWithParam<ExtensionCase>
{
};

TEST_P(NormalisedExtension, AlwaysStartsWithADot)
{
    EXPECT_EQ(normalisedExtension(GetParam().given), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalisedExtension, testing::ValuesIn(kExtensions), test::caseName);

// A derived name never equals its source, so a result never lands on its
// source unless the name is kept.
TEST(NormalisedExtensions, MakeEveryDerivedNameDifferFromItsSource)
{
    // Replacing dots keeps the length and a normalised extension has at least its dot, so the
    // derived name is longer than its source: a.b with "." gives "a_b.", and the empty source
    // gives ".".
    for (const std::string source : {"README", "Makefile", "a.b", ""})
        for (const std::string given : {"", "lst", ".lst", "."}) {
            NamingRule naming;
            // An extension used without this step could be empty, and README has no dot to
            // replace, so nothing would set the result apart from its source.
            naming.extension = normalisedExtension(given);
            EXPECT_NE(derivedName(source, naming), source) << source << " with " << given;
        }
}

class PlanTest : public testing::Test
{
protected:
    // A path of the tree; "-" and the empty path stay as they are.
    std::string path(const std::string &relative) const
    {
        // An empty path means that there is none, as for a job without a backup, and the stream's
        // name is no file. Placed in the tree, either would become a real path and no longer match
        // what the plan holds.
        return relative.empty() || relative == kStandardStream ? relative : m_tree.path(relative);
    }

    // The request is taken by value, so adding sources and rewriting the target leaves the shared
    // constants and table rows unchanged for the next case.
    Plan plan(const Names &sources, PlanRequest request) const
    {
        for (const std::string &source : sources)
            request.sources.push_back(path(source));
        request.target = path(request.target);
        return makePlan(request);
    }

    // googletest makes a new fixture for each test, so no case sees the files of another.
    test::ListingTree m_tree;
};

// The defaults describe a plain new result, so a row that replaces nothing and makes no backup
// gives its destination alone.
struct Expected
{
    std::string destination;
    bool replacesSource = false;
    std::string backupName = {};
    BackupControl backup = BackupControl::None;
};

struct NamingCase
{
    const char *name;
    // Made in the tree (folders too), then named as the source.
    std::string file;
    // Differs from the file when a folder is walked: the file is in/x/a.lst but the source named
    // is in.
    std::string source;
    Request request;
    Expected expected;
    // Made before planning, for a target that must already be a folder; left empty, none is made.
    std::string folder = {};
};

// A walk keeps the folders below the one it started from: in/x/y/a.lst walked from in leaves
// x/y/a.lst, which lands at out/x/y/a_lst.lst. A backup is planned only for a file replaced in
// place. A numbered one has an empty name here because its number is not settled by the plan.
const NamingCase kNamings[] = {
    {"BesideTheSource", "in/a.b.lst", "in/a.b.lst", Request(), {"in/a_b_lst.lst"}},
    {"ExtensionGetsItsDot", "in/a.lst", "in/a.lst", Request().extension("txt"), {"in/a_lst.txt"}},
    {"EmptyExtensionIsTheDefault", "in/a.lst", "in/a.lst", Request().extension(""), {"in/a_lst.lst"}},
    {"KeptNameReplacingMeantReplaces", "in/a.lst", "in/a.lst", Request().keptName().replacing(), {"in/a.lst", true}},
    {"BesideTheSourceInAWalk", "in/x/a.lst", "in", Request().walked(), {"in/x/a_lst.lst"}},
    {"InFolder", "in/a.lst", "in/a.lst", Request(DestinationKind::InFolder, "out"), {"out/a_lst.lst"}},
    {"InFolderKeepsTheWalksFolders",
     "in/x/y/a.lst",
     "in",
     Request(DestinationKind::InFolder, "out").walked(),
     {"out/x/y/a_lst.lst"}},
    {"InFolderWithKeptName",
     "in/a.lst",
     "in/a.lst",
     Request(DestinationKind::InFolder, "out").keptName(),
     {"out/a.lst"}},
    {"InPlace", "in/a.lst", "in/a.lst", Request(DestinationKind::InPlace), {"in/a.lst", true}},
    {"InPlaceSimpleBackup",
     "in/a.lst",
     "in/a.lst",
     Request(DestinationKind::InPlace).backup(BackupControl::Simple),
     {"in/a.lst", true, "in/a.lst.bak", BackupControl::Simple}},
    {"InPlaceBackupSuffix",
     "in/a.lst",
     "in/a.lst",
     Request(DestinationKind::InPlace).backup(BackupControl::Simple, "~"),
     {"in/a.lst", true, "in/a.lst~", BackupControl::Simple}},
    {"InPlaceNumberedBackupNamedWhenMade",
     "in/a.lst",
     "in/a.lst",
     Request(DestinationKind::InPlace).backup(BackupControl::Numbered),
     {"in/a.lst", true, "", BackupControl::Numbered}},
    {"InPlaceExistingBackupWithoutNumberedOnesIsSimple",
     "in/a.lst",
     "in/a.lst",
     Request(DestinationKind::InPlace).backup(BackupControl::Existing, ".orig"),
     {"in/a.lst", true, "in/a.lst.orig", BackupControl::Existing}},
    {"BackupOnlyInPlace", "in/a.lst", "in/a.lst", Request().backup(BackupControl::Simple), {"in/a_lst.lst"}},
    {"NamedFile", "in/a.lst", "in/a.lst", Request(DestinationKind::NamedFile, "out.txt"), {"out.txt"}},
    {"NamedFileThatIsAFolder",
     "in/a.lst",
     "in/a.lst",
     Request(DestinationKind::NamedFile, "out"),
     {"out/a_lst.lst"},
     "out"},
    {"StandardOutput", "in/a.lst", "in/a.lst", Request(DestinationKind::StandardOutput), {"-"}},
    {"StandardInputToStandardOutput", "", "-", Request(), {"-"}},
};

// PlanTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DestinationNaming : public PlanTest, public testing::WithParamInterface<NamingCase>
{
};

TEST_P(DestinationNaming, FollowsTheDestinationKind)
{
    const NamingCase &c = GetParam();
    // The row for standard input has no file to make. The others need theirs on disk first, since
    // a source that is not there gives its job a problem.
    if (!c.file.empty())
        m_tree.write(c.file);
    m_tree.folder(c.folder);

    const Plan made = plan({c.source}, c.request);

    EXPECT_EQ(made.refusal, std::nullopt);
    // Stops the test here when the count is wrong, because the lines below read the first job.
    ASSERT_EQ(made.jobs.size(), 1u);
    const Job &job = made.jobs[0];
    // After a walk the job names the file found, not the folder given. Standard input has no file,
    // so its source "-" is expected as it stands.
    EXPECT_EQ(job.source, path(c.file.empty() ? c.source : c.file));
    EXPECT_EQ(job.destination, path(c.expected.destination));
    EXPECT_EQ(job.replacesSource, c.expected.replacesSource);
    EXPECT_EQ(job.backupName, path(c.expected.backupName));
    // The kind asked for is kept: Existing stays Existing even where the name foreseen is that of
    // a simple backup.
    EXPECT_EQ(job.backup, c.expected.backup);
    EXPECT_EQ(job.problem, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestinationNaming, testing::ValuesIn(kNamings), test::caseName);

// Fills the fields by position, with the reason left empty, so the argument order must follow that
// of Issue.
Issue issueOf(Problem problem, std::string path, std::string source = {}, std::string otherSource = {})
{
    return {problem, std::move(path), std::move(source), std::move(otherSource), {}};
}

// Each row builds its own tree with a function, since the cases depend on links and folders as
// well as on files. An empty refusal means that the plan must stand.
struct RefusalCase
{
    const char *name;
    std::function<void(const test::ListingTree &)> make;
    Names sources;
    Request request;
    // Paths relative to the tree.
    std::optional<Issue> refusal;
};

// These two must stay above the table that copies them: objects at namespace scope in one source
// file are initialised in the order of their definitions.
const Request kInPlace(DestinationKind::InPlace);
const Request kIntoOut(DestinationKind::InFolder, "out");

// Conflicts are judged by the file a path leads to, not by its spelling. The rows from
// LinkedDestinationWithKeptNameReplacingMeant down expect no refusal.
const RefusalCase kRefusals[] = {
    {"TwoSourcesOneDestination",
     [](const auto &tree) {
         // Sources named one by one do not keep their folders under the target, so both results
         // would be out/a_lst.lst.
         tree.write("x/a.lst");
         tree.write("y/a.lst");
     },
     {"x/a.lst", "y/a.lst"},
     kIntoOut,
     issueOf(Problem::TwoSourcesOneDestination, "out/a_lst.lst", "x/a.lst", "y/a.lst")},
    {"OneFileUnderTwoSpellings",
     [](const auto &tree) {
         tree.write("a.lst");
         // The folder must exist for the system to resolve x/../a.lst.
         tree.folder("x");
     },
     {"a.lst", "x/../a.lst"},
     kInPlace,
     issueOf(Problem::TwoSourcesOneDestination, "x/../a.lst", "a.lst", "x/../a.lst")},
    {"OneFileUnderTwoHardLinks",
     [](const auto &tree) {
         tree.write("a.lst");
         tree.folder("x");
         // Two names of one inode: resolving the paths would not show that they are the same file.
         tree.hardLink("x/hard.lst", "a.lst");
     },
     {"a.lst", "x/hard.lst"},
     kInPlace,
     issueOf(Problem::TwoSourcesOneDestination, "x/hard.lst", "a.lst", "x/hard.lst")},
    {"OneFileAndALinkToIt",
     [](const auto &tree) {
         tree.write("a.lst");
         tree.symlink("b.lst", "a.lst");
     },
     {"a.lst", "b.lst"},
     kInPlace,
     issueOf(Problem::TwoSourcesOneDestination, "b.lst", "a.lst", "b.lst")},
    {"BackupOverAnotherSource",
     [](const auto &tree) {
         // The backup of a.lst with the suffix .lst is a.lst.lst, the very file the second job
         // replaces. It counts as two sources writing one destination.
         tree.write("a.lst");
         tree.write("a.lst.lst");
     },
     {"a.lst", "a.lst.lst"},
     Request(DestinationKind::InPlace).backup(BackupControl::Simple, ".lst"),
     issueOf(Problem::TwoSourcesOneDestination, "a.lst.lst", "a.lst", "a.lst.lst")},
    // A second run over a folder would read what the first one wrote.
    {"DestinationIsAnotherSource",
     [](const auto &tree) {
         // Beside its source, a.lst gives a_lst.lst, which is the second source. That one would
         // give a_lst_lst.lst, so the two results do not collide with each other.
         tree.write("a.lst");
         tree.write("a_lst.lst");
     },
     {"a.lst", "a_lst.lst"},
     Request(),
     issueOf(Problem::DestinationIsAnotherSource, "a_lst.lst", "a.lst", "a_lst.lst")},
    {"DestinationLinkedToItsOwnSource",
     [](const auto &tree) {
         tree.write("a.lst");
         tree.folder("out");
         // The result's name leads back to the file being read. The issue is expected to carry the
         // source's path, not that of the link.
         tree.symlink("out/a_lst.lst", "a.lst");
     },
     {"a.lst"},
     kIntoOut,
     issueOf(Problem::DestinationIsSource, "a.lst")},
    {"DestinationHardLinkOfItsOwnSource",
     [](const auto &tree) {
         tree.write("a.lst");
         tree.folder("out");
         tree.hardLink("out/a_lst.lst", "a.lst");
     },
     {"a.lst"},
     kIntoOut,
     issueOf(Problem::DestinationIsSource, "a.lst")},
    {"NamedFileThatIsItsSource",
     [](const auto &tree) { tree.write("a.lst"); },
     {"a.lst"},
     Request(DestinationKind::NamedFile, "x/../a.lst"),
     issueOf(Problem::DestinationIsSource, "a.lst")},
    {"LinkedDestinationWithKeptName",
     [](const auto &tree) {
         // Keeping the name does not by itself permit replacing the source; the next row adds
         // replacing() to the same tree and is accepted.
         tree.write("a.lst");
         tree.folder("out");
         tree.symlink("out/a.lst", "a.lst");
     },
     {"a.lst"},
     Request(DestinationKind::InFolder, "out").keptName(),
     issueOf(Problem::DestinationIsSource, "a.lst")},
    {"LinkedDestinationWithKeptNameReplacingMeant",
     [](const auto &tree) {
         tree.write("a.lst");
         tree.folder("out");
         tree.symlink("out/a.lst", "a.lst");
     },
     {"a.lst"},
     Request(DestinationKind::InFolder, "out").keptName().replacing(),
     std::nullopt},
    {"LinkedDestinationReplacingMeant",
     [](const auto &tree) {
         tree.write("a.lst");
         tree.folder("out");
         tree.symlink("out/a_lst.lst", "a.lst");
     },
     {"a.lst"},
     Request(DestinationKind::InFolder, "out").replacing(),
     std::nullopt},
    {"NamedFileThatIsItsSourceReplacingMeant",
     [](const auto &tree) { tree.write("a.lst"); },
     {"a.lst"},
     Request(DestinationKind::NamedFile, "a.lst").replacing(),
     std::nullopt},
    // The run refuses it, for that file alone.
    {"BackupNameIsAHardLinkOfItsFile",
     [](const auto &tree) {
         tree.write("a.lst");
         tree.hardLink("a.lst.bak", "a.lst");
     },
     {"a.lst"},
     Request(DestinationKind::InPlace).backup(BackupControl::Simple),
     std::nullopt},
    {"SameNameInTwoFoldersInPlace",
     [](const auto &tree) {
         // The same two files as in the first row, but in place each is its own destination, so
         // equal names do not meet.
         tree.write("x/a.lst");
         tree.write("y/a.lst");
     },
     {"x/a.lst", "y/a.lst"},
     kInPlace,
     std::nullopt},
    {"TwoSourcesToStandardOutput",
     [](const auto &tree) {
         // Both jobs have the destination "-", which may be shared because it is no file.
         tree.write("a.lst");
         tree.write("b.lst");
     },
     {"a.lst", "b.lst"},
     Request(DestinationKind::StandardOutput),
     std::nullopt},
};

class PlanRefusal : public PlanTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(PlanRefusal, ComesBeforeAnythingIsWritten)
{
    const RefusalCase &c = GetParam();
    c.make(m_tree);
    // Taken after the case has made its files, so that only what the plan itself adds or removes
    // would show.
    const Names before = m_tree.everything();

    const Plan made = plan(c.sources, c.request);

    std::optional<Issue> expected = c.refusal;
    // The table is built before any tree exists, so its relative paths get their root only now.
    if (expected) {
        expected->path = path(expected->path);
        expected->source = path(expected->source);
        expected->otherSource = path(expected->otherSource);
    }
    EXPECT_EQ(made.refusal, expected);
    // A refused plan still lists its jobs. One per source is right here because no row walks a
    // folder.
    EXPECT_EQ(made.jobs.size(), c.sources.size());
    // Compares names, folders included: an out folder created too early would be noticed, a
    // changed content would not.
    EXPECT_EQ(m_tree.everything(), before) << "a plan writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanRefusal, testing::ValuesIn(kRefusals), test::caseName);

// A source that cannot be read is its job's problem: the plan stands and
// the other jobs go on.
TEST_F(PlanTest, SourcesThatAreNoFileFailTheirJobOnly)
{
    m_tree.write("a.lst");
    m_tree.folder("dir");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plan that
    // did so would hang the test.
    m_tree.fifo("pipe");

    const Plan refused = plan({"a.lst", "missing.lst", "dir", "pipe"}, Request());
    EXPECT_EQ(refused.refusal, std::nullopt);
    ASSERT_EQ(refused.jobs.size(), 4u);
    EXPECT_EQ(refused.jobs[0].problem, std::nullopt);
    EXPECT_EQ(refused.jobs[1].problem, issueOf(Problem::MissingSource, path("missing.lst")));
    // The request does not ask for a walk, so a folder is a problem instead of a place to look for
    // sources.
    EXPECT_EQ(refused.jobs[2].problem, issueOf(Problem::SourceIsFolder, path("dir")));
    EXPECT_EQ(refused.jobs[3].problem, issueOf(Problem::NotRegularSource, path("pipe")));
    // Only a.lst counts, written with the default listing; the three jobs with a problem add
    // nothing.
    EXPECT_EQ(refused.totalBytes(), test::kListing.size());

    // With streams allowed, the same FIFO becomes a valid source marked as a stream, while the
    // regular file beside it stays unmarked.
    const Plan streams = plan({"a.lst", "pipe"}, Request().streams());
    EXPECT_EQ(streams.jobs[1].problem, std::nullopt);
    EXPECT_TRUE(streams.jobs[1].sourceIsStream);
    EXPECT_FALSE(streams.jobs[0].sourceIsStream);
}

struct UnseenCase
{
    const char *name;
    int error;
    Problem problem;
    std::string reason;
};

class UnseenSource : public testing::TestWithParam<UnseenCase>
{
};

// Only a path that leads nowhere is missing; any other failure to look at a
// source says that it cannot be read, and why.
TEST_P(UnseenSource, IsMissingOnlyWhenNothingIsThere)
{
    // The function gets the error number as an argument, so cases such as a disk fault need no
    // real failure.
    EXPECT_EQ(unseenSourceIssue("/d/a.lst", GetParam().error),
              (Issue{GetParam().problem, "/d/a.lst", {}, {}, GetParam().reason}));
}

// ENOTDIR counts as missing like ENOENT: if /d is a file, nothing can be at /d/a.lst. These two
// carry no reason, the others do.
INSTANTIATE_TEST_SUITE_P(
    Errors, UnseenSource,
    testing::Values(UnseenCase{"NothingThere", ENOENT, Problem::MissingSource, ""},
                    UnseenCase{"FileOnTheWay", ENOTDIR, Problem::MissingSource, ""},
                    UnseenCase{"FolderNotSearchable", EACCES, Problem::UnreadableSource, "Permission refusée"},
                    UnseenCase{"LinkLoop", ELOOP, Problem::UnreadableSource, "Trop de niveaux de liens symboliques"},
                    UnseenCase{"NameTooLong", ENAMETOOLONG, Problem::UnreadableSource, "Nom de fichier trop long"},
                    UnseenCase{"DiskFault", EIO, Problem::UnreadableSource, "Erreur d'entrée-sortie"}),
    test::caseName);

// In a child that holds no privileges, for whom a folder's permissions count.
TEST_F(PlanTest, SourceInAFolderTheUserCannotSearchIsUnreadable)
{
    m_tree.write("locked/a.lst");
    test::handToNobody(m_tree.root());
    // Read without search permission lets the folder be listed but not entered, so looking at
    // a.lst fails with EACCES although the file is there.
    std::filesystem::permissions(m_tree.path("locked"), std::filesystem::perms::owner_read);

    // The child hands back text for the parent to compare, since a failed expectation inside
    // another process would not count in this one.
    const std::string report = test::reportFromChild(
        [&] {
            const Plan made = plan({"locked/a.lst"}, Request());
            const std::optional<Issue> &problem = made.jobs.front().problem;
            return problem ? problemName(problem->problem) + ": " + problem->reason : std::string("no problem");
        },
        test::Privileges::Dropped);
    // Given back before the check, so that the folder can be entered again whatever the report
    // says.
    std::filesystem::permissions(m_tree.path("locked"), std::filesystem::perms::owner_all);

    EXPECT_EQ(report, "UnreadableSource: Permission refusée");
}

// Two missing sources would write one destination, but neither runs.
TEST_F(PlanTest, JobsThatFailAnywayAreNotCheckedForConflicts)
{
    // Neither file is made. Had they existed, both results would be out/a_lst.lst and the plan
    // would be refused, as in the first row of kRefusals.
    const Plan made = plan({"x/a.lst", "y/a.lst"}, kIntoOut);
    EXPECT_EQ(made.refusal, std::nullopt);
    EXPECT_EQ(made.jobs[0].problem->problem, Problem::MissingSource);
}

} // namespace
} // namespace kova::jobs
