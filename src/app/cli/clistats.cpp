/*
 * Turns a plan and the outcomes of its jobs into the --stats report, as text lines or as one JSON
 * object. Both writers walk plan.jobs by index and read summary.outcomes at the same index, so the
 * summary must hold an outcome for each job. The JSON is written by hand: the helpers write
 * members without the enclosing braces, and some begin with a comma of their own, so a new member
 * must keep the commas balanced. Names, keywords and messages go through jsonString, which keeps
 * the document readable whatever their bytes.
 */
#include "app/cli/clistats.h"

#include "reports/issuecode.h"
#include "reports/issuetext.h"
#include "reports/outcomenotes.h"
#include "reports/statstext.h"
#include "reports/summarytext.h"
#include "text/utf8.h"

#include <QByteArray>

#include <cstdio>

namespace kova::cli {

namespace {

// A name or keyword as "name":"text", and, when its bytes are not UTF-8,
// the bytes themselves in "nameBase64", so that a script finds the very file
// (or keyword) again.
void writeJsonText(std::ostream &out, std::string_view name, std::string_view text)
{
    out << '"' << name << "\":" << jsonString(text);
    if (!isValidUtf8(text)) {
        // fromRawData wraps the bytes without copying them, which holds because the array is used
        // up while text is still alive.
        const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
        out << ",\"" << name << "Base64\":\"" << bytes.toBase64().toStdString() << '"';
    }
}

std::string unicodeEscape(unsigned code)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    return escape;
}

using jobs::JobState;

// totalsOf fills the members by position, so their order must match its braces. The three counts
// share a type: a swap would still compile.
struct Totals
{
    FilterResult result;
    std::size_t failed = 0;
    std::size_t skipped = 0;
    std::size_t stopped = 0;
};

Totals totalsOf(const jobs::RunSummary &summary)
{
    return {summary.total(), summary.count(JobState::Failed), summary.count(JobState::Skipped),
            summary.count(JobState::Stopped)};
}

void writeJsonKeyword(std::ostream &out, const TextList &keywords, std::size_t keyword)
{
    writeJsonText(out, "keyword", keywords.at(static_cast<int>(keyword)));
}

// Serves one file as well as the total, and writes no comma before or after its members. Without
// writes, bytesWritten is left out rather than given as 0.
void writeJsonCounts(std::ostream &out, const FilterResult &result, const TextList &keywords, bool writes)
{
    out << "\"lines\":" << result.lines << ",\"cut\":" << result.cut.lines << ",\"bytesRead\":" << result.bytesRead;
    if (writes)
        out << ",\"bytesWritten\":" << result.bytesWritten;
    out << ",\"cutByKeyword\":[";
    // The separator stays empty until a keyword has been written. With counts 0, 3, 2 the first is
    // passed over, and a test on k > 0 would put a comma before the first entry.
    const char *separator = "";
    for (std::size_t k = 0; k < result.cut.byKeyword.size(); ++k) {
        if (result.cut.byKeyword[k] == 0)
            continue;
        out << separator << '{';
        writeJsonKeyword(out, keywords, k);
        out << ",\"lines\":" << result.cut.byKeyword[k] << '}';
        separator = ",";
    }
    out << ']';
}

// A problem as its stable code and its French text.
void writeJsonIssue(std::ostream &out, std::string_view state, const jobs::Issue &issue)
{
    // state is the member's name, "error" or "skipped", so a script tells the cases apart by which
    // member is there.
    out << '"' << state << "\":" << jsonString(issueText(issue)) << ",\"code\":" << jsonString(issueCode(issue));
}

// What a file done carries beside its counts: each warning as a code a
// script can test and the message the user reads.
void writeJsonWarnings(std::ostream &out, const std::vector<OutcomeNote> &warnings)
{
    // Without warnings the member is absent, not an empty array. Its leading comma relies on
    // writeJsonCounts having written before it.
    if (warnings.empty())
        return;
    out << ",\"warnings\":[";
    for (std::size_t w = 0; w < warnings.size(); ++w)
        out << (w > 0 ? "," : "") << "{\"code\":" << jsonString(warnings[w].code)
            << ",\"message\":" << jsonString(warnings[w].text) << '}';
    out << ']';
}

// A total with no file done has no count by keyword.
std::size_t linesCutBy(const CutCounts &cut, std::size_t keyword)
{
    return keyword < cut.byKeyword.size() ? cut.byKeyword[keyword] : 0;
}

// The keywords that cut lines, with their counts.
void writeTextKeywordCuts(std::ostream &out, const CutCounts &cut, const TextList &keywords)
{
    for (std::size_t k = 0; k < cut.byKeyword.size(); ++k) {
        if (cut.byKeyword[k] > 0)
            out << "  " << keywords.at(static_cast<int>(k)) << " : " << cutLinesText(cut.byKeyword[k]) << '\n';
    }
}

// Every keyword, with the lines it cut or, when it was never found, so.
void writeTextKeywordFinds(std::ostream &out, const CutCounts &cut, const TextList &keywords, const KeywordFinds &finds)
{
    // The loop follows finds, not byKeyword, which may be empty: linesCutBy then gives 0 and each
    // keyword still gets its line.
    for (std::size_t k = 0; k < finds.size(); ++k) {
        out << "  " << keywords.at(static_cast<int>(k)) << " : "
            << keywordUseText(linesCutBy(cut, k), finds[k])
            << '\n';
    }
}

void writeJsonKeywordFinds(std::ostream &out, const CutCounts &cut, const TextList &keywords, const KeywordFinds &finds)
{
    out << ",\"keywords\":[";
    for (std::size_t k = 0; k < finds.size(); ++k) {
        out << (k > 0 ? ",{" : "{");
        writeJsonKeyword(out, keywords, k);
        out << ",\"cut\":" << linesCutBy(cut, k) << ",\"found\":" << finds[k] << '}';
    }
    out << ']';
}

} // namespace

std::string jsonString(std::string_view text)
{
    std::string json = "\"";
    for (size_t at = 0; at < text.size(); ++at) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the test for
        // control bytes below.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += text[at];
        } else if (byte < 0x20 || byte == 0x7F) {
            json += unicodeEscape(byte);
        } else if (byte < 0x80) {
            json += text[at];
        } else if (const size_t length = utf8SequenceLength(text.substr(at)); length > 0) {
            json.append(text.substr(at, length));
            // Stops on the last byte of the sequence, as the loop's own ++at takes one more step.
            // A sequence of 2 bytes adds 1 here and 1 there.
            at += length - 1;
        } else {
            json += unicodeEscape(byte);
        }
    }
    return json + '"';
}

// A preview with at least one file done must come with previewFinds, which is dereferenced without
// a test.
void writeTextStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, CountsOf countsOf, const KeywordFinds *previewFinds)
{
    const bool writes = countsOf == CountsOf::Run;
    for (std::size_t i = 0; i < plan.jobs.size(); ++i)
        out << plan.jobs[i].source << " : " << fileStatsText(summary.outcomes[i], writes) << '\n';
    out << totalStatsText(plan.jobs.size(), summary, writes) << '\n';
    const FilterResult total = summary.total();
    // A run or a dry run lists just the keywords that cut lines; a preview lists them all.
    if (countsOf != CountsOf::Preview)
        writeTextKeywordCuts(out, total.cut, keywords);
    // With no file read, no keyword was looked for.
    else if (summary.count(JobState::Done) > 0)
        writeTextKeywordFinds(out, total.cut, keywords, *previewFinds);
}

void writeJsonStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, CountsOf countsOf, const KeywordFinds *previewFinds)
{
    const bool preview = countsOf == CountsOf::Preview;
    const bool writes = countsOf == CountsOf::Run;
    out << "{\"version\":" << kJsonStatsVersion << ',';
    // A full run carries neither mark, so a script knows by their absence that files were written.
    if (!writes)
        out << (preview ? "\"preview\":true," : "\"dryRun\":true,");
    out << "\"files\":[";
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        const jobs::JobOutcome &outcome = summary.outcomes[i];
        out << (i > 0 ? "," : "") << '{';
        writeJsonText(out, "source", plan.jobs[i].source);
        out << ',';
        if (!preview) {
            writeJsonText(out, "destination", plan.jobs[i].destination);
            out << ',';
        }
        if (outcome.state == JobState::Done) {
            writeJsonCounts(out, outcome.result, keywords, writes);
            writeJsonWarnings(out, warningsOf(i, plan.jobs[i], outcome));
        } else if (outcome.state == JobState::Failed) {
            // A Failed or Skipped outcome must carry its issue, which is dereferenced here and
            // below.
            writeJsonIssue(out, "error", *outcome.issue);
        } else if (outcome.state == JobState::Skipped) {
            writeJsonIssue(out, "skipped", *outcome.issue);
        } else {
            out << "\"stopped\":true";
        }
        out << '}';
    }
    const Totals totals = totalsOf(summary);
    // "files" is the size of the whole plan, so it includes the failed, skipped and stopped jobs
    // counted beside it.
    out << "],\"total\":{\"files\":" << plan.jobs.size() << ",\"failed\":" << totals.failed
        << ",\"skipped\":" << totals.skipped << ",\"stopped\":" << totals.stopped << ',';
    writeJsonCounts(out, totals.result, keywords, writes);
    if (preview && previewFinds)
        writeJsonKeywordFinds(out, totals.result.cut, keywords, *previewFinds);
    // The first brace closes "total", the second the document.
    out << "}}\n";
}

} // namespace kova::cli
