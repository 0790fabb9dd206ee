#pragma once
// A batch: many sources, one filter pass each, on a pool of threads. The
// sources are listed first (a folder walked for the names its search filter
// matches), each given its destination, and the whole plan is checked before
// any file is written: two files bound for one destination, a destination
// that is another file's source, or a destination that is its own source
// without replacing it being meant, refuse the whole batch. Each file then
// succeeds or fails on its own, its output the very one a run on it alone
// gives, whatever the number of threads.

#include "filter/filterpass.h"
#include "text/exceptions.h"
#include "text/textlist.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

// A search filter such as "*.LST;*.TXT;*.ASM": patterns separated by ";",
// blanks around them ignored, "*" any run of bytes, "?" one byte, ASCII case
// ignored. An empty filter matches every name.
class NamePatterns
{
public:
    explicit NamePatterns(std::string_view patterns);
    bool matches(std::string_view name) const;

private:
    std::vector<std::string> m_patterns;
};

struct BatchSource
{
    std::string path;
    // The folders from the walked folder down to the file; empty for a file
    // named on its own.
    std::string relativeFolder;
};

// Every path as given, except that with recursive a folder becomes the files
// under it whose names patterns match, sorted (symbolic links to folders are
// not followed). A path that is no file is kept, for its pass to report. A
// folder that cannot be read throws a FileError (Open).
std::vector<BatchSource> listSources(const std::vector<std::string> &paths, bool recursive,
                                     const NamePatterns &patterns);

// Where each file's result goes.
struct DestinationRule
{
    // As the window's options say: see DestinationName.
    bool keepName = false;
    std::string extension;
    // Empty: beside each source; else in this folder, below it the relative
    // folders of a walk.
    std::string outputFolder;
    // The source itself is replaced.
    bool inPlace = false;
    // With inPlace, the original is kept under its name followed by this
    // suffix; empty keeps none.
    std::string backupSuffix;
};

struct BatchItem
{
    std::string source;
    std::string destination;
    // Empty: no backup.
    std::string backup;
    // The destination keeps the source's place: replacing the source is meant.
    bool replacesSource = false;
};

// One item per source, in order.
std::vector<BatchItem> planBatch(const std::vector<BatchSource> &sources, const DestinationRule &rule);

// A plan that would write one file twice, or over a source it reads.
class EBatchRefused : public Exception
{
    using Exception::Exception;
};

// Throws EBatchRefused naming the files when two items write one file (a
// backup counts), when an item writes another item's source, or when an
// item writes its own source without replacesSource ("La destination est la
// source"). Paths are compared after resolving "." and "..", symbolic links
// and hard links.
void checkPlan(const std::vector<BatchItem> &items);

// What came of one file: its pass's result, or the message of its failure.
struct FileOutcome
{
    std::optional<FilterResult> result;
    std::string error;
};

// Filters one item: its destination's folder made when missing, its backup
// kept, then its pass. A failure comes back as the outcome's message; a pass
// stopped by EJobCancelled throws it on, its destination left as it was.
FileOutcome filterBatchItem(const BatchItem &item, const TextList &keywords, const ProgressReport &progress = {});

// Told, under a lock, after every block any file reads and after every file
// done: the files done and the bytes read so far over the whole batch.
using BatchProgress = std::function<void(std::size_t filesDone, std::uint64_t bytesRead)>;

// Filters every item on jobs threads (at least one); one outcome per item,
// in order. Before its pass, a file gets its destination's folder (created
// when missing) and its backup (see keepBackup).
std::vector<FileOutcome> runBatch(const std::vector<BatchItem> &items, const TextList &keywords, unsigned jobs,
                                  const BatchProgress &progress = {});

// Puts a copy of source at backup, replacing it in one rename: a hard link
// where the file system allows one (the replaced source then lives on under
// it), a copy otherwise. The source is never touched; a failure leaves no
// part-written backup and throws a FileError (Create) naming backup.
void keepBackup(const std::string &source, const std::string &backup);

} // namespace kova
