#pragma once
// The window's job over several sources of one folder: each is filtered, one
// after the other, into the destination folder under the name the window
// gives a single source's destination. The plan is checked whole before any
// file is written; then a file that fails does not stop the others. A
// cancelled job leaves the file in progress and those after it as they were;
// the files already done stay done.
//
// In the window's source name field, several names stand each in double
// quotes, separated by blanks ("a.lst" "b.lst"), as Qt's file dialog writes
// them.

#include "filter/batch.h"
#include "filter/joblaunch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kova {

// The names of a field holding at least two quoted names; empty for any
// other text, which names one file.
std::vector<std::string> quotedNames(const std::string &text);
// names, each in double quotes, separated by one blank.
std::string joinedQuotedNames(const std::vector<std::string> &names);

struct FilesRequest
{
    std::string sourceFolder;
    std::vector<std::string> sourceNames;
    std::string destinationFolder;
    // As the window's options say: see DestinationName.
    bool keepName = false;
    std::string extension;
};

// One item per source, in order; an empty destination folder puts each
// result beside its source.
std::vector<BatchItem> planFiles(const FilesRequest &request);

// Files that failed while the others went on: one line per file, naming it.
class EFilesFailed : public Exception
{
    using Exception::Exception;
};

class FilesJob : public LaunchedJob
{
public:
    FilesJob(const FilesRequest &request, TextList keywords, StatusSink &status);

    // A plan that writes one file twice or over a source throws its
    // EBatchRefused, naming the files, before anything is written.
    bool begin() override;
    void run() override;
    // "Fin du traitement" once every file had its pass (Done), then an
    // EFilesFailed when some failed. Cancelled: "Traitement annulé" and how
    // many files were done before (Refused).
    JobOutcome end(const std::exception_ptr &failure) override;

private:
    void filterItem(const BatchItem &item, std::uint64_t size);

    std::vector<BatchItem> m_items;
    TextList m_keywords;
    StatusSink &m_status;
    // Of each source, taken before any is filtered: one replaced in place
    // has another size afterwards.
    std::vector<std::uint64_t> m_sizes;
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_bytesDone = 0;
    std::size_t m_filesDone = 0;
    FilterResult m_total;
    std::vector<std::string> m_failures;
};

} // namespace kova
