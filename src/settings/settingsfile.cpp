#include "settings/settingsfile.h"

#include "platform/fileidentity.h"
#include "platform/filesystem.h"
#include "platform/folderlock.h"
#include "platform/process.h"
#include "settings/commandline.h"
#include "settings/editedtext.h"
#include "settings/sectionedtext.h"
#include "settings/settingsmerge.h"
#include "text/exceptions.h"
#include "text/namequoting.h"
#include "text/paths.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace kova {

namespace {

constexpr std::string_view kSystemFolders[] = {"/usr", "/opt"};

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

// Where packages install programs for every user: nothing there is the
// settings of the one running it.
bool inSystemFolder(const std::string &path)
{
    return std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders), [&](std::string_view folder) {
        return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
    });
}

// A copy unpacked by its user, outside the system's folders, in a folder of
// that user's own: nobody else can have put a settings file beside it.
bool isPortableCopy(const std::string &executablePath)
{
    const std::string folder = folderPart(executablePath);
    return !folder.empty() && !inSystemFolder(folder) && platform::ownedByProcessUser(folder);
}

bool hasFolderPart(const std::string &path)
{
    return !folderPart(path).empty();
}

const std::string kNotSettingsFile = "ce n'est pas un fichier de paramètres (aucune ligne de section « [...] »)";
const std::string kNotRegularFile = "ce n'est pas un fichier ordinaire";
const std::string kFolder = "c'est un dossier";
// Said once, with the reason the file cannot be used.
const std::string kWorkingInMemory = " ; les paramètres restent en mémoire, ce fichier n'est pas remplacé";
const std::string kNoSettingsFolder =
    "Aucun dossier personnel (ni $HOME ni le compte n'en donnent) : les paramètres ne sont pas enregistrés";

// A FIFO, a device or a socket (links followed): opening one may block, and
// replacing it would break what it serves. A folder that appears after the
// file was read is not one: each write to it fails and says so.
bool isSpecialFile(const std::string &path)
{
    const std::optional<platform::FileStatus> status = platform::statusOf(path);
    return status && status->kind == platform::FileKind::Stream;
}

// The reader refuses a file over kWholeFileLimit: one written larger would
// leave the program on its defaults at every later start.
void refuseUnreadableSize(const std::string &path, std::size_t size)
{
    if (size <= platform::kWholeFileLimit)
        return;
    throw FileError(FileError::Operation::Write, path,
                    "il ferait " + std::to_string(size) + " octets, plus que la taille permise à la lecture (" +
                        std::to_string(platform::kWholeFileLimit >> 20) + " Mio) : il n'est pas remplacé");
}

bool hasSectionLine(const TextList &text)
{
    return std::any_of(text.lines().begin(), text.lines().end(),
                       [](const std::string &line) { return isSectionLine(line); });
}

} // namespace

TextList readSettingsFile(const std::string &path)
{
    if (const std::optional<platform::FileStatus> status = platform::statusOf(path)) {
        if (status->kind == platform::FileKind::Folder)
            throw FileError(FileError::Operation::Open, path, kFolder);
        if (status->kind == platform::FileKind::Stream)
            throw FileError(FileError::Operation::Open, path, kNotRegularFile);
    }
    TextList loaded;
    loaded.setText(readEditedText(path));
    if (!loaded.isEmpty() && !hasSectionLine(loaded))
        throw FileError(FileError::Operation::Read, path, kNotSettingsFile);
    return loaded;
}

void mergeOverDefaults(SettingsText &settings, const TextList &defaults, const TextList &loaded)
{
    settings.assign(defaults);
    settings.mergeText(loaded);
}

TextList normalisedSettingsText(const TextList &text)
{
    SettingsText normalised;
    mergeOverDefaults(normalised, TextList(), text);
    normalised.normaliseEntryNames();
    return normalised.textList();
}

SettingsFile::SettingsFile()
    : SettingsFile({}, platform::executablePath())
{
}

SettingsFile::SettingsFile(std::vector<std::string> parameters, std::string executablePath, std::string userFolder)
    : m_parameters(std::move(parameters))
    , m_executablePath(std::move(executablePath))
    , m_userFolder(std::move(userFolder))
{
    m_defaults.setDelimiter(';');
    resolveFileName(std::string());
}

SettingsFile::~SettingsFile()
{
    if (!isModified() || m_iniPath.empty())
        return;
    try {
        writeFile(WriteForm::AsChanged);
    } catch (...) {
        // A destructor has no caller to tell; the program flushes its
        // settings before, which does report.
    }
}

void SettingsFile::setIniPath(std::string path)
{
    m_folderToCreate.clear();
    setPath(std::move(path));
}

void SettingsFile::resolveFileName(const std::string &name)
{
    m_folderToCreate.clear();
    const IniFileParameter parameter = findIniFileParameter(m_parameters);
    const std::string path = parameter.value.value_or(name);
    if (path.empty())
        setPath(inDefaultFolder(defaultFileName(m_executablePath)));
    else
        setPath(hasFolderPart(path) ? path : inDefaultFolder(path));
}

// A refusal belongs to the file it was made for.
void SettingsFile::setPath(std::string path)
{
    if (path != m_iniPath)
        m_refusal.clear();
    m_iniPath = std::move(path);
}

void SettingsFile::refuseWrites(std::string reason)
{
    m_refusal = std::move(reason);
    m_refusalReported = false;
}

// A file beside a portable copy of the program wins; an installed program
// must not read or write in bin/, so the file is otherwise the user's own,
// and without a user folder there is none (empty).
std::string SettingsFile::defaultFolder()
{
    const std::string beside = besideExecutable(m_executablePath, defaultFileName(m_executablePath));
    if (isPortableCopy(m_executablePath) && platform::fileExists(beside))
        return folderPart(beside);
    m_folderToCreate = m_userFolder;
    return m_userFolder;
}

// A name without a folder lies where the default file lies.
std::string SettingsFile::inDefaultFolder(const std::string &fileName)
{
    const std::string folder = defaultFolder();
    return folder.empty() ? folder : pathInFolder(folder, fileName);
}

bool SettingsFile::open(const std::string &name)
{
    resolveFileName(name);
    setModified(false);
    m_refusal.clear();
    if (m_iniPath.empty())
        keepInMemoryOnly();
    // A dangling link is a missing file, created where the link leads.
    const bool missing = !platform::statusOf(m_iniPath);
    if (missing) {
        assign(m_defaults);
        writeNormalised();
    } else {
        loadOverDefaults();
    }
    normaliseEntryNames();
    m_textRead = textList();
    return missing;
}

// Nowhere to keep the settings: they are the defaults, in memory, and the
// user is told once.
void SettingsFile::keepInMemoryOnly()
{
    assign(m_defaults);
    normaliseEntryNames();
    refuseWrites(kNoSettingsFolder);
    m_refusalReported = true;
    throw Exception(kNoSettingsFolder);
}

// A file that cannot be used leaves the defaults in memory and is never
// replaced; the error says so, and the writes that follow say nothing more.
void SettingsFile::loadOverDefaults()
{
    try {
        mergeOverDefaults(*this, m_defaults, readSettingsFile(m_iniPath));
    } catch (const FileError &unusable) {
        assign(m_defaults);
        normaliseEntryNames();
        setModified(false);
        refuseWrites(unusable.reason());
        m_refusalReported = true;
        throw FileError(unusable.operation(), m_iniPath, unusable.reason() + kWorkingInMemory);
    }
}

void SettingsFile::writeChanges()
{
    if (!isModified())
        return;
    if (m_iniPath.empty() && m_refusal.empty())
        throw Exception("Aucun fichier de paramètres n'est choisi : les paramètres ne sont pas enregistrés");
    if (writeFile(WriteForm::AsChanged))
        setModified(false);
}

void SettingsFile::writeNormalised()
{
    if (m_iniPath.empty())
        return;
    normaliseEntryNames();
    if (writeFile(WriteForm::Normalised))
        setModified(false);
}

// False when the write is refused and the user has been told already.
bool SettingsFile::writeFile(WriteForm form)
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
    const platform::FolderLock lock(folderPart(m_iniPath));
    const std::string text = textToWrite(form).text();
    refuseUnreadableSize(m_iniPath, text.size());
    platform::writeWholeFileAtomically(m_iniPath, text);
    m_textRead = textList();
    return true;
}

// Another program may have written the file since this one read it: only
// what changed here since then goes over the file as it is now. A file gone
// meanwhile gets the whole text. The file is normalised before the changes
// go over it, so that an entry found as 'Key =v' takes this program's 'Key='.
TextList SettingsFile::textToWrite(WriteForm form) const
{
    if (!platform::statusOf(m_iniPath))
        return textList();
    TextList onDisk = readSettingsFile(m_iniPath);
    if (form == WriteForm::Normalised)
        onDisk = normalisedSettingsText(onDisk);
    return changesAppliedOver(onDisk, m_textRead, textList());
}

void SettingsFile::createConfigFolder() const
{
    if (m_folderToCreate.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(m_folderToCreate, error);
    if (error)
        throw FileError(FileError::Operation::Create, m_iniPath, "le dossier " + quotedName(m_folderToCreate) + " n'a pas pu être créé : "
                                           + systemReason(error.value()));
}

std::string userSettingsFolder(const platform::EnvironmentLookup &environment,
                               const platform::AccountHomeLookup &accountHome)
{
    const std::string configHome = platform::userConfigHome(environment, accountHome);
    return configHome.empty() ? configHome : pathInFolder(configHome, "kovafilter");
}

} // namespace kova
