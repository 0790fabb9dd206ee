/*
 * Checks how file and folder arguments turn into filtered files: listSources expands them,
 * planBatch gives each source a destination and perhaps a backup, checkPlan refuses plans in which
 * files would collide, and runBatch filters the items on a given number of threads. The tests that
 * need files share one fixture, which works in a temporary folder on the real file system; the
 * pattern and naming rules run from two tables of cases. A file that fails must not stop the
 * others, so its message is expected in the FileOutcome at the index of its source. The expected
 * messages are French text, compared in full or in part, so a change of wording shows up here.
 */
#include "filter/batch.h"

#include "filter/joblaunch.h"
#include "filter/keywordlist.h"
#include "platform/filesystem.h"

#include "support/casename.h"
#include "support/childprocess.h"
#include "support/expectthrow.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kova {
namespace {

using platform::readWholeFile;
using platform::writeWholeFileAtomically;
using testing::HasSubstr;
using Names = std::vector<std::string>;

// 52 bytes in two lines that end in a bare LF, with a keyword in the middle of the first line
// only.
const std::string kListing = "0000 3E 00  LD A,0  ; \\TITRE; Essai\n0002 C9     RET\n";
// What a pass with defaultKeywords() makes of kListing: the first line starts at its keyword, the
// second has none and stays whole, and each LF becomes CR LF. Its result therefore counts 2 lines,
// 1 of them cut.
const std::string kFiltered = "\\TITRE; Essai\r\n0002 C9     RET\r\n";

struct PatternCase
{
    // Unique within the table and made of letters only, as gtest restricts the names of
    // parameterised cases.
    const char *name;
    std::string patterns;
    std::string fileName;
    bool matches;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatternCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const PatternCase &c, std::ostream *out)
{
    *out << c.name;
}

// The whole name has to fit one of the patterns between semicolons, so *.LST refuses both
// prog.lst.bak and a.lst_x. Case is ignored and blanks around a pattern are dropped; a filter with
// no pattern left, such as ;; alone, lets the name through. For *a*b against xaxxab, the first
// star takes x, and the second has to stretch over xxa before the final b fits.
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

class BatchTest : public testing::Test
{
protected:
    std::string path(const std::string &relative) const { return m_folder.path(relative); }

    // Creates the folders above the file first, so a test can name a nested path straight away. A
    // file already there is replaced.
    void write(const std::string &relative, const std::string &content = kListing) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        writeWholeFileAtomically(path(relative), content);
    }

    // Plans the files as if each had been named by itself: the relative folder stays empty, so
    // under an output folder files from different folders land side by side.
    std::vector<BatchItem> plan(const Names &relativeSources, const DestinationRule &rule) const
    {
        std::vector<BatchSource> sources;
        for (const std::string &relative : relativeSources)
            sources.push_back({path(relative), {}});
        return planBatch(sources, rule);
    }

    test::TempFolder m_folder;
};

TEST_F(BatchTest, WalksFoldersForMatchingFilesSortedWithTheirRelativeFolders)
{
    write("tree/b.lst");
    write("tree/a.TXT");
    write("tree/skip.bin");
    write("tree/sub/deep/c.asm");
    write("tree/sub/d.lst");
    std::filesystem::create_directory(path("tree/empty"));
    // The link leads to a folder that the walk visits anyway. If the walk followed it, d.lst and
    // c.asm would be listed a second time under tree/looped.
    std::filesystem::create_directory_symlink(path("tree/sub"), path("tree/looped"));
    write("single.bin");

    // single.bin fits none of the patterns and is still expected: the filter applies to what a
    // walk finds, not to a file named outright.
    const std::vector<BatchSource> sources =
        listSources({path("tree"), path("single.bin")}, true, NamePatterns("*.LST;*.TXT;*.ASM"));

    Names paths;
    Names folders;
    for (const BatchSource &source : sources) {
        // Drops the temporary root and the slash after it, which leaves tree/a.TXT and the like.
        paths.push_back(source.path.substr(m_folder.root().size() + 1));
        folders.push_back(source.relativeFolder);
    }
    // Sorting happens within the walked folder. The arguments keep their own order, so single.bin
    // comes after everything from tree although it would sort before it.
    EXPECT_EQ(paths, (Names{"tree/a.TXT", "tree/b.lst", "tree/sub/d.lst", "tree/sub/deep/c.asm", "single.bin"}));
    EXPECT_EQ(folders, (Names{"", "", "sub", "sub/deep", ""}));
}

TEST_F(BatchTest, WithoutRecursionAFolderStaysASourceForItsPassToRefuse)
{
    // With recursion off, listSources neither expands the folder nor throws. The folder travels
    // through the plan like a file, and the refusal appears only as the error of its outcome in
    // runBatch.
    std::filesystem::create_directory(path("tree"));
    const std::vector<BatchSource> sources = listSources({path("tree")}, false, NamePatterns(""));
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].path, path("tree"));
    const std::vector<FileOutcome> outcomes = runBatch(planBatch(sources, {}), defaultKeywords(), 1);
    EXPECT_EQ(outcomes[0].error, "Fichier source inexistant : « " + path("tree") + " »");
}

// In a child that holds no privileges, for whom a folder's permissions count.
TEST_F(BatchTest, AnUnreadableFolderIsNamed)
{
    write("tree/locked/a.lst");
    test::handToNobody(m_folder.root());
    std::filesystem::permissions(path("tree/locked"), std::filesystem::perms::none);
    // The child reports either the returned string or the exception's text. A walk that silently
    // passed over the locked folder would report "listed" and fail the test.
    test::ChildProcess child(
        [&] {
            listSources({path("tree")}, true, NamePatterns("*.lst"));
            return std::string("listed");
        },
        test::Privileges::Dropped);
    EXPECT_THAT(child.nextReport(),
                testing::StartsWith("exception: Impossible d'ouvrir le fichier « " + path("tree/locked") + " » : "));
    EXPECT_EQ(child.end(), "exit 0");
    // While the folder has no permissions, an unprivileged owner can neither list nor empty it, so
    // access is given back before the test ends.
    std::filesystem::permissions(path("tree/locked"), std::filesystem::perms::owner_all);
}

// This helper and the three after it start from a default DestinationRule and set just what a case
// is about; the other fields keep their defaults.
DestinationRule withExtension(std::string extension)
{
    DestinationRule rule;
    rule.extension = std::move(extension);
    return rule;
}

DestinationRule intoFolder(std::string folder)
{
    DestinationRule rule;
    rule.outputFolder = std::move(folder);
    return rule;
}

// Without a folder the destination is the source's own path, so the source gets replaced. With
// one, the name stays and the folder changes.
DestinationRule keptNames(std::string folder = {})
{
    DestinationRule rule = intoFolder(std::move(folder));
    rule.keepName = true;
    return rule;
}

DestinationRule inPlace(std::string backupSuffix = {})
{
    DestinationRule rule;
    rule.inPlace = true;
    rule.backupSuffix = std::move(backupSuffix);
    return rule;
}

struct PlanCase
{
    const char *name;
    DestinationRule rule;
    BatchSource source;
    // Filled in the order source, destination, backup, replacesSource; an empty backup means that
    // none is kept.
    BatchItem expected;
};

void PrintTo(const PlanCase &c, std::ostream *out)
{
    *out << c.name;
}

// Unless the name is kept, the dots of the source name become underscores and the extension is
// added: a.b.lst gives a_b_lst.lst. An extension given as txt gets its dot. The relative folder of
// a walked source is rebuilt under the output folder, so x/y with out gives out/x/y/a_lst.lst. A
// backup suffix is added to the full name, hence a.lst.bak.
const PlanCase kPlans[] = {
    {"BesideTheSource", {}, {"in/a.b.lst", ""}, {"in/a.b.lst", "in/a_b_lst.lst", "", false}},
    {"NoFolder", {}, {"a.lst", ""}, {"a.lst", "a_lst.lst", "", false}},
    {"ExtensionNormalised", withExtension("txt"), {"in/a.lst", ""}, {"in/a.lst", "in/a_lst.txt", "", false}},
    {"KeptNameReplaces", keptNames(), {"in/a.lst", ""}, {"in/a.lst", "in/a.lst", "", true}},
    {"OutputFolder", intoFolder("out"), {"in/a.lst", ""}, {"in/a.lst", "out/a_lst.lst", "", false}},
    {"OutputFolderKeepsTheWalk",
     intoFolder("out"),
     {"in/x/y/a.lst", "x/y"},
     {"in/x/y/a.lst", "out/x/y/a_lst.lst", "", false}},
    {"InPlace", inPlace(), {"in/a.lst", ""}, {"in/a.lst", "in/a.lst", "", true}},
    {"InPlaceWithBackup", inPlace(".bak"), {"in/a.lst", ""}, {"in/a.lst", "in/a.lst", "in/a.lst.bak", true}},
};

class Plans : public testing::TestWithParam<PlanCase>
{
};

TEST_P(Plans, NameEachDestination)
{
    const std::vector<BatchItem> items = planBatch({GetParam().source}, GetParam().rule);
    // Stops here if the plan is empty, because the checks below read items[0].
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].source, GetParam().expected.source);
    EXPECT_EQ(items[0].destination, GetParam().expected.destination);
    EXPECT_EQ(items[0].backup, GetParam().expected.backup);
    EXPECT_EQ(items[0].replacesSource, GetParam().expected.replacesSource);
}

INSTANTIATE_TEST_SUITE_P(Cases, Plans, testing::ValuesIn(kPlans), test::caseName);

TEST_F(BatchTest, TwoSourcesForOneDestinationAreRefused)
{
    write("x/a.lst");
    write("y/a.lst");
    EXPECT_THROW_MSG(checkPlan(plan({"x/a.lst", "y/a.lst"}, intoFolder(path("out")))), EBatchRefused,
                     "Deux sources pour une destination : « " + path("x/a.lst") + " » et « " + path("y/a.lst") +
                         " » écriraient « " + path("out/a_lst.lst") + " »");
}

// In place, two spellings of one file would have it filtered twice, possibly by two threads at
// once. Neither the path with x/.. nor the hard link equals a.lst as text, so comparing the
// strings would miss both.
TEST_F(BatchTest, OneFileUnderTwoSpellingsIsRefusedInPlace)
{
    write("a.lst");
    std::filesystem::create_directory(path("x"));
    std::filesystem::create_hard_link(path("a.lst"), path("x/hard.lst"));
    EXPECT_THROW(checkPlan(plan({"a.lst", "x/../a.lst"}, inPlace())), EBatchRefused);
    EXPECT_THROW(checkPlan(plan({"a.lst", "x/hard.lst"}, inPlace())), EBatchRefused);
    EXPECT_NO_THROW(checkPlan(plan({"a.lst"}, inPlace())));
}

TEST_F(BatchTest, ABackupOverAnotherSourceIsRefused)
{
    // With the suffix .lst the backup of a.lst is a.lst.lst, which is the second source and also
    // that source's destination in place.
    write("a.lst");
    write("a.lst.lst");
    EXPECT_THROW_MSG(checkPlan(plan({"a.lst", "a.lst.lst"}, inPlace(".lst"))), EBatchRefused,
                     HasSubstr("écriraient « " + path("a.lst.lst") + " »"));
}

// A second run over a folder would read what the first one writes.
TEST_F(BatchTest, ADestinationThatIsAnotherSourceIsRefused)
{
    // Under the default rule a.lst is written to a_lst.lst, the very file that the plan also reads
    // as its second source.
    write("a.lst");
    write("a_lst.lst");
    EXPECT_THROW_MSG(checkPlan(plan({"a.lst", "a_lst.lst"}, {})), EBatchRefused,
                     HasSubstr("est aussi la source « " + path("a_lst.lst") + " »"));
}

TEST_F(BatchTest, ADestinationLinkedToItsOwnSourceIsRefusedUnlessReplacingIsMeant)
{
    write("a.lst");
    std::filesystem::create_directory(path("out"));
    // out/a_lst.lst is the name planned for a.lst, and through the link it is a.lst itself. The
    // two paths differ as text, so the check has to follow links.
    std::filesystem::create_symlink(path("a.lst"), path("out/a_lst.lst"));
    EXPECT_THROW_MSG(checkPlan(plan({"a.lst"}, intoFolder(path("out")))), EBatchRefused,
                     "La destination est la source : « " + path("a.lst") + " »");
    std::filesystem::create_symlink(path("a.lst"), path("out/b.lst"));
    write("b.lst");
    EXPECT_NO_THROW(checkPlan(plan({"b.lst"}, keptNames(path("out"))))) << "a kept name replaces";
}

TEST_F(BatchTest, AFailingFileLeavesTheOthersFiltered)
{
    write("a.lst");
    write("c.lst");
    // The missing file stands in the middle, so c.lst shows that work goes on after a failure.
    // out/deep does not exist yet and has to be created by the run.
    const std::vector<BatchItem> items = plan({"a.lst", "missing.lst", "c.lst"}, intoFolder(path("out/deep")));
    const std::vector<FileOutcome> outcomes = runBatch(items, defaultKeywords(), 2);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].result);
    EXPECT_FALSE(outcomes[1].result);
    EXPECT_EQ(outcomes[1].error, "Fichier source inexistant : « " + path("missing.lst") + " »");
    EXPECT_EQ(readWholeFile(path("out/deep/c_lst.lst")), kFiltered);
    EXPECT_EQ(readWholeFile(path("out/deep/a_lst.lst")), kFiltered);
    EXPECT_EQ(outcomes[2].result->lines, 2u);
    EXPECT_EQ(outcomes[2].result->cut.lines, 1u);
}

TEST_F(BatchTest, AnUncreatableFolderFailsItsFileOnly)
{
    write("a.lst");
    // A regular file where the output path needs a folder, so blocker/out cannot be created,
    // whatever the user's rights.
    write("blocker");
    const std::vector<FileOutcome> outcomes =
        runBatch(plan({"a.lst"}, intoFolder(path("blocker/out"))), defaultKeywords(), 1);
    EXPECT_THAT(outcomes[0].error, HasSubstr("Impossible de créer le fichier « " + path("blocker/out") + " »"));
}

// Many small files on many threads: every output is the one a lone run gives.
TEST_F(BatchTest, AnyNumberOfThreadsGivesTheSameFiles)
{
    Names sources;
    for (int i = 0; i < 40; ++i) {
        const std::string name = std::to_string(i) + ".lst";
        // The sources grow by 97 bytes each, from 52 up to 3835. The run of x stands before the
        // keyword and is cut from the output, but it counts in bytesRead, which therefore differs
        // for each file and shows whether an outcome sits at the right index.
        write(name, std::string(static_cast<std::size_t>(i) * 97, 'x') + kListing);
        sources.push_back(name);
    }
    const std::vector<FileOutcome> alone = runBatch(plan(sources, intoFolder(path("one"))), defaultKeywords(), 1);
    const std::vector<FileOutcome> pooled = runBatch(plan(sources, intoFolder(path("four"))), defaultKeywords(), 4);
    for (const std::string &name : sources) {
        const std::string output = DestinationName(name, false, ".lst");
        EXPECT_EQ(readWholeFile(path("one/" + output)), readWholeFile(path("four/" + output))) << name;
    }
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(alone[i].result->bytesRead, pooled[i].result->bytesRead) << "outcomes stay in order";
}

TEST_F(BatchTest, ProgressCountsEveryFileAndByte)
{
    write("a.lst");
    write("b.lst");
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    // Each call overwrites both values, so the checks see the last report, which has to carry the
    // totals: 2 files and 104 bytes. The lambda takes no lock and relies on runBatch not to call
    // it from two threads at once.
    runBatch(plan({"a.lst", "b.lst"}, {}), defaultKeywords(), 2, [&](std::size_t done, std::uint64_t read) {
        files = done;
        bytes = read;
    });
    EXPECT_EQ(files, 2u);
    EXPECT_EQ(bytes, 2 * kListing.size());
}

TEST_F(BatchTest, InPlaceWithBackupKeepsTheOriginal)
{
    write("a.lst");
    // An older backup is in the way on purpose: it has to be replaced by the content from before
    // this run.
    write("a.lst.bak", "old backup");
    const std::vector<FileOutcome> outcomes = runBatch(plan({"a.lst"}, inPlace(".bak")), defaultKeywords(), 1);
    EXPECT_EQ(outcomes[0].error, "");
    EXPECT_EQ(readWholeFile(path("a.lst")), kFiltered);
    EXPECT_EQ(readWholeFile(path("a.lst.bak")), kListing);
    // Looks at the whole folder, so a temporary file left by the backup or the write would show.
    EXPECT_EQ(m_folder.entries(), (Names{"a.lst", "a.lst.bak"}));
}

// The link points at the file that is replaced; a backup of the link alone
// would show the new content.
TEST_F(BatchTest, BackupOfASymbolicLinkKeepsTheOldContent)
{
    write("real.lst");
    std::filesystem::create_symlink(path("real.lst"), path("link.lst"));
    keepBackup(path("link.lst"), path("link.lst.bak"));
    EXPECT_FALSE(std::filesystem::is_symlink(path("link.lst.bak")));
    // Writing through the link changes real.lst. A backup that still led there would now read
    // "new".
    writeWholeFileAtomically(path("link.lst"), "new");
    EXPECT_EQ(readWholeFile(path("link.lst.bak")), kListing);
}

TEST_F(BatchTest, AFailedBackupLeavesTheSourceUnfiltered)
{
    write("a.lst");
    std::filesystem::create_directory(path("a.lst.bak"));
    // Something inside keeps the folder from being replaced by a file. The backup fails before
    // filtering starts, and the source has to keep its content, since nothing else would hold it.
    write("a.lst.bak/inside");
    const std::vector<FileOutcome> outcomes = runBatch(plan({"a.lst"}, inPlace(".bak")), defaultKeywords(), 1);
    EXPECT_THAT(outcomes[0].error, HasSubstr("Impossible de créer le fichier « " + path("a.lst.bak") + " »"));
    EXPECT_EQ(readWholeFile(path("a.lst")), kListing);
    EXPECT_EQ(m_folder.entries(), (Names{"a.lst", "a.lst.bak"}));
}

TEST_F(BatchTest, CopiedBackupIsWholeAndAlone)
{
    write("a.lst");
    // Linking fails across file systems; /dev/shm is another one where it exists.
    if (!platform::folderExists("/dev/shm"))
        GTEST_SKIP() << "no second file system";
    // The process id keeps test processes running at the same time from using the same name in
    // this shared folder.
    const std::string name = "kova-batch-test-" + std::to_string(::getpid());
    const std::string backup = "/dev/shm/" + name + ".bak";
    ::chmod(path("a.lst").c_str(), 0640);
    keepBackup(path("a.lst"), backup);
    EXPECT_EQ(readWholeFile(backup), kListing);
    struct stat info {};
    ASSERT_EQ(::stat(backup.c_str(), &info), 0);
    // The mask drops the file type bits. A copy, unlike a link, is a new file and gets mode 0640
    // only if it is set on it.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The backup's own name starts with the prefix searched for below, so it has to go first.
    // Anything found after that is a leftover of the copying.
    std::filesystem::remove(backup);
    for (const auto &entry : std::filesystem::directory_iterator("/dev/shm"))
        EXPECT_THAT(entry.path().filename().native(), testing::Not(testing::StartsWith(name)));
}

} // namespace
} // namespace kova
