#include "settings/initfile.h"

#include "platform/filesystem.h"
#include "platform/process.h"
#include "settings/myutils.h"
#include "text/exceptions.h"
#include "text/paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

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
std::string besideExecutable(const std::string &name)
{
    const std::string folder = folderPart(platform::currentProcess().executablePath());
    if (folder.empty())
        return name;
    return folder.back() == kNativePaths.joiner ? folder + name : joinPath(folder, name);
}

std::string userConfigFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QFile::encodeName(folder).toStdString();
}

bool hasFolderPart(const std::string &path)
{
    return !folderPart(path).empty();
}

} // namespace

TInitFile::TInitFile()
{
    m_defaults.setDelimiter(';');
    ResolveFileName(std::string());
}

TInitFile::~TInitFile()
{
    if (!Modified() || m_iniPath.empty())
        return;
    try {
        WriteFile();
    } catch (...) {
        // A destructor has no caller to tell; the shared file is flushed by
        // EndInitFileUnit, which does report.
    }
}

void TInitFile::SetIniPath(std::string path)
{
    m_iniPath = std::move(path);
    m_folderToCreate.clear();
    m_unreadFile = false;
}

void TInitFile::ResolveFileName(const std::string &name)
{
    m_folderToCreate.clear();
    const IniFileParameter parameter = FindIniFileParameter(platform::currentProcess().parameters());
    const std::string path = parameter.value.value_or(name);
    if (path.empty())
        m_iniPath = defaultPath();
    else
        m_iniPath = hasFolderPart(path) ? path : besideExecutable(path);
}

// Beside the executable, or in the user's configuration folder when the
// executable's folder cannot be written (an installed program).
std::string TInitFile::defaultPath()
{
    const std::string executable = platform::currentProcess().executablePath();
    const std::string fileName = defaultFileName(executable);
    if (platform::isWritableFolder(folderPart(executable)))
        return besideExecutable(fileName);
    const std::string configFolder = userConfigFolder();
    if (configFolder.empty())
        return besideExecutable(fileName);
    m_folderToCreate = configFolder;
    return joinPath(configFolder, fileName);
}

bool TInitFile::Open(const std::string &name)
{
    ResolveFileName(name);
    SetModified(false);
    const bool missing = !platform::fileExists(m_iniPath);
    if (missing) {
        assign(m_defaults);
        Flush();
    } else {
        TextList loaded;
        m_unreadFile = true;
        loaded.setText(platform::readWholeFile(m_iniPath));
        m_unreadFile = false;
        assign(m_defaults);
        MergeText(loaded);
    }
    Normalize();
    return missing;
}

void TInitFile::Normalize()
{
    for (int i = 0; i < count(); ++i) {
        const std::string &line = at(i);
        const size_t blank = line.find(" =");
        if (blank == std::string::npos || blank == 0)
            continue;
        std::string name = line.substr(0, blank + 1);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        set(i, name + line.substr(blank + 1));
    }
}

void TInitFile::UpdateFile()
{
    if (!Modified())
        return;
    if (m_iniPath.empty())
        throw EFilerError("Fichier non assigné, TInitFile");
    WriteFile();
    SetModified(false);
}

void TInitFile::Flush()
{
    if (m_iniPath.empty())
        return;
    Normalize();
    WriteFile();
    SetModified(false);
}

void TInitFile::WriteFile()
{
    if (m_unreadFile)
        throw EFCreateError(m_iniPath, "le fichier existant n'a pas pu être lu, il n'est pas remplacé");
    if (!m_folderToCreate.empty())
        QDir().mkpath(QFile::decodeName(m_folderToCreate.c_str()));
    platform::writeWholeFileAtomically(m_iniPath, text());
}

TInitFile &SharedInitFile()
{
    if (!g_sharedInitFile)
        throw Exception("SharedInitFile used before StartInitFileUnit");
    return *g_sharedInitFile;
}

const std::vector<std::string> &TrueWords()
{
    static const std::vector<std::string> words{"True", "Oui", "Yes", "O", "Y", "Vrai", "1"};
    return words;
}

const std::vector<std::string> &FalseWords()
{
    static const std::vector<std::string> words{"False", "Non", "No", "N", "Faux", "0"};
    return words;
}

void StartInitFileUnit()
{
    g_sharedInitFile = std::make_unique<TInitFile>();
}

void EndInitFileUnit()
{
    // Released even when the final write fails; the error goes to the caller.
    const std::unique_ptr<TInitFile> file = std::move(g_sharedInitFile);
    if (file)
        file->Flush();
}

} // namespace kova
