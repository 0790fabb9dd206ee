/*
 * Checks the job behind a window that filters one or several files: reading a field of quoted
 * names, planning the destinations, and running the job in three steps. begin() checks the plan
 * and may refuse it, run() does the filtering and may be on another thread, and end() takes
 * whatever run() threw and gives the outcome or throws. The fixture's tests compare three things
 * after these steps: the files in out/, the summed summary and the status messages in their order.
 * cancel() may come before the first step or from another thread during run().
 */
#include "filter/filesjob.h"

#include "filter/jobsummary.h"
#include "platform/filesystem.h"

#include "support/casename.h"
#include "support/expectthrow.h"
#include "support/feedingpipe.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

namespace kova {
namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAre;
using Shown = std::vector<std::pair<std::string, int>>;

struct NamesCase
{
    const char *name;
    std::string field;
    // Empty when the field does not count as a list of several names, which is not an error: the
    // field is then left to be taken as it stands.
    std::vector<std::string> names;
};

// Shows the field itself rather than the case's name, as quotes and blanks are what a failure
// turns on.
void PrintTo(const NamesCase &c, std::ostream *out)
{
    *out << c.field;
}

class QuotedNames : public testing::TestWithParam<NamesCase>
{
};

TEST_P(QuotedNames, AreSeveralSourcesOnlyWhenEveryNameIsQuoted)
{
    const NamesCase &c = GetParam();
    EXPECT_EQ(quotedNames(c.field), c.names);
}

// A list needs at least two names, each one quoted, closed and not empty; one flaw anywhere gives
// no names at all, not the good ones. Blanks between and around the names are optional, while a
// blank inside the quotes belongs to the name, as in "b c.lst".
INSTANTIATE_TEST_SUITE_P(
    Fields, QuotedNames,
    testing::Values(NamesCase{"TwoNames", R"("a.lst" "b.lst")", {"a.lst", "b.lst"}},
                    NamesCase{"BlanksAround", R"(  "a.lst"   "b c.lst" )", {"a.lst", "b c.lst"}},
                    NamesCase{"NoBlankBetween", R"("a.lst""b.lst")", {"a.lst", "b.lst"}},
                    NamesCase{"PlainName", "a.lst", {}},
                    NamesCase{"OneQuotedName", R"("a.lst")", {}},
                    NamesCase{"UnquotedSecond", R"("a.lst" b.lst)", {}},
                    NamesCase{"UnclosedQuote", R"("a.lst" "b.lst)", {}},
                    NamesCase{"EmptyName", R"("a.lst" "")", {}}),
    test::caseName);

TEST(JoinedQuotedNames, ReadBackAsTheSameNames)
{
    // The byte E9 is not valid UTF-8 here and has to pass unchanged. In the literal, the blank
    // after it also ends the hex escape, which would swallow a following hex digit.
    const std::vector<std::string> names{"a.lst", "caf\xE9 b.lst", "c"};
    EXPECT_EQ(joinedQuotedNames(names), "\"a.lst\" \"caf\xE9 b.lst\" \"c\"");
    EXPECT_EQ(quotedNames(joinedQuotedNames(names)), names);
}

TEST(PlanFiles, NamesEachDestinationAsTheWindowDoes)
{
    // The values are the source folder, the names in it, the destination folder, whether names are
    // kept, and the extension. With asm, b.c.txt becomes b_c_txt.asm, the dot being added.
    const std::vector<BatchItem> items = planFiles({"/in", {"a.lst", "b.c.txt"}, "/out", false, "asm"});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].source, "/in/a.lst");
    EXPECT_EQ(items[0].destination, "/out/a_lst.asm");
    EXPECT_EQ(items[1].destination, "/out/b_c_txt.asm");
    EXPECT_FALSE(items[0].replacesSource);

    const std::vector<BatchItem> kept = planFiles({"/in", {"a.lst", "b.lst"}, "/in", true, ".lst"});
    EXPECT_EQ(kept[1].destination, "/in/b.lst");
    EXPECT_TRUE(kept[1].replacesSource) << "keeping the name in the source folder replaces the source, as for one file";
}

// Keeps each message with its display time, in the order shown. The list has no lock; the tests
// read it once begin() or end() has finished.
class RecordingStatus : public StatusSink
{
public:
    void ShowStatus(const std::string &message, int milliseconds) override
    {
        shown.emplace_back(message, milliseconds);
    }
    Shown shown;
};

// Sources in in/, results in out/.
class FilesJobTest : public testing::Test
{
protected:
    // a.lst has two lines, one of them cut, and b.lst has one line, which is cut; the sums in the
    // summaries below come from these. out/ is not created, so a test can tell whether a job has
    // touched it.
    FilesJobTest()
    {
        std::filesystem::create_directories(m_folder.path("in"));
        write("in/a.lst", "0010 \\ROUT: a\r\nplain\r\n");
        write("in/b.lst", "x \\ROUT: b\r\n");
    }

    void write(const std::string &name, const std::string &content) const
    {
        platform::writeWholeFileAtomically(m_folder.path(name), content);
    }
    std::string read(const std::string &name) const { return platform::readWholeFile(m_folder.path(name)); }
    bool exists(const std::string &name) const { return std::filesystem::exists(m_folder.path(name)); }

    // The job reports to the fixture's m_status, so it must not outlive the test. The only keyword
    // is \ROUT:, names are not kept, and a.lst therefore goes to out/a_lst.lst.
    FilesJob job(std::vector<std::string> names)
    {
        return FilesJob({m_folder.path("in"), std::move(names), m_folder.path("out"), false, ".lst"},
                        TextList{"\\ROUT:"}, m_status);
    }

    // The three steps on one thread, as a window runs them on two.
    static JobOutcome runSteps(FilesJob &job)
    {
        // A job that does not begin is over: neither run() nor end() may follow.
        if (!job.begin())
            return JobOutcome::Refused;
        std::exception_ptr failure;
        try {
            job.run();
        } catch (...) {
            failure = std::current_exception();
        }
        // What run() threw is handed over, not rethrown here, so an exception that leaves this
        // helper comes from begin() or end().
        return job.end(failure);
    }

    test::TempFolder m_folder;
    RecordingStatus m_status;
};

TEST_F(FilesJobTest, FiltersEverySourceIntoTheDestinationFolderAndAddsUpTheSummary)
{
    FilesJob both = job({"a.lst", "b.lst"});

    EXPECT_EQ(runSteps(both), JobOutcome::Done);

    EXPECT_EQ(read("out/a_lst.lst"), "\\ROUT: a\r\nplain\r\n");
    EXPECT_EQ(read("out/b_lst.lst"), "\\ROUT: b\r\n");
    EXPECT_EQ(both.percent(), 100);
    ASSERT_TRUE(both.summary());
    // 2 lines from a.lst and 1 from b.lst, with one cut in each.
    EXPECT_EQ(summaryText(*both.summary()), "3 lignes, 2 coupées");
    EXPECT_EQ(m_status.shown, (Shown{{"Début du traitement", 500}, {"Fin du traitement", 1000}}));
}

TEST_F(FilesJobTest, AFailedFileIsReportedByNameAndTheOthersGoOn)
{
    FilesJob withMissing = job({"a.lst", "gone.lst", "b.lst"});

    // The missing file stands between two good ones. Its failure surfaces at the end, after b.lst
    // has been filtered, and the message has to contain its full path.
    EXPECT_THROW_MSG(runSteps(withMissing), EFilesFailed, HasSubstr(m_folder.path("in/gone.lst")));

    EXPECT_EQ(read("out/b_lst.lst"), "\\ROUT: b\r\n");
    ASSERT_TRUE(withMissing.summary()) << "the files done are told";
    // The failed file adds nothing to the sums, so they equal those of the two good files alone.
    EXPECT_EQ(summaryText(*withMissing.summary()), "3 lignes, 2 coupées");
    EXPECT_EQ(m_status.shown.back(), (std::pair<std::string, int>{"Fin du traitement", 1000}));
}

TEST_F(FilesJobTest, TwoSourcesForOneDestinationAreRefusedBeforeAnythingIsWritten)
{
    write("in/a_lst", "other\r\n"); // named a_lst.lst as a.lst is
    FilesJob clash = job({"a.lst", "a_lst"});

    // The clash is found while the plan is checked, ahead of the first status message and before
    // out/ is created.
    EXPECT_THROW_MSG(clash.begin(), EBatchRefused, HasSubstr("Deux sources pour une destination"));

    EXPECT_FALSE(exists("out"));
    EXPECT_TRUE(m_status.shown.empty());
}

TEST_F(FilesJobTest, CancelledBeforeItsFirstFileWritesNothing)
{
    FilesJob cancelled = job({"a.lst", "b.lst"});
    // The request is made before the job begins and has to hold through begin(): the start is
    // still announced, but no file is filtered and there is no summary.
    cancelled.cancel();

    EXPECT_EQ(runSteps(cancelled), JobOutcome::Refused);

    EXPECT_FALSE(exists("out/a_lst.lst"));
    EXPECT_FALSE(cancelled.summary());
    EXPECT_EQ(m_status.shown, (Shown{{"Début du traitement", 500},
                                     {"Traitement annulé", 1000},
                                     {"0 fichier traité sur 2, les autres inchangés", 1000}}));
}

// The second source never ends until the test stops it: the cancel comes
// while it is in progress, after the first is done.
TEST_F(FilesJobTest, CancelledDuringAFileKeepsTheFilesDoneAndLeavesTheRestAsTheyWere)
{
    std::filesystem::create_directories(m_folder.path("out"));
    // An earlier result under the name the second source will get. If output went straight into
    // its destination, the cancelled pass would leave this file cut short or mixed.
    write("out/endless_lst.lst", "old\r\n");
    test::FeedingPipe pipe(m_folder.path("in/endless.lst"));
    FilesJob cancelled = job({"a.lst", "endless.lst", "b.lst"});
    ASSERT_TRUE(cancelled.begin());
    // Written by the pass thread and read here only after join(), which orders the two accesses,
    // so no lock is needed.
    std::exception_ptr failure;
    std::thread pass([&] {
        try {
            cancelled.run();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Sources are taken in order, so the first output appearing means that a.lst is done and the
    // job is moving on to the pipe.
    while (!exists("out/a_lst.lst"))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cancelled.cancel();
    pass.join();

    EXPECT_EQ(cancelled.end(failure), JobOutcome::Refused);

    EXPECT_EQ(read("out/a_lst.lst"), "\\ROUT: a\r\nplain\r\n");
    EXPECT_EQ(read("out/endless_lst.lst"), "old\r\n");
    EXPECT_FALSE(exists("out/b_lst.lst"));
    std::vector<std::string> written;
    // Lists whatever is in the folder, so a partly written file under a temporary name would be
    // found too.
    for (const auto &entry : std::filesystem::directory_iterator(m_folder.path("out")))
        written.push_back(entry.path().filename().string());
    EXPECT_THAT(written, UnorderedElementsAre("a_lst.lst", "endless_lst.lst")) << "no temporary file";
    ASSERT_TRUE(cancelled.summary());
    // Only a.lst counts here. Lines already read from the pipe belong to a file that was not
    // finished and are left out.
    EXPECT_EQ(summaryText(*cancelled.summary()), "2 lignes, 1 coupée");
    EXPECT_EQ(m_status.shown.back(),
              (std::pair<std::string, int>{"1 fichier traité sur 3, les autres inchangés", 1000}));
}

} // namespace
} // namespace kova
