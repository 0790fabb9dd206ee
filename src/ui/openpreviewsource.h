#pragma once
// The source a preview of the fields' job shows (the first of several),
// opened by the rules of a run: a source a run refuses before it starts is
// refused with the run's status message (nothing returned), one a run would
// fail once opened (wide text) throws the run's message.

#include "platform/sourcefile.h"
#include "ui/jobfields.h"
#include "ui/statussink.h"

#include <memory>

namespace kova::ui {

std::unique_ptr<platform::SourceFile> openPreviewSource(const JobFields &fields, StatusSink &status);

} // namespace kova::ui
