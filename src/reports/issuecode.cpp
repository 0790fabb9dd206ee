/*
 * Maps an issue to its code by its problem alone, save for wide text, where the reason decides
 * too. The views returned point at string literals, so they stay valid after the issue is gone.
 */
#include "reports/issuecode.h"

namespace kova {

using jobs::Problem;

std::string_view issueCode(const jobs::Issue &issue)
{
    // Without a default label, a compiler that warns of unhandled enumerators can point out a new
    // problem that has no word here.
    switch (issue.problem) {
    case Problem::MissingSource:
        return "missing";
    case Problem::UnreadableSource:
        return "unreadable";
    case Problem::SourceIsFolder:
        return "folder";
    case Problem::NotRegularSource:
        return "not-regular";
    case Problem::DestinationIsSource:
        return "destination-is-source";
    case Problem::TwoSourcesOneDestination:
        return "two-sources-one-destination";
    case Problem::DestinationIsAnotherSource:
        return "destination-is-another-source";
    case Problem::UnreadableFolder:
        return "unreadable-folder";
    case Problem::DanglingLink:
        return "dangling-link";
    case Problem::LinkedFolder:
        return "linked-folder";
    case Problem::NotRegularFile:
        // The same word as for NotRegularSource: the code alone does not tell the two apart.
        return "not-regular";
    case Problem::BinaryFile:
        return "binary";
    case Problem::WideText:
        // Only the exact reason "UTF-32" gives utf32; every other reason gives utf16.
        return issue.reason == "UTF-32" ? "utf32" : "utf16";
    case Problem::MarkWithoutWideText:
        return "mark-without-wide-text";
    case Problem::CtrlZInPlace:
        return "text-after-ctrl-z-in-place";
    case Problem::BackupExists:
        return "backup-exists";
    case Problem::BackupIsLinkOfFile:
        return "backup-is-link";
    case Problem::UnsafeLink:
        return "link-refused";
    case Problem::ChangedDuringJob:
        return "changed-while-read";
    case Problem::FileFailure:
        return "file-error";
    }
    // Reached only by a value outside the cases above.
    return "file-error";
}

} // namespace kova
