#pragma once
// A plan: the jobs of a run, each a source and its destination, all checked
// before anything is written. Whole-plan refusals (two jobs writing one file,
// a destination that is a source, under any name or link) leave every file
// as it was; a job whose source is missing, unreadable or no file carries its problem
// and fails on its own, the others go on.

#include "jobs/listingnames.h"
#include "jobs/outcome.h"
#include "jobs/sourcewalk.h"
#include "platform/backups.h"
#include "platform/fileidentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kova::jobs {

// A source or destination that is the standard input or output.
inline constexpr const char *kStandardStream = "-";

// Where the results go.
enum class DestinationKind {
    // Beside each source, named by the naming rule.
    BesideSource,
    // In one folder (below it the relative folders of a walk), named by the
    // naming rule.
    InFolder,
    // Over the source itself.
    InPlace,
    // One file for one source; an existing folder there counts as InFolder.
    NamedFile,
    StandardOutput,
};

struct NamingRule
{
    // The result keeps the source's name.
    bool keepName = false;
    // Otherwise every "." of the name becomes "_" and this follows.
    std::string extension = kDefaultExtension;
};

// The name a result gets: see NamingRule.
std::string derivedName(const std::string &sourceName, const NamingRule &naming);
// An extension as derived names need it: empty gives kDefaultExtension, and a leading
// "." is added when missing, so a derived name never equals its source's.
std::string normalisedExtension(const std::string &extension);

struct PlanRequest
{
    std::vector<std::string> sources;
    WalkRule walk;
    DestinationKind destination = DestinationKind::BesideSource;
    // The folder of InFolder, the file of NamedFile.
    std::string target;
    NamingRule naming;
    // A result that lands on its own source replaces it (InPlace always;
    // otherwise refused unless set: a name kept alone never makes a job
    // write over its source).
    bool replacingSourceMeant = false;
    // InPlace: the original is kept first, never over an older backup.
    platform::BackupControl backup = platform::BackupControl::None;
    std::string backupSuffix = ".bak";
    // A FIFO or device named as a source is read; else it is refused.
    bool streamsAllowed = false;
};

struct Job
{
    std::string source;
    std::string destination;
    // The simple backup's name; numbered ones are named when made.
    platform::BackupControl backup = platform::BackupControl::None;
    std::string backupName;
    bool replacesSource = false;
    // The destination's folder is made when missing (an output folder and
    // the sub-folders of a walk below it).
    bool createsFolder = false;
    bool foundByWalk = false;
    bool sourceIsStream = false;
    // Taken while planning: the progress of a run counts against it.
    std::uint64_t size = 0;
    // Of an existing source, taken while planning.
    std::optional<platform::FileIdentity> sourceIdentity;
    // Known before the job runs: it fails with it.
    std::optional<Issue> problem;
};

struct Plan
{
    std::vector<Job> jobs;
    // What a walk left out.
    std::vector<Issue> leftOut;
    // Set: nothing is to run.
    std::optional<Issue> refusal;

    std::uint64_t totalBytes() const;
};

Plan makePlan(const PlanRequest &request);

// Why a source that cannot be looked at fails, by the system's error number:
// missing when nothing is there (or a file stands where the path needs a
// folder), else unreadable, with the system's reason (a folder on the way
// that the user may not search, a loop of links).
Issue unseenSourceIssue(const std::string &source, int errorNumber);

} // namespace kova::jobs
