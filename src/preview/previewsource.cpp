/*
 * Opens a job's source or says why not: a problem the plan found is returned before the file is
 * touched, then the opened file is checked.
 */
#include "preview/previewsource.h"

#include "text/exceptions.h"

namespace kova::preview {

OpenedSource openForPreview(const jobs::Job &job)
{
    if (job.problem)
        return jobs::SourceRefusal{jobs::JobState::Failed, *job.problem};
    // A standard exception from opening or checking becomes a Failed refusal too.
    try {
        auto source = std::make_unique<platform::SourceFile>(job.source);
        if (std::optional<jobs::SourceRefusal> refusal = jobs::refusalOf(*source, job))
            return *refusal;
        return source;
    } catch (const std::exception &failure) {
        return jobs::SourceRefusal{jobs::JobState::Failed,
                                   jobs::Issue{jobs::Problem::FileFailure, job.source, {}, {}, failureText(failure)}};
    }
}

} // namespace kova::preview
