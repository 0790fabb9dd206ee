/*
 * Lists, plans, checks and filters many files as one batch. Paths and walked folders become
 * sources, planBatch gives each one a destination and perhaps a backup, and checkPlan refuses a
 * plan whose files collide. runBatch does not check the plan itself, so checkPlan has to come
 * before it. Its threads then claim items through a shared counter and pass each to
 * filterBatchItem, which turns a failure into that item's outcome. They share locked progress
 * totals and an outcome list where each item has its own slot.
 */
#include "filter/batch.h"

#include "filter/joblaunch.h"
#include "platform/blockfiles.h"
#include "platform/filesystem.h"
#include "platform/temporaryfiles.h"
#include "text/bytetext.h"
#include "text/paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {

namespace fs = std::filesystem;

namespace {

// "*" and "?" against name, ASCII case ignored; on a mismatch after a "*",
// that star takes one byte more.
bool globMatches(std::string_view pattern, std::string_view name)
{
    // Takes "*.LST" against "a.l.lst": the star first covers nothing, then "a"; ".l" matches but
    // the next "." is not "S", so the star grows to "a." and then "a.l", after which ".lst"
    // matches to the end.
    size_t p = 0;
    size_t n = 0;
    size_t starAt = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        // Tested before the plain comparison, so that a "*" in the name itself does not use up the
        // pattern's star as an ordinary byte.
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || asciiUpper(pattern[p]) == asciiUpper(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // Only the latest star is retried. An earlier one already found the shortest fit for
            // what follows it, and widening it could not help.
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars: "a*" matches "a",
    // while "a?" does not.
    return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

FileError folderError(FileError::Operation operation, const std::string &folder, const std::error_code &error)
{
    return FileError(operation, folder, systemReason(error.value()));
}

struct FolderEntry
{
    std::string name;
    bool isFolder;
};

// The entries of folder sorted by name; symbolic links to folders count as
// files, so a walk never loops.
std::vector<FolderEntry> sortedEntries(const std::string &folder)
{
    std::error_code error;
    std::vector<FolderEntry> entries;
    // The error code forms end the loop instead of throwing; a folder that fails halfway is
    // reported below and its partial list dropped.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // Kept apart from error, so that one entry whose type cannot be read does not end the
        // listing. Such an entry counts as a file, and walkFolder then drops it unless it exists
        // as one.
        std::error_code typeError;
        const bool isFolder = entry->is_directory(typeError) && !entry->is_symlink(typeError);
        entries.push_back({entry->path().filename().native(), isFolder});
    }
    if (error)
        throw folderError(FileError::Operation::Open, folder, error);
    // A directory gives its entries in no set order; sorting by bytes makes the order of the plan
    // and of its outcomes repeatable.
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    return entries;
}

// Goes depth first and adds to found. Walking "in" finds in/a/b/x.txt with the relative folder
// a/b, which planBatch uses to rebuild the tree elsewhere. The patterns are tested on file names,
// not on folder names, and a subfolder that cannot be read ends the whole walk with its error.
void walkFolder(const std::string &folder, const std::string &relativeFolder, const NamePatterns &patterns,
                std::vector<BatchSource> &found)
{
    for (const FolderEntry &entry : sortedEntries(folder)) {
        const std::string path = joinPath(folder, entry.name);
        if (entry.isFolder)
            walkFolder(path, relativeFolder.empty() ? entry.name : joinPath(relativeFolder, entry.name), patterns,
                       found);
        else if (patterns.matches(entry.name) && platform::fileExists(path))
            found.push_back({path, relativeFolder});
    }
}

// One file as the plan check compares it: its resolved path, and its device
// and inode when it exists, so that every spelling and link of it compares
// equal.
struct FileIdentity
{
    std::string resolvedPath;
    std::optional<std::pair<dev_t, ino_t>> inode;

    explicit FileIdentity(const std::string &path)
    {
        std::error_code error;
        // A destination often does not exist yet: the part of its path that exists is resolved and
        // the rest is normalised as text. Starting from an absolute path lets relative and
        // absolute spellings meet.
        fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
        resolvedPath = error ? fs::absolute(path).lexically_normal().native() : resolved.native();
        struct stat status
        {
        };
        // Follows symbolic links, so a link has the identity of its target. A missing file leaves
        // inode empty and is compared by path alone.
        if (::stat(path.c_str(), &status) == 0)
            inode = std::make_pair(status.st_dev, status.st_ino);
    }
};

std::string inQuotes(const std::string &path)
{
    return "« " + path + " »";
}

struct WrittenFile
{
    // Index into the plan's items, used to name the source in a refusal. The path is either that
    // item's destination or its backup.
    std::size_t item;
    std::string path;
};

// The files a plan writes, found by any of their names.
class WrittenFiles
{
public:
    explicit WrittenFiles(const std::vector<BatchItem> &items)
        : m_items(items)
    {
    }

    // Refuses a file that an earlier one already writes.
    void add(WrittenFile file)
    {
        const FileIdentity identity(file.path);
        if (const WrittenFile *earlier = find(identity))
            throw EBatchRefused("Deux sources pour une destination : " + inQuotes(m_items[earlier->item].source) +
                                " et " + inQuotes(m_items[file.item].source) + " écriraient " + inQuotes(file.path));
        // The maps hold indexes and not pointers, since the vector may move its elements as it
        // grows. For the same reason a pointer from find() is good only until the next add().
        m_files.push_back(std::move(file));
        m_byPath.emplace(identity.resolvedPath, m_files.size() - 1);
        if (identity.inode)
            m_byInode.emplace(*identity.inode, m_files.size() - 1);
    }

    const WrittenFile *find(const FileIdentity &identity) const
    {
        // The path finds files that do not exist yet; the inode then finds hard links, whose
        // resolved paths differ.
        if (const auto byPath = m_byPath.find(identity.resolvedPath); byPath != m_byPath.end())
            return &m_files[byPath->second];
        if (const auto byInode = identity.inode ? m_byInode.find(*identity.inode) : m_byInode.end();
            byInode != m_byInode.end())
            return &m_files[byInode->second];
        return nullptr;
    }

private:
    // A reference, so the items must outlive this object and keep their order.
    const std::vector<BatchItem> &m_items;
    std::vector<WrittenFile> m_files;
    std::unordered_map<std::string, std::size_t> m_byPath;
    std::map<std::pair<dev_t, ino_t>, std::size_t> m_byInode;
};

// Only an item's own destination may be its source, and only when meant.
void checkSourceUnwritten(const std::vector<BatchItem> &items, std::size_t s, const WrittenFiles &written)
{
    const WrittenFile *file = written.find(FileIdentity(items[s].source));
    if (!file)
        return;
    // The path test tells the item's destination from its backup: writing the backup over the
    // source is refused even when replacing the source is meant.
    const bool ownDestination = file->item == s && file->path == items[s].destination;
    if (ownDestination && items[s].replacesSource)
        return;
    if (ownDestination)
        throw EBatchRefused("La destination est la source : " + inQuotes(items[s].source));
    throw EBatchRefused(inQuotes(file->path) + ", écrit pour " + inQuotes(items[file->item].source) +
                        ", est aussi la source " + inQuotes(items[s].source));
}

void createFolder(const std::string &folder)
{
    std::error_code error;
    // create_directories also returns false, with no error set, when the folder already exists,
    // for instance because another thread has just made it. Only a set error is a failure.
    if (!folder.empty() && !platform::folderExists(folder) && !fs::create_directories(folder, error) && error)
        throw folderError(FileError::Operation::Create, folder, error);
}

FilterResult filterItem(const BatchItem &item, const TextList &keywords, const ProgressReport &progress)
{
    // Checked first, so that a missing source leaves behind no new folder.
    if (!platform::fileExists(item.source))
        throw EMissingSource(item.source);
    createFolder(folderPart(item.destination));
    // Must come before the pass: with an in-place item the pass replaces the source, and its old
    // content could no longer be kept.
    if (!item.backup.empty())
        keepBackup(item.source, item.backup);
    return filterText(item.source, item.destination, keywords, progress);
}

// The batch's running totals, told to the caller's report under one lock.
class ProgressTotals
{
public:
    explicit ProgressTotals(const BatchProgress &report)
        : m_report(report)
    {
    }

    void addBytes(std::uint64_t bytes) { update(0, bytes); }
    void fileDone() { update(1, 0); }

private:
    void update(std::size_t files, std::uint64_t bytes)
    {
        if (!m_report)
            return;
        // The report is called with the lock held, so that totals never reach it out of order. A
        // slow report therefore holds up the other threads.
        const std::lock_guard lock(m_mutex);
        m_filesDone += files;
        m_bytesRead += bytes;
        m_report(m_filesDone, m_bytesRead);
    }

    const BatchProgress &m_report;
    std::mutex m_mutex;
    std::size_t m_filesDone = 0;
    std::uint64_t m_bytesRead = 0;
};

// A name beside path for a link that is renamed over it; unique within the
// process, and no other process writes backups here at the same time.
std::string linkName(const std::string &path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".kova-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// False when the file system has no hard links for source (or none across
// its folders): the caller copies instead.
bool linkBackup(const std::string &source, const std::string &backup)
{
    // linkat does not replace an existing file, so the link is made under a temporary name and
    // rename then puts it over any older backup.
    const std::string temporary = linkName(backup);
    {
        platform::RemovalListUpdate update;
        // The file a symbolic link points to, not the link: the replacement
        // goes to that file, and the backup must keep its old content.
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == EOPNOTSUPP)
                return false;
            throw FileError(FileError::Operation::Create, backup, systemReason(errno));
        }
        update.add(temporary);
    }
    const bool renamed = ::rename(temporary.c_str(), backup.c_str()) == 0;
    // Saved at once, as the calls that follow may change errno before the error is thrown.
    const int renameError = errno;
    platform::RemovalListUpdate update;
    if (!renamed)
        ::unlink(temporary.c_str());
    update.remove(temporary);
    if (!renamed)
        throw FileError(FileError::Operation::Create, backup, systemReason(renameError));
    return true;
}

void copyBackup(const std::string &source, const std::string &backup)
{
    // Nothing appears under the backup's name before commit(), so a read or write that throws
    // leaves an older backup in place.
    platform::InputFile input(source);
    platform::AtomicFileWriter writer(backup);
    // No more readable than the original.
    writer.setMode(input.permissions());
    std::vector<char> block(std::size_t{1} << 16);
    while (const std::size_t size = input.read(block.data(), block.size()))
        writer.write(block.data(), size);
    writer.commit();
}

} // namespace

NamePatterns::NamePatterns(std::string_view patterns)
{
    // For "*.LST; *.TXT", 12 bytes long, the pieces are 0 to 5 and 6 to 12, then start is 13 and
    // the loop ends. Without the min, the last end would be npos, and end + 1 would wrap to 0 and
    // start again.
    for (size_t start = 0; start <= patterns.size();) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        std::string pattern = trimControls(patterns.substr(start, end - start));
        // An empty piece would match only an empty name. Dropping it makes ";" alone behave like
        // an empty filter, which accepts every name.
        if (!pattern.empty())
            m_patterns.push_back(std::move(pattern));
        start = end + 1;
    }
}

bool NamePatterns::matches(std::string_view name) const
{
    return m_patterns.empty() || std::any_of(m_patterns.begin(), m_patterns.end(), [name](const std::string &pattern) {
               return globMatches(pattern, name);
           });
}

std::vector<BatchSource> listSources(const std::vector<std::string> &paths, bool recursive,
                                     const NamePatterns &patterns)
{
    std::vector<BatchSource> sources;
    for (const std::string &path : paths) {
        // Without recursive a folder is kept as a source like any other path. A path given twice
        // also stays twice, and checkPlan then refuses it as two sources for one destination.
        if (recursive && platform::folderExists(path))
            walkFolder(path, {}, patterns, sources);
        else
            sources.push_back({path, {}});
    }
    return sources;
}

std::vector<BatchItem> planBatch(const std::vector<BatchSource> &sources, const DestinationRule &rule)
{
    const std::string extension = normalisedExtension(rule.extension);
    std::vector<BatchItem> items;
    for (const BatchSource &source : sources) {
        // In place wins over the other choices: the name, extension and output folder are not
        // looked at. With the suffix ".bak", a.txt is written to a.txt and kept as a.txt.bak.
        if (rule.inPlace) {
            const std::string backup = rule.backupSuffix.empty() ? std::string() : source.path + rule.backupSuffix;
            items.push_back({source.path, source.path, backup, true});
            continue;
        }
        const std::string name = DestinationName(filePart(source.path), rule.keepName, extension);
        std::string folder = folderPart(source.path);
        // With the output folder "out", a file found under a/b goes to out/a/b, so files of the
        // same name from different subfolders do not collide.
        if (!rule.outputFolder.empty())
            folder =
                source.relativeFolder.empty() ? rule.outputFolder : joinPath(rule.outputFolder, source.relativeFolder);
        // A source without a folder keeps a bare destination name. Keeping the name beside the
        // source lands on the source itself, so keepName marks that as meant.
        items.push_back({source.path, folder.empty() ? name : joinPath(folder, name), {}, rule.keepName});
    }
    return items;
}

void checkPlan(const std::vector<BatchItem> &items)
{
    // Every destination and backup is recorded before a source is checked, because a source may be
    // written by an item that comes later in the plan.
    WrittenFiles written(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        written.add({i, items[i].destination});
        if (!items[i].backup.empty())
            written.add({i, items[i].backup});
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        checkSourceUnwritten(items, i, written);
}

FileOutcome filterBatchItem(const BatchItem &item, const TextList &keywords, const ProgressReport &progress)
{
    try {
        // A cancellation is caught first and thrown on, so that the general handler cannot turn it
        // into one file's failure.
        return {RunOnFile(item.source, [&] { return filterItem(item, keywords, progress); }), {}};
    } catch (const EJobCancelled &) {
        throw;
    } catch (const Exception &failure) {
        return {std::nullopt, failure.message()};
    }
}

std::vector<FileOutcome> runBatch(const std::vector<BatchItem> &items, const TextList &keywords, unsigned jobs,
                                  const BatchProgress &progress)
{
    // Sized before the threads start, so each thread writes to its own elements without a lock and
    // nothing moves.
    std::vector<FileOutcome> outcomes(items.size());
    std::atomic<std::size_t> next{0};
    ProgressTotals totals(progress);
    const auto work = [&] {
        // Each next++ hands out an index once, so no item is filtered twice; a thread stops when
        // its index is past the end.
        for (std::size_t i = next++; i < items.size(); i = next++) {
            std::uint64_t told = 0;
            outcomes[i] = filterBatchItem(items[i], keywords, [&](std::uint64_t bytesRead) {
                // bytesRead is the running total of this file, while the batch adds up
                // differences: reports of 65536 and then 100000 add 65536 and then 34464.
                totals.addBytes(bytesRead - told);
                told = bytesRead;
            });
            // Counts failed files too, so the number done reaches the number of items.
            totals.fileDone();
        }
    };
    // 8 jobs for 3 items give 3 threads, and 0 jobs give 1. The inner max keeps the upper bound at
    // 1 for an empty batch, as clamp needs bounds in order.
    const std::size_t threadCount = std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(items.size(), 1));
    // Declared after what work refers to: if starting a thread throws, those already running are
    // joined before the counter, totals and outcomes go.
    std::vector<std::jthread> threads;
    // Starts at 1 because the calling thread does its share below; a single job starts no thread.
    for (std::size_t t = 1; t < threadCount; ++t)
        threads.emplace_back(work);
    work();
    // Every outcome is written before it is handed back.
    threads.clear();
    return outcomes;
}

void keepBackup(const std::string &source, const std::string &backup)
{
    // Copies only when linkBackup returns false; its other errors are thrown. A link shares the
    // source's content, so it is a backup only if the source is later replaced by a new file, not
    // rewritten in place.
    RunOnFile(backup, [&] {
        if (!linkBackup(source, backup))
            copyBackup(source, backup);
    });
}

} // namespace kova
