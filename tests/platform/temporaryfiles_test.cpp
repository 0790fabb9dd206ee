// The removal list of temporary files: SIGINT, SIGTERM and SIGHUP remove the
// files listed, and only those, then end the program as they would have; an
// ignored signal and a handler of the program's own stay as they were; a
// signal that comes while the list changes waits for the change. Each case
// runs in a child process, which the signal ends.
#include "platform/temporaryfiles.h"

#include "support/casename.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace kova::platform {
namespace {

using test::PrintTo;

using test::ChildProcess;

void makeFile(const std::string &path)
{
    std::ofstream(path) << "temporaire";
}

// Set in the child before the file is listed.
enum class Disposition { Default, Ignored, OwnHandler };

volatile std::sig_atomic_t g_ownHandlerRan = 0;

extern "C" void ownHandler(int)
{
    g_ownHandlerRan = 1;
}

void setDisposition(int signal, Disposition disposition)
{
    if (disposition == Disposition::Ignored)
        std::signal(signal, SIG_IGN);
    else if (disposition == Disposition::OwnHandler)
        std::signal(signal, ownHandler);
}

struct SignalCase
{
    const char *name;
    int signal;
    Disposition disposition;
    // Listed, then taken off the list again before the signal.
    bool takenOff;
    // How the child ends: "signal N", or "exit 0" when it lived on.
    std::string ending;
    bool listedFileRemoved;
};

const SignalCase kSignalCases[] = {
    {"TermRemovesTheListedFile", SIGTERM, Disposition::Default, false, "signal 15", true},
    {"IntRemovesTheListedFile", SIGINT, Disposition::Default, false, "signal 2", true},
    {"HupRemovesTheListedFile", SIGHUP, Disposition::Default, false, "signal 1", true},
    {"AFileTakenOffTheListStays", SIGTERM, Disposition::Default, true, "signal 15", false},
    {"AnIgnoredSignalStaysIgnored", SIGTERM, Disposition::Ignored, false, "exit 0", false},
    {"AHandlerOfTheProgramsOwnStays", SIGHUP, Disposition::OwnHandler, false, "exit 0", false},
};

class RemovalOnSignal : public testing::TestWithParam<SignalCase>
{
protected:
    test::TempFolder m_folder;
};

TEST_P(RemovalOnSignal, RemovesOnlyTheListedFilesAndEndsAsTheSignalWould)
{
    const SignalCase &c = GetParam();
    const std::string listed = m_folder.path("kova.tmp");
    const std::string unlisted = m_folder.path("tmp.txt");
    makeFile(unlisted);
    ChildProcess child([&] {
        setDisposition(c.signal, c.disposition);
        {
            RemovalListUpdate update;
            makeFile(listed);
            update.add(listed);
        }
        if (c.takenOff)
            RemovalListUpdate().remove(listed);
        ::raise(c.signal);
        return g_ownHandlerRan ? std::string("own handler ran") : std::string("lived on");
    });
    const std::string report = child.nextReport();
    EXPECT_EQ(child.end(), c.ending);
    if (c.disposition == Disposition::OwnHandler) {
        EXPECT_EQ(report, "own handler ran");
    }
    EXPECT_EQ(std::filesystem::exists(listed), !c.listedFileRemoved);
    EXPECT_TRUE(std::filesystem::exists(unlisted)) << "a file never listed is never removed";
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalOnSignal, testing::ValuesIn(kSignalCases), test::caseName);

// A file made while the update holds the signals is listed before the
// signal acts; without the hold it would outlive the program.
TEST(RemovalListUpdate, ASignalWhileTheListChangesWaitsForTheChange)
{
    test::TempFolder folder;
    const std::string listed = folder.path("kova.tmp");
    ChildProcess child([&] {
        RemovalListUpdate update;
        makeFile(listed);
        ::raise(SIGTERM);
        test::reportToParent("held while the list changes");
        update.add(listed);
        return std::string();
    });
    EXPECT_EQ(child.nextReport(), "held while the list changes");
    EXPECT_EQ(child.end(), "signal 15");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

// Several files listed by one program go together; one taken off stays.
TEST(RemovalListUpdate, EveryListedFileGoesAndOnlyThose)
{
    test::TempFolder folder;
    const std::vector<std::string> names = {"a.tmp", "b.tmp", "c.tmp", "d.tmp"};
    ChildProcess child([&] {
        for (const std::string &name : names) {
            RemovalListUpdate update;
            makeFile(folder.path(name));
            update.add(folder.path(name));
        }
        {
            RemovalListUpdate update;
            std::filesystem::rename(folder.path("c.tmp"), folder.path("c.lst"));
            update.remove(folder.path("c.tmp"));
        }
        ::raise(SIGINT);
        return std::string("lived on");
    });
    EXPECT_EQ(child.end(), "signal 2");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"c.lst"});
}

} // namespace
} // namespace kova::platform
