#include "app/cli/clistats.h"

#include "reports/issuetext.h"
#include "scramble/base64.h"
#include "reports/summarytext.h"

#include <cstdio>

namespace kova::cli {

namespace {

// The length of the valid UTF-8 sequence at text[at], 0 when there is none.
size_t utf8SequenceLength(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                 ? 3
        : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                       : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = at + 1; i < at + length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

bool isValidUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) < 0x80)
            continue;
        const size_t length = utf8SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length - 1;
    }
    return true;
}

// A path as "name":"text", and, when its bytes are not UTF-8, the bytes
// themselves in "nameBase64", so that a script finds the very file again.
void writeJsonPath(std::ostream &out, std::string_view name, const std::string &path)
{
    out << '"' << name << "\":" << jsonString(path);
    if (!isValidUtf8(path))
        out << ",\"" << name << "Base64\":\"" << base64Encoded(path) << '"';
}

std::string unicodeEscape(unsigned code)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    return escape;
}

using jobs::JobState;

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

// What a file that was not done shows instead of its counts.
std::string notDoneText(const jobs::JobOutcome &outcome)
{
    switch (outcome.state) {
    case JobState::Failed:
        return "en échec";
    case JobState::Skipped:
        return "ignoré";
    case JobState::Stopped:
        return "arrêté, inchangé";
    case JobState::Done:
        break;
    }
    return {};
}

// A preview writes nothing: only the bytes it read are told.
std::string bytesText(const FilterResult &result, bool preview)
{
    const std::string read = countText(result.bytesRead, "octet lu", "octets lus");
    return preview ? read : read + ", " + countText(result.bytesWritten, "écrit", "écrits");
}

void writeJsonCounts(std::ostream &out, const FilterResult &result, const TextList &keywords, bool preview)
{
    out << "\"lines\":" << result.lines << ",\"cut\":" << result.cut.lines << ",\"bytesRead\":" << result.bytesRead;
    if (!preview)
        out << ",\"bytesWritten\":" << result.bytesWritten;
    out << ",\"cutByKeyword\":[";
    const char *separator = "";
    for (std::size_t k = 0; k < result.cut.byKeyword.size(); ++k) {
        if (result.cut.byKeyword[k] == 0)
            continue;
        out << separator << "{\"keyword\":" << jsonString(keywords.at(static_cast<int>(k)))
            << ",\"lines\":" << result.cut.byKeyword[k] << '}';
        separator = ",";
    }
    out << ']';
}

// What a file done carries beside its counts: each warning as a word a
// script can test and the message the user reads.
void writeJsonWarnings(std::ostream &out, const jobs::Job &job, const jobs::JobOutcome &outcome)
{
    if (!outcome.attributesNotKept)
        return;
    out << ",\"warnings\":[{\"warning\":\"xattrs-not-kept\",\"message\":"
        << jsonString(attributesNotKeptText(job.destination, *outcome.attributesNotKept)) << "}]";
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
            out << "  " << keywords.at(static_cast<int>(k)) << " : " << countText(cut.byKeyword[k], "coupée", "coupées")
                << '\n';
    }
}

// Every keyword, with the lines it cut or, when it was never found, so.
void writeTextKeywordFinds(std::ostream &out, const CutCounts &cut, const TextList &keywords, const KeywordFinds &finds)
{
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
        out << (k > 0 ? "," : "") << "{\"keyword\":" << jsonString(keywords.at(static_cast<int>(k)))
            << ",\"cut\":" << linesCutBy(cut, k) << ",\"found\":" << finds[k] << '}';
    }
    out << ']';
}

} // namespace

std::string cliIssueText(const jobs::Issue &issue)
{
    if (issue.problem == jobs::Problem::CtrlZInPlace)
        return issueText(issue) + " ; --drop-after-ctrl-z accepte cette perte";
    return issueText(issue);
}

std::string jsonString(std::string_view text)
{
    std::string json = "\"";
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += text[at];
        } else if (byte < 0x20 || byte == 0x7F) {
            json += unicodeEscape(byte);
        } else if (byte < 0x80) {
            json += text[at];
        } else if (const size_t length = utf8SequenceLength(text, at); length > 0) {
            json.append(text.substr(at, length));
            at += length - 1;
        } else {
            json += unicodeEscape(byte);
        }
    }
    return json + '"';
}

void writeTextStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, const KeywordFinds *previewFinds)
{
    const bool preview = previewFinds != nullptr;
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        const jobs::JobOutcome &outcome = summary.outcomes[i];
        out << plan.jobs[i].source << " : "
            << (outcome.state == JobState::Done
                    ? summaryText(outcome.result) + ", " + bytesText(outcome.result, preview)
                    : notDoneText(outcome))
            << '\n';
    }
    const Totals totals = totalsOf(summary);
    out << "Total : " << countText(plan.jobs.size(), "fichier", "fichiers") << ", " << summaryText(totals.result)
        << ", " << bytesText(totals.result, preview);
    if (totals.failed > 0)
        out << ", " << groupedNumber(totals.failed) << " en échec";
    if (totals.skipped > 0)
        out << ", " << countText(totals.skipped, "ignoré", "ignorés");
    if (totals.stopped > 0)
        out << ", " << countText(totals.stopped, "arrêté", "arrêtés");
    out << '\n';
    if (!preview)
        writeTextKeywordCuts(out, totals.result.cut, keywords);
    // With no file read, no keyword was looked for.
    else if (summary.count(JobState::Done) > 0)
        writeTextKeywordFinds(out, totals.result.cut, keywords, *previewFinds);
}

void writeJsonStats(std::ostream &out, const jobs::Plan &plan, const jobs::RunSummary &summary,
                    const TextList &keywords, const KeywordFinds *previewFinds)
{
    const bool preview = previewFinds != nullptr;
    out << (preview ? "{\"preview\":true,\"files\":[" : "{\"files\":[");
    for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
        const jobs::JobOutcome &outcome = summary.outcomes[i];
        out << (i > 0 ? "," : "") << '{';
        writeJsonPath(out, "source", plan.jobs[i].source);
        out << ',';
        if (!preview) {
            writeJsonPath(out, "destination", plan.jobs[i].destination);
            out << ',';
        }
        if (outcome.state == JobState::Done) {
            writeJsonCounts(out, outcome.result, keywords, preview);
            writeJsonWarnings(out, plan.jobs[i], outcome);
        } else if (outcome.state == JobState::Failed)
            out << "\"error\":" << jsonString(cliIssueText(*outcome.issue));
        else if (outcome.state == JobState::Skipped)
            out << "\"skipped\":" << jsonString(issueText(*outcome.issue));
        else
            out << "\"stopped\":true";
        out << '}';
    }
    const Totals totals = totalsOf(summary);
    out << "],\"total\":{\"files\":" << plan.jobs.size() << ",\"failed\":" << totals.failed
        << ",\"skipped\":" << totals.skipped << ",\"stopped\":" << totals.stopped << ',';
    writeJsonCounts(out, totals.result, keywords, preview);
    if (preview)
        writeJsonKeywordFinds(out, totals.result.cut, keywords, *previewFinds);
    out << "}}\n";
}

} // namespace kova::cli
