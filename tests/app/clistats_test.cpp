// The summary's JSON strings stay valid JSON whatever bytes a path holds; the
// summary shows each outcome of a run (done, failed, skipped, stopped) and
// counts them apart in its total; the progress line shows only on a long job
// and is wiped at its end.
#include "app/cli/clistats.h"
#include "app/cli/progressline.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <sstream>

namespace kova::cli {
namespace {

using test::PrintTo;

struct JsonCase
{
    const char *name;
    std::string text;
    // The whole string token jsonString must return, surrounding quotes included.
    std::string json;
};

// Valid UTF-8 passes through unchanged, while quotes, backslashes, control bytes and each byte of
// a malformed sequence are escaped: ED A0 80 becomes three escapes, not one. Texts holding a NUL
// need an explicit length, since a plain literal would stop there. The Latin-1 literal is split
// after \xE9 because the b of "but" is a hex digit and would join the escape.
const JsonCase kJsonStrings[] = {
    {"Plain", "a.lst", "\"a.lst\""},
    {"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"ControlBytes", std::string("t\tn\n\x01", 5), "\"t\\u0009n\\u000a\\u0001\""},
    {"NulByte", std::string("a\0b", 3), "\"a\\u0000b\""},
    {"Utf8Kept", "Début « é »", "\"Début « é »\""},
    {"FourByteUtf8Kept", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
    {"Latin1ByteEscaped",
     "d\xE9"
     "but",
     "\"d\\u00e9but\""},
    {"CutSequenceEscaped", "\xC3", "\"\\u00c3\""},
    {"OverlongLeadEscaped", "\xC0\xAF", "\"\\u00c0\\u00af\""},
    {"SurrogateEscaped", "\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""},
    {"OverlongThreeBytesEscaped", "\xE0\x80\xAF", "\"\\u00e0\\u0080\\u00af\""},
};

class JsonStrings : public testing::TestWithParam<JsonCase>
{
};

TEST_P(JsonStrings, AreValidJson)
{
    EXPECT_EQ(jsonString(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonStrings, testing::ValuesIn(kJsonStrings), test::caseName);

// One job of each outcome, in the order a run hands them back.
class RunStats : public testing::Test
{
protected:
    // Fills the plan and the outcomes in parallel: outcome i belongs to job i, so both lists must
    // keep the same length and order.
    RunStats()
    {
        for (const char *source : {"a.lst", "gone.lst", "tree/x.bin", "b.lst"}) {
            jobs::Job job;
            job.source = source;
            job.destination = job.source + ".out";
            m_plan.jobs.push_back(job);
        }
        // Only the first job carries counts, so the totals expected below equal those of a.lst.
        // Its 2 cut lines are split 1 and 1 over the two entries of m_keywords.
        m_summary.outcomes = {done(3, 2, {1, 1}), ended(jobs::JobState::Failed, jobs::Problem::MissingSource, "gone.lst"),
                              ended(jobs::JobState::Skipped, jobs::Problem::BinaryFile, "tree/x.bin"),
                              ended(jobs::JobState::Stopped)};
    }

    // A finished job whose byte counts are fixed at 86 read and 45 written, the numbers the
    // expected summaries repeat. byKeyword follows the order of the keyword list given to the
    // writer.
    static jobs::JobOutcome done(std::size_t lines, std::size_t cut, std::vector<std::size_t> byKeyword)
    {
        jobs::JobOutcome outcome;
        outcome.state = jobs::JobState::Done;
        outcome.result = {lines, 86, 45, {cut, std::move(byKeyword)}, 0};
        return outcome;
    }

    // A job that did not finish. The issue is attached only when a path is given, so the stopped
    // job, built from its state alone, has none and the default problem is never stored.
    static jobs::JobOutcome ended(jobs::JobState state, jobs::Problem problem = {}, const std::string &path = {})
    {
        jobs::JobOutcome outcome;
        outcome.state = state;
        if (!path.empty())
            outcome.issue = jobs::Issue{problem, path, {}, {}, {}};
        return outcome;
    }

    const TextList m_keywords{"\\TITRE;", "\\ROUT:"};
    jobs::Plan m_plan;
    jobs::RunSummary m_summary;
};

TEST_F(RunStats, InWordsCountEachOutcomeApart)
{
    std::ostringstream out;
    writeTextStats(out, m_plan, m_summary, m_keywords);
    // The total counts all 4 files whatever their outcome, but sums lines and bytes from the
    // finished one alone. Plurals follow each number: 2 coupées, but 1 coupée.
    EXPECT_EQ(out.str(), "a.lst : 3 lignes, 2 coupées, 86 octets lus, 45 écrits\n"
                         "gone.lst : en échec\n"
                         "tree/x.bin : ignoré\n"
                         "b.lst : arrêté, inchangé\n"
                         "Total : 4 fichiers, 3 lignes, 2 coupées, 86 octets lus, 45 écrits, 1 en échec, 1 ignoré, "
                         "1 arrêté\n"
                         "  \\TITRE; : 1 coupée\n"
                         "  \\ROUT: : 1 coupée\n");
}

TEST_F(RunStats, InJsonCountEachOutcomeApart)
{
    std::ostringstream out;
    writeJsonStats(out, m_plan, m_summary, m_keywords);
    // Shared by the entry of a.lst and the total, as no other job has counts. Four backslashes in
    // the source are two in the JSON, which stand for the single one in the keyword.
    const std::string counts = "\"lines\":3,\"cut\":2,\"bytesRead\":86,\"bytesWritten\":45,\"cutByKeyword\":["
                               "{\"keyword\":\"\\\\TITRE;\",\"lines\":1},{\"keyword\":\"\\\\ROUT:\",\"lines\":1}]";
    EXPECT_EQ(out.str(), "{\"version\":1,\"files\":["
                         "{\"source\":\"a.lst\",\"destination\":\"a.lst.out\"," + counts + "},"
                         "{\"source\":\"gone.lst\",\"destination\":\"gone.lst.out\","
                         "\"error\":\"Fichier source inexistant : « gone.lst »\",\"code\":\"missing\"},"
                         "{\"source\":\"tree/x.bin\",\"destination\":\"tree/x.bin.out\","
                         "\"skipped\":\"Fichier binaire, ignoré : « tree/x.bin »\",\"code\":\"binary\"},"
                         "{\"source\":\"b.lst\",\"destination\":\"b.lst.out\",\"stopped\":true}],"
                         "\"total\":{\"files\":4,\"failed\":1,\"skipped\":1,\"stopped\":1," + counts + "}}\n");
}

// A preview's counts: no destination and no bytes written, and every
// keyword told, cut, found at a line's start only, or never found.
class PreviewStats : public RunStats
{
protected:
    // The base constructor has already filled four jobs, so the plan is cut to two and the
    // outcomes replaced to match. done() still sets 45 bytes written, which lets the tests show
    // that a preview leaves that number out.
    PreviewStats()
    {
        m_plan.jobs.resize(2);
        m_plan.jobs[0].source = "a.lst";
        m_plan.jobs[1].source = "gone.lst";
        m_summary.outcomes = {done(3, 1, {1, 0, 0}),
                              ended(jobs::JobState::Failed, jobs::Problem::MissingSource, "gone.lst")};
    }

    const TextList m_previewKeywords{"\\TITRE;", "\\ROUT:", "\\B;"};
    // One find count for each entry of m_previewKeywords, in order. Read with the cuts {1, 0, 0},
    // it gives the three wordings: cut once, found twice but never cut, and never found.
    const KeywordFinds m_finds{1, 2, 0};
};

TEST_F(PreviewStats, InWordsTellEveryKeyword)
{
    std::ostringstream out;
    writeTextStats(out, m_plan, m_summary, m_previewKeywords, CountsOf::Preview, &m_finds);
    EXPECT_EQ(out.str(), "a.lst : 3 lignes, 1 coupée, 86 octets lus\n"
                         "gone.lst : en échec\n"
                         "Total : 2 fichiers, 3 lignes, 1 coupée, 86 octets lus, 1 en échec\n"
                         "  \\TITRE; : 1 coupée\n"
                         "  \\ROUT: : 0 coupée, 2 en début de ligne\n"
                         "  \\B; : jamais retenu\n");
}

TEST_F(PreviewStats, WithNoFileReadInWordsTellNoKeyword)
{
    // Replaces the only finished job, so no file was read. m_finds still holds non-zero counts,
    // yet no keyword row may appear: calling a keyword never found would mean nothing here.
    m_summary.outcomes[0] = ended(jobs::JobState::Skipped, jobs::Problem::BinaryFile, "a.lst");
    std::ostringstream out;
    writeTextStats(out, m_plan, m_summary, m_previewKeywords, CountsOf::Preview, &m_finds);
    EXPECT_EQ(out.str(), "a.lst : ignoré\n"
                         "gone.lst : en échec\n"
                         "Total : 2 fichiers, 0 ligne, 0 coupée, 0 octet lu, 1 en échec, 1 ignoré\n");
}

TEST_F(PreviewStats, InJsonTellEveryKeyword)
{
    std::ostringstream out;
    writeJsonStats(out, m_plan, m_summary, m_previewKeywords, CountsOf::Preview, &m_finds);
    // cutByKeyword names just the keyword that cut a line. The keywords array, added to the total
    // alone, lists all three with their cut and found counts, zeros included.
    const std::string counts = "\"lines\":3,\"cut\":1,\"bytesRead\":86,\"cutByKeyword\":["
                               "{\"keyword\":\"\\\\TITRE;\",\"lines\":1}]";
    EXPECT_EQ(out.str(), "{\"version\":1,\"preview\":true,\"files\":["
                         "{\"source\":\"a.lst\"," + counts + "},"
                         "{\"source\":\"gone.lst\",\"error\":\"Fichier source inexistant : « gone.lst »\","
                         "\"code\":\"missing\"}],"
                         "\"total\":{\"files\":2,\"failed\":1,\"skipped\":0,\"stopped\":0," + counts +
                         ",\"keywords\":[{\"keyword\":\"\\\\TITRE;\",\"cut\":1,\"found\":1},"
                         "{\"keyword\":\"\\\\ROUT:\",\"cut\":0,\"found\":2},"
                         "{\"keyword\":\"\\\\B;\",\"cut\":0,\"found\":0}]}}\n");
}

// Time moves only when a test changes ticks, so the delay and the interval can be checked to the
// exact tick without waiting.
class SteppedClock : public platform::Clock
{
public:
    std::uint32_t tickCount() const override { return ticks; }
    void sleep(int) const override {}
    // 256 ticks before the 32-bit count returns to 0. Elapsed time must therefore be an unsigned
    // difference: from 0xFFFFFF00 to 0x00000100 is 512 ticks, though the later value is the
    // smaller.
    std::uint32_t ticks = 0xFFFFFF00; // about to wrap
};

// Sends what is written to a stream into another while it lives.
class StreamCapture
{
public:
    StreamCapture(std::ostream &stream, std::ostream &into)
        : m_stream(stream)
        , m_previous(stream.rdbuf(into.rdbuf()))
    {
    }
    ~StreamCapture() { m_stream.rdbuf(m_previous); }
    // A copy would put the old buffer back when it dies, ending the capture while the original
    // still lives.
    StreamCapture(const StreamCapture &) = delete;
    StreamCapture &operator=(const StreamCapture &) = delete;

private:
    std::ostream &m_stream;
    std::streambuf *m_previous;
};

TEST(ProgressLineTest, ShowsOnlyOnceTheJobLastsThenAtIntervalsAndWipesItself)
{
    std::ostringstream terminal;
    SteppedClock clock;
    {
        // The inner block ends the progress line's life before the last check, because its
        // destructor does the wiping.
        ProgressLine progress(&terminal, 2000, clock);
        clock.ticks += ProgressLine::kDelay - 1;
        progress.update(10, 1 << 20);
        EXPECT_EQ(terminal.str(), "") << "a short job shows nothing";
        // Elapsed time is now exactly kDelay, the first tick at which the line may show.
        clock.ticks += 1;
        progress.update(1500, std::uint64_t{3} << 20);
        EXPECT_EQ(terminal.str(), "\r1 500 / 2 000 fichiers, 3 Mo lus");
        clock.ticks += ProgressLine::kInterval - 1;
        progress.update(1600, std::uint64_t{4} << 20);
        EXPECT_EQ(terminal.str(), "\r1 500 / 2 000 fichiers, 3 Mo lus") << "no update within the interval";
        clock.ticks += 1;
        // A smaller count than before, passed only to get a shorter text: 28 characters over 32,
        // so four blanks must cover the rest.
        progress.update(2, 0);
        EXPECT_EQ(terminal.str(), "\r1 500 / 2 000 fichiers, 3 Mo lus\r2 / 2 000 fichiers, 0 Mo lus    ")
            << "blanks over the longer line";
    }
    // The wipe returns to the line's start, writes 32 blanks, the width of the longest text shown,
    // then returns again so the cursor ends at the first column.
    EXPECT_EQ(terminal.str(),
              "\r1 500 / 2 000 fichiers, 3 Mo lus\r2 / 2 000 fichiers, 0 Mo lus    \r" + std::string(32, ' ') + "\r");
}

TEST(ProgressLineTest, AShortJobLeavesTheTerminalAsItWas)
{
    std::ostringstream terminal;
    SteppedClock clock;
    {
        ProgressLine progress(&terminal, 3, clock);
        // The clock never moves, so nothing is drawn even though the job is complete, and the
        // destructor must not write a wipe for a line that was never shown.
        progress.update(3, 100);
    }
    EXPECT_EQ(terminal.str(), "");
}

// Without a terminal a long job shows nothing, nowhere: not on the standard
// streams either, where a progress line would mix with the summary or the
// errors a script reads.
TEST(ProgressLineTest, WithoutATerminalNothingShows)
{
    std::ostringstream standardStreams;
    // The elements are built in place, as captures cannot be copied. Declared after
    // standardStreams, they are destroyed first and give the three streams their buffers back
    // while it still exists.
    const StreamCapture captures[] = {{std::cout, standardStreams}, {std::cerr, standardStreams},
                                      {std::clog, standardStreams}};
    SteppedClock clock;
    {
        ProgressLine progress(nullptr, 3, clock);
        for (std::size_t done = 0; done <= 3; ++done) {
            // Steps a full kDelay before each update, so the time elapsed can never be the reason
            // for the silence.
            clock.ticks += ProgressLine::kDelay;
            progress.update(done, std::uint64_t{done} << 20);
        }
    }
    EXPECT_EQ(standardStreams.str(), "");
}

} // namespace
} // namespace kova::cli
