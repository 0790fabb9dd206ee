#pragma once
// The command line's own French words, beside those every front end shares
// (see issuetext.h): how it names the standard streams, its refusals of the
// operands and of a plan, the lines of a dry run and of its progress.

#include "jobs/outcome.h"
#include "jobs/plan.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kova {

inline constexpr const char *kStandardInputName = "entrée standard";
inline constexpr const char *kStandardOutputName = "sortie standard";

// An issue in the command line's words: the core's, and for a refusal that
// an option lifts, that option.
std::string commandLineIssueText(const jobs::Issue &issue);

// A refusal of the whole plan: nothing is written. Only -i writes over a
// source, a name kept by the settings of --ini does not.
std::string planRefusalText(const jobs::Issue &refusal);

// --output naming a folder.
std::string outputIsFolderText(const std::string &output);

// Two sources, the second missing: scripts of the time when it was the
// destination get no result written over a new name.
std::string secondSourceMissingText(const std::string &source, const std::string &missing);

// A job as a dry run lists it: "source -> destination", and its backup.
std::string plannedJobText(const jobs::Job &job);

// "12 / 300 fichiers, 40 Mo lus".
std::string progressLineText(std::size_t filesDone, std::size_t fileCount, std::uint64_t bytesRead);

} // namespace kova
