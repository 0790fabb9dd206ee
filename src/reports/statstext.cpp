/*
 * Words the statistics of one file or of a whole run. Both go through countsText(), so a file's
 * line and the total show the same counts in the same order; a file not done gets its state
 * instead. The writes flag decides whether written bytes are told.
 */
#include "reports/statstext.h"

#include "reports/summarytext.h"

namespace kova {

namespace {

using jobs::JobState;

std::string notDoneText(JobState state)
{
    switch (state) {
    case JobState::Failed:
        return "en échec";
    case JobState::Skipped:
        return "ignoré";
    case JobState::Stopped:
        return "arrêté, inchangé";
    case JobState::Done:
        // Done has counts rather than a state to tell; fileStatsText() does not come here with it.
        break;
    }
    return {};
}

std::string bytesText(const FilterResult &result, bool writes)
{
    const std::string read = countText(result.bytesRead, "octet lu", "octets lus");
    // When nothing is written, the written count is left out rather than shown as zero.
    return writes ? read + ", " + countText(result.bytesWritten, "écrit", "écrits") : read;
}

std::string countsText(const FilterResult &result, bool writes)
{
    return summaryText(result) + ", " + bytesText(result, writes);
}

} // namespace

std::string fileStatsText(const jobs::JobOutcome &outcome, bool writes)
{
    return outcome.state == JobState::Done ? countsText(outcome.result, writes) : notDoneText(outcome.state);
}

std::string totalStatsText(std::size_t files, const jobs::RunSummary &summary, bool writes)
{
    std::string text = "Total : " + countText(files, "fichier", "fichiers") + ", " + countsText(summary.total(), writes);
    // Each state is told only when its count is above zero. "en échec" does not vary with number,
    // so it needs no countText().
    if (const std::size_t failed = summary.count(JobState::Failed); failed > 0)
        text += ", " + groupedNumber(failed) + " en échec";
    if (const std::size_t skipped = summary.count(JobState::Skipped); skipped > 0)
        text += ", " + countText(skipped, "ignoré", "ignorés");
    if (const std::size_t stopped = summary.count(JobState::Stopped); stopped > 0)
        text += ", " + countText(stopped, "arrêté", "arrêtés");
    return text;
}

} // namespace kova
