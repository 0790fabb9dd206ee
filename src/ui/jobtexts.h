#pragma once
// The window's words for a job: its status messages and the text of its
// failures.

#include "jobs/outcome.h"

#include <string>

namespace kova::ui {

inline constexpr const char *kNoSourceText = "Précisez un fichier source";
inline constexpr const char *kMissingSourceText = "Fichier source inexistant";
inline constexpr const char *kCancelledText = "Traitement annulé";

// The status text of a job that has read percent of its sources.
std::string progressText(int percent);

// The window's shorter words for what stops a job of one file before it runs.
std::string statusTextOf(const jobs::Issue &issue);

// A job's failure in full; the window has no option to lift a refusal, but
// another way round it.
std::string failureText(const jobs::Issue &issue);

} // namespace kova::ui
