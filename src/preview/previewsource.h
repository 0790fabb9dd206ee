#pragma once
// A job's source opened for a preview, by the rules a run follows: the same
// sources are refused, with the same issues, so a preview never shows a file
// that a run would not filter.

#include "jobs/plan.h"
#include "jobs/sourcerefusal.h"
#include "platform/sourcefile.h"

#include <memory>
#include <variant>

namespace kova::preview {

using OpenedSource = std::variant<std::unique_ptr<platform::SourceFile>, jobs::SourceRefusal>;

// job: of a plan; a source the plan found a problem with is refused with it.
OpenedSource openForPreview(const jobs::Job &job);

} // namespace kova::preview
