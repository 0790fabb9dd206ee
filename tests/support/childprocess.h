#pragma once
// Runs part of a test in a forked child, to see from outside what a process
// leaves behind when it runs under other ids or limits, or is ended by a
// signal. The child sends texts (its reports) through a pipe; the checks stay
// in the parent. The child ends with _exit, so the objects it shares with the
// parent (a temporary folder) are not destroyed twice.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kova::test {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

inline bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// Gives path and everything under it to nobody when the test runs as root,
// so that a child running as nobody meets it as its own.
inline void handToNobody(const std::string &path)
{
    if (!runsAsRoot())
        return;
    const auto giveAway = [](const std::filesystem::path &one) {
        if (::lchown(one.c_str(), kNobody, kNoGroup) != 0)
            throw std::system_error(errno, std::generic_category(), "lchown " + one.string());
    };
    giveAway(path);
    for (const auto &entry : std::filesystem::recursive_directory_iterator(path))
        giveAway(entry.path());
}

enum class Privileges {
    Kept,
    // A child of root becomes nobody, with the extra groups given; any other
    // user holds no privileges already and stays who they are.
    Dropped,
};

namespace detail {
inline int g_reportDescriptor = -1;
}

// In the child: sends one report to the parent.
inline void reportToParent(const std::string &text)
{
    const std::string framed = text + '\0';
    [[maybe_unused]] const ssize_t written = ::write(detail::g_reportDescriptor, framed.data(), framed.size());
}

class ChildProcess
{
public:
    // The child runs body and reports what it returns, or "exception: " and
    // the message of what it throws.
    explicit ChildProcess(const std::function<std::string()> &body, Privileges privileges = Privileges::Kept,
                          const std::vector<gid_t> &extraGroups = {})
    {
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            detail::g_reportDescriptor = ends[1];
            runChild(body, privileges, extraGroups);
        }
        ::close(ends[1]);
        m_reports = ends[0];
    }

    ~ChildProcess()
    {
        if (m_pid > 0 && m_status < 0) {
            ::kill(m_pid, SIGKILL);
            end();
        }
        ::close(m_reports);
    }

    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // The next report, or the empty text when the child ended without one.
    std::string nextReport()
    {
        std::string report;
        char byte;
        while (::read(m_reports, &byte, 1) == 1 && byte != '\0')
            report += byte;
        return report;
    }

    void kill(int signal) const { ::kill(m_pid, signal); }

    // Waits for the child: "exit N" or "signal N".
    std::string end()
    {
        if (m_status < 0)
            ::waitpid(m_pid, &m_status, 0);
        if (WIFSIGNALED(m_status))
            return "signal " + std::to_string(WTERMSIG(m_status));
        return "exit " + std::to_string(WEXITSTATUS(m_status));
    }

private:
    [[noreturn]] static void runChild(const std::function<std::string()> &body, Privileges privileges,
                                      const std::vector<gid_t> &extraGroups)
    {
        if (privileges == Privileges::Dropped && runsAsRoot()
            && (::setgroups(extraGroups.size(), extraGroups.data()) != 0 || ::setgid(kNoGroup) != 0
                || ::setuid(kNobody) != 0)) {
            reportToParent("could not become nobody");
            ::_exit(1);
        }
        try {
            reportToParent(body());
        } catch (const std::exception &error) {
            reportToParent(std::string("exception: ") + error.what());
        }
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_reports = -1;
    int m_status = -1;
};

// What body returns in a child; how the child ended when it reported nothing.
inline std::string reportFromChild(const std::function<std::string()> &body,
                                   Privileges privileges = Privileges::Kept, const std::vector<gid_t> &extraGroups = {})
{
    ChildProcess child(body, privileges, extraGroups);
    const std::string report = child.nextReport();
    const std::string ending = child.end();
    return report.empty() && ending != "exit 0" ? "child ended by " + ending : report;
}

} // namespace kova::test
