/*
 * Plans the job the fields describe, takes its first entry and opens that source for the caller to
 * own; a null result means the status line already says why.
 */
#include "ui/openpreviewsource.h"

#include "preview/previewsource.h"
#include "reports/issuetext.h"
#include "text/exceptions.h"
#include "ui/jobtexts.h"

#include <utility>

namespace kova::ui {

std::unique_ptr<platform::SourceFile> openPreviewSource(const JobFields &fields, StatusSink &status)
{
    if (fields.sourceName.empty()) {
        status.showStatus(kNoSourceText, kStatusTime);
        return nullptr;
    }
    const jobs::Job job = jobs::makePlan(planRequestOf(fields)).jobs.front();
    if (job.problem) {
        status.showStatus(statusTextOf(*job.problem), kStatusTime);
        return nullptr;
    }
    preview::OpenedSource opened = preview::openForPreview(job);
    if (auto *refusal = std::get_if<jobs::SourceRefusal>(&opened))
        throw Exception(issueText(refusal->issue));
    // std::get returns a reference into the variant, so the move is needed to take the unique_ptr
    // out.
    return std::move(std::get<std::unique_ptr<platform::SourceFile>>(opened));
}

} // namespace kova::ui
