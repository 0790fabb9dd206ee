#pragma once
// Whether a job's source, once opened, is filtered: what the plan saw may
// have changed since. A folder, or a FIFO or device not named as a stream,
// fails; wide text (UTF-16, UTF-32) always fails, since filtering it byte by
// byte would mangle it, and so does a file that starts with UTF-16's byte
// order mark without being UTF-16 text; binary data (a NUL in the text the
// filter reads, before the Ctrl-Z that ends it) found by a walk is left
// out, named binary data is filtered as asked.

#include "jobs/outcome.h"
#include "jobs/plan.h"
#include "platform/sourcefile.h"

#include <optional>

namespace kova::jobs {

struct SourceRefusal
{
    // Failed or Skipped.
    JobState state;
    Issue issue;
};

std::optional<SourceRefusal> refusalOf(const platform::SourceFile &source, const Job &job);

} // namespace kova::jobs
