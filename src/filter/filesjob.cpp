/*
 * Turns a field of quoted names into a list of files and runs them as one job with shared progress
 * and one summed result. begin() fills m_sizes in the order of m_items and run() reads both by the
 * same index, so begin() must come first, and only once, since a second call would append the
 * sizes again. run() gathers counts and failure lines, which end() turns into status messages, a
 * summary or an exception.
 */
#include "filter/filesjob.h"

#include "filter/jobsummary.h"
#include "text/paths.h"

#include <utility>

namespace kova {

std::vector<std::string> quotedNames(const std::string &text)
{
    std::vector<std::string> names;
    size_t at = text.find_first_not_of(' ');
    while (at != std::string::npos) {
        const size_t close = text[at] == '"' ? text.find('"', at + 1) : std::string::npos;
        // One bad part rejects the whole text: a name without its opening quote, a quote left
        // open, or an empty pair. So "a.lst" b.lst gives no names at all, not just the first.
        if (close == std::string::npos || close == at + 1)
            return {};
        names.push_back(text.substr(at + 1, close - at - 1));
        at = text.find_first_not_of(' ', close + 1);
    }
    return names.size() > 1 ? names : std::vector<std::string>();
}

std::string joinedQuotedNames(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "\"" : " \"") + name + '"';
    return text;
}

std::vector<BatchItem> planFiles(const FilesRequest &request)
{
    std::vector<BatchSource> sources;
    for (const std::string &name : request.sourceNames)
        sources.push_back({joinPath(request.sourceFolder, name), {}});
    return planBatch(sources, {request.keepName, request.extension, request.destinationFolder, false, {}});
}

FilesJob::FilesJob(const FilesRequest &request, TextList keywords, StatusSink &status)
    : m_items(planFiles(request))
    , m_keywords(std::move(keywords))
    , m_status(status)
{
}

bool FilesJob::begin()
{
    checkPlan(m_items);
    for (const BatchItem &item : m_items) {
        m_sizes.push_back(fileSizeOf(item.source));
        m_totalBytes += m_sizes.back();
    }
    m_status.ShowStatus("Début du traitement", kStartStatusTime);
    return true;
}

void FilesJob::run()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        stopWhenCancelled();
        filterItem(m_items[i], m_sizes[i]);
    }
}

void FilesJob::filterItem(const BatchItem &item, std::uint64_t size)
{
    const FileOutcome outcome = filterBatchItem(item, m_keywords, [this](std::uint64_t bytesRead) {
        stopWhenCancelled();
        // With sources of 300 and 100 bytes, 50 bytes into the second reports 350 of 400, shown as
        // 87.
        setProgress(m_bytesDone + bytesRead, m_totalBytes);
    });
    // Added for a failed file too, so the next one starts from its own share of the total.
    m_bytesDone += size;
    if (!outcome.result) {
        m_failures.push_back(outcome.error);
        return;
    }
    addResult(m_total, *outcome.result);
    ++m_filesDone;
}

JobOutcome FilesJob::end(const std::exception_ptr &failure)
{
    // Set before the failure is looked at, so a cancelled job still has a summary of the files it
    // finished.
    if (m_filesDone > 0)
        setSummary(m_total);
    try {
        // Any failure but a cancellation leaves end() here, before the closing message.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const EJobCancelled &) {
        m_status.ShowStatus(kCancelledText, kStatusTime);
        m_status.ShowStatus(countText(m_filesDone, "fichier traité", "fichiers traités") + " sur "
                                + std::to_string(m_items.size()) + ", les autres inchangés",
                            kStatusTime);
        return JobOutcome::Refused;
    }
    setComplete();
    m_status.ShowStatus("Fin du traitement", kStatusTime);
    if (!m_failures.empty()) {
        std::string message;
        for (const std::string &line : m_failures)
            message += (message.empty() ? "" : "\n") + line;
        throw EFilesFailed(message);
    }
    return JobOutcome::Done;
}

} // namespace kova
