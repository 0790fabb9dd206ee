#include "settings/initfile.h"

#include "platform/filesystem.h"
#include "platform/process.h"
#include "settings/myutils.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace kova {

namespace {

std::unique_ptr<TInitFile> g_sharedInitFile;

// The executable's file name up to its first ".", and ".Ini".
std::string defaultFileName(const std::string &executablePath)
{
    const std::string name = filePart(executablePath);
    return name.substr(0, name.find('.')) + ".Ini";
}

// A bare file name is taken beside the executable (one joiner between them).
std::string besideExecutable(const std::string &executablePath, const std::string &name)
{
    const std::string folder = folderPart(executablePath);
    return folder.empty() ? name : pathInFolder(folder, name);
}

bool hasFolderPart(const std::string &path)
{
    return !folderPart(path).empty();
}

const std::string kUnreadFile = "le fichier existant n'a pas pu être lu";
const std::string kNotSettingsFile = "le fichier existant n'est pas un fichier de paramètres";
const std::string kNotRegularFile = "ce n'est pas un fichier ordinaire";

// A FIFO, a device or a socket (links followed): opening one may block, and
// replacing it would break what it serves. A folder is not one: it is taken
// as a missing file whose creation fails.
bool isSpecialFile(const std::string &path)
{
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    return !error && type != std::filesystem::file_type::regular
           && type != std::filesystem::file_type::directory;
}

bool hasSectionLine(const TextList &text)
{
    return std::any_of(text.lines().begin(), text.lines().end(),
                       [](const std::string &line) { return isSectionLine(line); });
}

} // namespace

void mergeOverDefaults(TInitData &settings, const TextList &defaults, const TextList &loaded)
{
    settings.assign(defaults);
    settings.MergeText(loaded);
}

void normaliseEntryNames(TInitData &settings)
{
    for (int i = 0; i < settings.count(); ++i) {
        const std::string &line = settings.at(i);
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals < 2 || line[equals - 1] != ' ')
            continue;
        std::string name = line.substr(0, equals);
        std::erase(name, ' ');
        settings.set(i, name + line.substr(equals));
    }
}

TInitFile::TInitFile()
    : TInitFile({}, platform::executablePath())
{
}

TInitFile::TInitFile(std::vector<std::string> parameters, std::string executablePath, std::string userFolder)
    : m_parameters(std::move(parameters))
    , m_executablePath(std::move(executablePath))
    , m_userFolder(std::move(userFolder))
{
    m_defaults.setDelimiter(';');
    ResolveFileName(std::string());
}

TInitFile::~TInitFile()
{
    if (!Modified() || m_iniPath.empty())
        return;
    try {
        writeFile();
    } catch (...) {
        // A destructor has no caller to tell; the shared file is flushed by
        // endInitFileUnit, which does report.
    }
}

void TInitFile::setIniPath(std::string path)
{
    m_folderToCreate.clear();
    setPath(std::move(path));
}

void TInitFile::ResolveFileName(const std::string &name)
{
    m_folderToCreate.clear();
    const IniFileParameter parameter = findIniFileParameter(m_parameters);
    const std::string path = parameter.value.value_or(name);
    if (path.empty())
        setPath(defaultPath());
    else
        setPath(hasFolderPart(path) ? path : besideExecutable(m_executablePath, path));
}

// A refusal belongs to the file it was made for.
void TInitFile::setPath(std::string path)
{
    if (path != m_iniPath)
        m_refusal.clear();
    m_iniPath = std::move(path);
}

void TInitFile::refuseWrites(std::string reason)
{
    m_refusal = std::move(reason);
    m_refusalReported = false;
}

// A file beside the executable is a portable copy's and wins; an installed
// program must not write into bin/, so the file is otherwise the user's own.
std::string TInitFile::defaultPath()
{
    const std::string fileName = defaultFileName(m_executablePath);
    const std::string beside = besideExecutable(m_executablePath, fileName);
    if (m_userFolder.empty() || platform::fileExists(beside))
        return beside;
    m_folderToCreate = m_userFolder;
    return joinPath(m_userFolder, fileName);
}

bool TInitFile::Open(const std::string &name)
{
    ResolveFileName(name);
    setModified(false);
    m_refusal.clear();
    if (isSpecialFile(m_iniPath)) {
        refuseWrites(kNotRegularFile);
        throw FileError(FileError::Operation::Open, m_iniPath, kNotRegularFile);
    }
    const bool missing = !platform::fileExists(m_iniPath);
    if (missing) {
        assign(m_defaults);
        Flush();
    } else {
        loadOverDefaults();
    }
    Normalize();
    return missing;
}

void TInitFile::loadOverDefaults()
{
    refuseWrites(kUnreadFile);
    const std::string content = platform::readWholeFile(m_iniPath);
    TextList loaded;
    loaded.setText(content);
    if (content.empty() || hasSectionLine(loaded))
        m_refusal.clear();
    else
        refuseWrites(kNotSettingsFile);
    mergeOverDefaults(*this, m_defaults, loaded);
}

void TInitFile::Normalize()
{
    normaliseEntryNames(*this);
}

void TInitFile::UpdateFile()
{
    if (!Modified())
        return;
    if (m_iniPath.empty())
        throw EFilerError("Fichier non assigné, TInitFile");
    if (writeFile())
        setModified(false);
}

void TInitFile::Flush()
{
    if (m_iniPath.empty())
        return;
    Normalize();
    if (writeFile())
        setModified(false);
}

// False when the write is refused and the user has been told already.
bool TInitFile::writeFile()
{
    if (m_refusal.empty() && isSpecialFile(m_iniPath))
        refuseWrites(kNotRegularFile);
    if (!m_refusal.empty()) {
        if (m_refusalReported)
            return false;
        m_refusalReported = true;
        throw FileError(FileError::Operation::Create, m_iniPath, m_refusal + ", il n'est pas remplacé");
    }
    createConfigFolder();
    platform::writeWholeFileAtomically(m_iniPath, text());
    return true;
}

void TInitFile::createConfigFolder() const
{
    if (m_folderToCreate.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(m_folderToCreate, error);
    if (error)
        throw FileError(FileError::Operation::Create, m_iniPath, "le dossier « " + m_folderToCreate + " » n'a pas pu être créé : "
                                           + error.message());
}

std::string userSettingsFolder(const platform::EnvironmentLookup &environment)
{
    const std::string configHome = platform::userConfigHome(environment);
    return configHome.empty() ? configHome : pathInFolder(configHome, "kovafilter");
}

TInitFile &SharedInitFile()
{
    if (!g_sharedInitFile)
        throw ProgrammingError("SharedInitFile used before startInitFileUnit");
    return *g_sharedInitFile;
}

void startInitFileUnit(std::vector<std::string> parameters, std::string executablePath, std::string userFolder)
{
    g_sharedInitFile = std::make_unique<TInitFile>(std::move(parameters), std::move(executablePath),
                                                   std::move(userFolder));
}

void endInitFileUnit()
{
    // Released even when the final write fails; the error goes to the caller.
    const std::unique_ptr<TInitFile> file = std::move(g_sharedInitFile);
    if (file)
        file->Flush();
}

} // namespace kova
