// Many files filtered by one kovafilter-cli run, killed (SIGKILL, which
// nothing can catch) at random moments: every result must then be its old
// content, absent, or the whole new one, and a run again must make them all
// right.

#include "platform/filesystem.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kova {
namespace {

namespace fs = std::filesystem;
using platform::readWholeFile;

// Without a sync: the test's own files need not survive a power cut.
void writeFile(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

constexpr int kFiles = 250;
constexpr int kKills = 4;

// A listing of some KiB, told apart by its number.
std::string listing(int number)
{
    std::string text;
    for (int line = 0; line < 40 + number % 7 * 60; ++line)
        text += "00" + std::to_string(line) + " 3E 00  LD A," + std::to_string(number) +
            (line % 5 == 0 ? "  ; \\ROUT: module " : "  ; sans marque ") + std::to_string(number) + "\n";
    return text;
}

std::string sourceName(int number)
{
    return "src/m" + std::to_string(number) + ".lst";
}

std::string resultName(const std::string &folder, int number)
{
    return folder + "/m" + std::to_string(number) + "_lst.lst";
}

class BatchCommitTest : public testing::Test
{
protected:
    std::string path(const std::string &relative) const { return m_folder.path(relative); }

    void SetUp() override
    {
        fs::create_directories(path("src"));
        for (int i = 0; i < kFiles; ++i)
            writeFile(path(sourceName(i)), listing(i));
    }

    // Starts the program in the test's folder, its output thrown away.
    pid_t start(const std::vector<std::string> &arguments) const
    {
        std::vector<char *> argv{const_cast<char *>(KOVAFILTER_CLI_PATH)};
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&actions, m_folder.root().c_str());
        pid_t child = -1;
        const int failed = ::posix_spawn(&child, KOVAFILTER_CLI_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : child;
    }

    // The exit status of a run to its end.
    int run(const std::vector<std::string> &arguments) const
    {
        int status = 0;
        ::waitpid(start(arguments), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void killAfter(const std::vector<std::string> &arguments, std::chrono::microseconds delay) const
    {
        const pid_t child = start(arguments);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    // How long a whole run takes here, so that the kills fall inside one.
    std::chrono::microseconds runTime(const std::vector<std::string> &arguments) const
    {
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_EQ(run(arguments), 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    }

    test::TempFolder m_folder;
};

TEST_F(BatchCommitTest, AKilledRunLeavesEveryResultOldAbsentOrWhole)
{
    // The new texts, from a run to its end.
    const std::chrono::microseconds whole = runTime({"-q", "-r", "-o", "whole", "src"});
    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i)
        expected.push_back(readWholeFile(path(resultName("whole", i))));

    std::mt19937 random(std::random_device{}());
    for (int kill = 0; kill < kKills; ++kill) {
        // A folder each time: removing one costs more than a run.
        const std::string out = "out" + std::to_string(kill);
        const std::vector<std::string> walk{"-q", "-r", "-o", out, "src"};
        fs::create_directories(path(out));
        // A third of the results are there from before, to be replaced.
        for (int i = 0; i < kFiles; i += 3)
            writeFile(path(resultName(out, i)), "older result");
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<std::int64_t>(0, whole.count())(random));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " µs of a run of " +
                     std::to_string(whole.count()));
        killAfter(walk, delay);
        for (int i = 0; i < kFiles; ++i) {
            const std::string result = path(resultName(out, i));
            if (!fs::exists(result))
                continue;
            const std::string text = readWholeFile(result);
            if (text != expected[static_cast<std::size_t>(i)])
                EXPECT_TRUE(i % 3 == 0 && text == "older result") << result << " holds " << text.size() << " bytes";
        }
        ASSERT_EQ(run(walk), 0);
        for (int i = 0; i < kFiles; ++i)
            EXPECT_EQ(readWholeFile(path(resultName(out, i))), expected[static_cast<std::size_t>(i)])
                << resultName(out, i);
    }
}

} // namespace
} // namespace kova
