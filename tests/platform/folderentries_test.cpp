/*
 * Builds real folders under a temporary root and checks what folderEntries reports: the name and
 * kind of each entry, or an error when the path can't be listed. entriesOf reduces a listing to
 * name and kind pairs and keeps their order. One comparison with an expected list thus checks
 * names, kinds and sorting together, and a missing or extra entry fails it too.
 */
#include "platform/folderentries.h"

#include "platform/filesystem.h"

#include "support/expectthrow.h"
#include "support/tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace kova::platform {
namespace {

using Entries = std::vector<std::pair<std::string, EntryKind>>;

Entries entriesOf(const std::string &folder)
{
    Entries entries;
    for (const FolderEntry &entry : folderEntries(folder))
        entries.emplace_back(entry.name, entry.kind);
    return entries;
}

// Every kind a walk tells apart, links told from what they lead to.
TEST(FolderEntries, TellEachKindSortedByName)
{
    test::TempFolder folder;
    writeWholeFileAtomically(folder.path("file"), "x");
    std::filesystem::create_directory(folder.path("folder"));
    // The expected list has no entry for this file, so the listing must stay at the first level.
    writeWholeFileAtomically(folder.path("folder/inside"), "x");
    std::filesystem::create_symlink(folder.path("file"), folder.path("linked-file"));
    std::filesystem::create_symlink(folder.path("folder"), folder.path("linked-folder"));
    // Nothing named gone is created, so the link must be listed as dangling rather than fail the
    // whole listing.
    std::filesystem::create_symlink(folder.path("gone"), folder.path("dangling"));
    // The check stops the test here on failure, since linked-fifo would otherwise dangle and fail
    // for a misleading reason.
    ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0600), 0);
    // Links have kinds of their own for files and folders, but a link to a fifo is Other, like the
    // fifo itself.
    std::filesystem::create_symlink(folder.path("fifo"), folder.path("linked-fifo"));
    // Two links deep: chained leads to linked-file, then to file, and takes its kind from the end
    // of the chain.
    std::filesystem::create_symlink(folder.path("linked-file"), folder.path("chained"));
    writeWholeFileAtomically(folder.path(".hidden"), "x");

    EXPECT_EQ(entriesOf(folder.root()),
              (Entries{
                  {".hidden", EntryKind::File},
                  {"chained", EntryKind::LinkedFile},
                  {"dangling", EntryKind::DanglingLink},
                  {"fifo", EntryKind::Other},
                  {"file", EntryKind::File},
                  {"folder", EntryKind::Folder},
                  {"linked-fifo", EntryKind::Other},
                  {"linked-file", EntryKind::LinkedFile},
                  {"linked-folder", EntryKind::LinkedFolder},
              }));
}

TEST(FolderEntries, EmptyFolderHasNone)
{
    test::TempFolder folder;
    EXPECT_EQ(entriesOf(folder.root()), Entries{});
}

TEST(FolderEntries, MissingFolderIsAnOpenErrorNamingIt)
{
    test::TempFolder folder;
    EXPECT_FILE_ERROR(folderEntries(folder.path("missing")), Open,
                      testing::HasSubstr("« " + folder.path("missing") + " »"));
    // A path that exists but is a file fails as an Open error too, here with the French text for a
    // path element that is not a folder.
    writeWholeFileAtomically(folder.path("file"), "x");
    EXPECT_FILE_ERROR(folderEntries(folder.path("file")), Open, testing::HasSubstr("Un élément du chemin n'est pas un dossier"));
}

} // namespace
} // namespace kova::platform
