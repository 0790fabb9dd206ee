#include "platform/process.h"

#include <filesystem>
#include <system_error>

namespace kova::platform {

namespace {

const Process *g_installed = nullptr;

} // namespace

SystemProcess::SystemProcess(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        m_parameters.emplace_back(argv[i]);
}

std::string SystemProcess::executablePath() const
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string SystemProcess::currentFolder() const
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

const Process &currentProcess()
{
    static const SystemProcess defaultProcess;
    return g_installed ? *g_installed : defaultProcess;
}

void setCurrentProcess(const Process *process)
{
    g_installed = process;
}

} // namespace kova::platform
