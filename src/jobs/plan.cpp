#include "jobs/plan.h"

#include "jobs/listingnames.h"
#include "platform/fileidentity.h"
#include "platform/filesystem.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <algorithm>
#include <map>
#include <unordered_map>


namespace kova::jobs {

namespace {

// One file as the plan check compares it: its resolved path, and its
// identity when it exists, so that every spelling and link of it compares
// equal.
struct ComparedFile
{
    std::string resolvedPath;
    std::optional<platform::FileIdentity> identity;
};

// Resolves the paths of a plan folder by folder, each folder once: a plan of
// many files in a few folders then costs at most one system call a file, not
// one per part of its path. A link in the file's own name is left as it is:
// its identity is compared instead.
class FileComparer
{
public:
    ComparedFile compared(const std::string &path)
    {
        const Folder *folder = folderOf(path);
        if (!folder)
            return {platform::resolvedPath(path), platform::identityOf(path)};
        return {pathInFolder(folder->resolvedPath, filePart(path)),
                folder->exists ? platform::identityOf(path) : std::nullopt};
    }

    // A source whose identity the plan took already.
    ComparedFile compared(const Job &job)
    {
        if (const Folder *folder = folderOf(job.source))
            return {pathInFolder(folder->resolvedPath, filePart(job.source)), job.sourceIdentity};
        return compared(job.source);
    }

private:
    struct Folder
    {
        std::string resolvedPath;
        bool exists;
    };

    // None where the name is no plain file name ("", "." or "..").
    const Folder *folderOf(const std::string &path)
    {
        const std::string name = filePart(path);
        if (name.empty() || name == "." || name == "..")
            return nullptr;
        const std::string given = folderPart(path);
        const std::string folder = given.empty() ? std::string(".") : given;
        auto found = m_folders.find(folder);
        if (found == m_folders.end())
            found = m_folders.emplace(folder, Folder{platform::resolvedPath(folder), platform::folderExists(folder)}).first;
        return &found->second;
    }

    std::unordered_map<std::string, Folder> m_folders;
};

struct WrittenFile
{
    std::size_t job;
    std::string path;
};

// The files a plan writes, found by any of their names.
class WrittenFiles
{
public:
    explicit WrittenFiles(const std::vector<Job> &jobs, FileComparer &comparer)
        : m_jobs(jobs)
        , m_comparer(comparer)
    {
    }

    // Refuses a file that an earlier job already writes. A backup (not by
    // identity) is looked for by its path alone: it is never written through
    // a name that is taken, even by a link of its own file.
    std::optional<Issue> add(WrittenFile file, bool byIdentity)
    {
        const ComparedFile compared = m_comparer.compared(file.path);
        if (const WrittenFile *earlier = find(compared, byIdentity))
            return Issue{Problem::TwoSourcesOneDestination, file.path, m_jobs[earlier->job].source,
                         m_jobs[file.job].source, {}};
        m_files.push_back(std::move(file));
        m_byPath.emplace(compared.resolvedPath, m_files.size() - 1);
        if (compared.identity && byIdentity)
            m_byIdentity.emplace(*compared.identity, m_files.size() - 1);
        return std::nullopt;
    }

    const WrittenFile *find(const ComparedFile &compared, bool alsoByIdentity = true) const
    {
        if (const auto byPath = m_byPath.find(compared.resolvedPath); byPath != m_byPath.end())
            return &m_files[byPath->second];
        if (const auto byIdentity =
                compared.identity && alsoByIdentity ? m_byIdentity.find(*compared.identity) : m_byIdentity.end();
            byIdentity != m_byIdentity.end())
            return &m_files[byIdentity->second];
        return nullptr;
    }

private:
    const std::vector<Job> &m_jobs;
    FileComparer &m_comparer;
    std::vector<WrittenFile> m_files;
    std::unordered_map<std::string, std::size_t> m_byPath;
    std::map<platform::FileIdentity, std::size_t> m_byIdentity;
};

bool isChecked(const Job &job)
{
    return !job.problem && job.destination != kStandardStream && !job.sourceIsStream;
}

// Only a job's own destination may be its source, and only when meant.
std::optional<Issue> sourceWrittenBy(const std::vector<Job> &jobs, std::size_t j, const WrittenFiles &written,
                                     FileComparer &comparer)
{
    const WrittenFile *file = written.find(comparer.compared(jobs[j]));
    if (!file)
        return std::nullopt;
    const bool ownDestination = file->job == j && file->path == jobs[j].destination;
    if (ownDestination && jobs[j].replacesSource)
        return std::nullopt;
    if (ownDestination)
        return Issue{Problem::DestinationIsSource, jobs[j].source, {}, {}, {}};
    return Issue{Problem::DestinationIsAnotherSource, file->path, jobs[file->job].source, jobs[j].source, {}};
}

std::optional<Issue> checkWrites(const std::vector<Job> &jobs)
{
    FileComparer comparer;
    WrittenFiles written(jobs, comparer);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (!isChecked(jobs[j]))
            continue;
        if (auto issue = written.add({j, jobs[j].destination}, true))
            return issue;
        // A backup is refused when its name is taken, even by a link of its
        // file: only another job's writing it is a conflict of the plan.
        if (!jobs[j].backupName.empty())
            if (auto issue = written.add({j, jobs[j].backupName}, false))
                return issue;
    }
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (!isChecked(jobs[j]))
            continue;
        if (auto issue = sourceWrittenBy(jobs, j, written, comparer))
            return issue;
    }
    return std::nullopt;
}

class JobMaker
{
public:
    explicit JobMaker(const PlanRequest &request)
        : m_request(request)
        , m_naming{request.naming.keepName, normalisedExtension(request.naming.extension)}
    {
    }

    Job make(const FoundSource &found) const
    {
        Job job;
        job.source = found.path;
        job.foundByWalk = found.foundByWalk;
        if (found.path == kStandardStream)
            job.sourceIsStream = true;
        else
            inspectSource(job);
        placeResult(job, found);
        return job;
    }

private:
    void inspectSource(Job &job) const
    {
        using platform::FileKind;
        const platform::StatusLookup lookup = platform::lookUpStatus(job.source);
        const std::optional<platform::FileStatus> &status = lookup.status;
        if (!status)
            job.problem = unseenSourceIssue(job.source, lookup.error);
        else if (status->kind == FileKind::Folder)
            job.problem = Issue{Problem::SourceIsFolder, job.source, {}, {}, {}};
        else if (status->kind == FileKind::Stream && !streamsTaken())
            job.problem = Issue{Problem::NotRegularSource, job.source, {}, {}, {}};
        else if (status->kind == FileKind::Stream)
            job.sourceIsStream = true;
        else
            job.size = status->size;
        if (status)
            job.sourceIdentity = status->identity;
    }

    // A stream is read where it may be, never replaced in place.
    bool streamsTaken() const
    {
        return m_request.streamsAllowed && m_request.destination != DestinationKind::InPlace;
    }

    void placeResult(Job &job, const FoundSource &found) const
    {
        switch (m_request.destination) {
        case DestinationKind::BesideSource:
            if (job.source == kStandardStream)
                return placeOnStandardOutput(job);
            return placeInFolder(job, folderPart(job.source));
        case DestinationKind::InFolder:
            job.createsFolder = true;
            return placeInFolder(job, found.relativeFolder.empty() ? m_request.target
                                                                   : pathInFolder(m_request.target, found.relativeFolder));
        case DestinationKind::InPlace:
            return placeOverSource(job);
        case DestinationKind::NamedFile:
            if (platform::folderExists(m_request.target))
                return placeInFolder(job, m_request.target);
            job.destination = m_request.target;
            job.replacesSource = m_request.replacingSourceMeant;
            return;
        case DestinationKind::StandardOutput:
            return placeOnStandardOutput(job);
        }
    }

    void placeInFolder(Job &job, const std::string &folder) const
    {
        const std::string name = derivedName(filePart(job.source), m_naming);
        job.destination = folder.empty() ? name : pathInFolder(folder, name);
        job.replacesSource = m_request.replacingSourceMeant;
    }

    void placeOverSource(Job &job) const
    {
        job.destination = job.source;
        job.replacesSource = true;
        job.backup = m_request.backup;
        // "existing" with no numbered backup yet is simple: its name is
        // known now, and the run has no suffix to name it by.
        const std::string simpleName = job.source + m_request.backupSuffix;
        if (m_request.backup == platform::BackupControl::Simple ||
            (m_request.backup == platform::BackupControl::Existing &&
             platform::backupName(job.source, m_request.backup, m_request.backupSuffix) == simpleName))
            job.backupName = simpleName;
    }

    static void placeOnStandardOutput(Job &job) { job.destination = kStandardStream; }

    const PlanRequest &m_request;
    NamingRule m_naming;
};

} // namespace

std::string derivedName(const std::string &sourceName, const NamingRule &naming)
{
    if (naming.keepName)
        return sourceName;
    std::string name = sourceName;
    std::replace(name.begin(), name.end(), '.', '_');
    return name + naming.extension;
}

std::string normalisedExtension(const std::string &extension)
{
    if (extension.empty())
        return kDefaultExtension;
    if (extension.front() != '.')
        return '.' + extension;
    return extension;
}

Issue unseenSourceIssue(const std::string &source, int errorNumber)
{
    if (platform::meansMissing(errorNumber))
        return {Problem::MissingSource, source, {}, {}, {}};
    return {Problem::UnreadableSource, source, {}, {}, systemReason(errorNumber)};
}

std::uint64_t Plan::totalBytes() const
{
    std::uint64_t total = 0;
    for (const Job &job : jobs)
        total += job.size;
    return total;
}

Plan makePlan(const PlanRequest &request)
{
    FoundSources found = findSources(request.sources, request.walk);
    Plan plan;
    plan.leftOut = std::move(found.leftOut);
    const JobMaker maker(request);
    for (const FoundSource &source : found.sources)
        plan.jobs.push_back(maker.make(source));
    plan.refusal = checkWrites(plan.jobs);
    return plan;
}

} // namespace kova::jobs
