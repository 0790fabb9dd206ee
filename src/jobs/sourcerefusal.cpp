/*
 * Looks at a job's opened source and gives either nothing, so that the job goes on, or the state
 * and issue the job ends with. The kind found on opening decides first: a folder or a stream is
 * settled without looking at its bytes, and only a regular file has its head sampled and classed.
 */
#include "jobs/sourcerefusal.h"

#include "filter/linesource.h"
#include "text/textkind.h"

namespace kova::jobs {

namespace {

SourceRefusal failed(Problem problem, const Job &job, std::string reason = {})
{
    return {JobState::Failed, Issue{problem, job.source, {}, {}, std::move(reason)}};
}

std::optional<SourceRefusal> refusalOfText(const platform::SourceFile &source, const Job &job)
{
    // The verdict rests on this sample alone, so a file whose first NUL lies beyond it is not
    // taken for binary.
    const std::string_view head = source.head(kTextKindSample);
    // NUL bytes count where the filter reads text: not after the Ctrl-Z
    // that ends it, where CP/M leaves the rest of its last record.
    switch (textKindOf(head, textAsRead(head))) {
    case TextKind::Utf16:
        return failed(Problem::WideText, job, "UTF-16");
    case TextKind::Utf32:
        return failed(Problem::WideText, job, "UTF-32");
    case TextKind::MarkWithoutWideText:
        return failed(Problem::MarkWithoutWideText, job, byteOrderMarkText(head));
    case TextKind::Binary:
        if (job.foundByWalk)
            return SourceRefusal{JobState::Skipped, Issue{Problem::BinaryFile, job.source, {}, {}, {}}};
        return std::nullopt;
    case TextKind::EightBit:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<SourceRefusal> refusalOf(const platform::SourceFile &source, const Job &job)
{
    switch (source.kind()) {
    case platform::FileKind::Folder:
        return failed(Problem::SourceIsFolder, job);
    case platform::FileKind::Stream:
        if (!job.sourceIsStream)
            return failed(Problem::NotRegularSource, job);
        return std::nullopt;
    case platform::FileKind::Regular:
        return refusalOfText(source, job);
    }
    return std::nullopt;
}

} // namespace kova::jobs
