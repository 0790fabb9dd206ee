#pragma once
// What the running process was started with: its parameters (as the system
// split them, program path left out), its executable's path and its current
// folder. Code asks currentProcess(); tests install a fixed one.

#include <string>
#include <vector>

namespace kova::platform {

class Process
{
public:
    virtual ~Process() = default;
    virtual std::vector<std::string> parameters() const = 0;
    virtual std::string executablePath() const = 0;
    virtual std::string currentFolder() const = 0;
};

// The real process; the program entry builds it from main's arguments.
class SystemProcess : public Process
{
public:
    SystemProcess() = default;
    SystemProcess(int argc, char **argv);
    std::vector<std::string> parameters() const override { return m_parameters; }
    std::string executablePath() const override;
    std::string currentFolder() const override;

private:
    std::vector<std::string> m_parameters;
};

// A process described in full, for tests and tools.
class FixedProcess : public Process
{
public:
    FixedProcess(std::vector<std::string> parameters, std::string executablePath,
                 std::string currentFolder = ".")
        : m_parameters(std::move(parameters))
        , m_executablePath(std::move(executablePath))
        , m_currentFolder(std::move(currentFolder))
    {
    }
    std::vector<std::string> parameters() const override { return m_parameters; }
    std::string executablePath() const override { return m_executablePath; }
    std::string currentFolder() const override { return m_currentFolder; }

private:
    std::vector<std::string> m_parameters;
    std::string m_executablePath;
    std::string m_currentFolder;
};

// The installed process, or a SystemProcess without parameters when none is.
const Process &currentProcess();
// Installs process (not owned) as the current one; nullptr restores the default.
void setCurrentProcess(const Process *process);

// Installs a process for the lifetime of this object.
class ScopedProcess
{
public:
    explicit ScopedProcess(const Process &process) { setCurrentProcess(&process); }
    ~ScopedProcess() { setCurrentProcess(nullptr); }
    ScopedProcess(const ScopedProcess &) = delete;
    ScopedProcess &operator=(const ScopedProcess &) = delete;
};

} // namespace kova::platform
