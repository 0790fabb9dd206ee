#pragma once
// SettingsFile: a settings text bound to its file, named after the executable
// (".Ini") unless the command line names another file with "IniFile" (see
// findIniFileParameter); both are given at construction, and the command line
// may be replaced later. The default file beside the executable is used when
// it exists there and the executable is a portable copy (outside /usr and
// /opt, in a folder of the user's own); otherwise it goes to the user's
// settings folder, created at the first write. A name without a folder lies
// in the default file's folder. Nothing is read or written beside an
// installed program.
// open() loads the file over defaults() or creates it from them. A write takes
// a lock on the file's folder, applies what this object changed since open
// or its last write over the file as it is now (another program may have
// written it meanwhile: see settingsmerge.h) and replaces the file
// atomically; a failed write raises a FileError (Create or Write) naming
// the path and keeps isModified(). writeNormalised first brings the file as
// found into the form open reads it in (see normalisedSettingsText), so the
// end of a run leaves a normalised file, other programs' sections included.
// A text over
// platform::kWholeFileLimit bytes, which no reader would take back, is never
// written: the write raises a FileError (Write) and the file stays as it was.
//
// Only a regular file (or a link to one) is ever replaced, and only one that
// open could read and found to be a settings file (see readSettingsFile).
// Otherwise the program works on with the defaults in memory: open raises a
// FileError saying why and that the file stays as it is (a FIFO, device or
// socket is not even opened), and the writes after it are skipped silently,
// keeping isModified(). A path that becomes a FIFO, device or socket later is
// refused at the first write, which raises a FileError (Create) once. A new
// path, or a new Open, lifts the refusal.

#include "platform/environment.h"
#include "settings/settingstext.h"

#include <string>
#include <vector>

namespace kova {

class SettingsFile : public SettingsText
{
public:
    // No parameters, beside the running executable.
    SettingsFile();
    // userFolder: where the default file goes when none stands beside the
    // executable; empty when the user has no such folder: then there is no
    // file, open raises an Exception saying so and later writes are skipped.
    SettingsFile(std::vector<std::string> parameters, std::string executablePath, std::string userFolder = {});
    // Writes the text when isModified() (not normalised); never throws.
    ~SettingsFile() override;

    const std::string &iniPath() const { return m_iniPath; }
    void setIniPath(std::string path);
    TextList &defaults() { return m_defaults; }
    // The command line the next path resolution reads.
    void setParameters(std::vector<std::string> parameters) { m_parameters = std::move(parameters); }

    void resolveFileName(const std::string &name);
    bool open(const std::string &name);
    void writeChanges();
    void writeNormalised();

private:
    std::string defaultFolder();
    std::string inDefaultFolder(const std::string &fileName);
    void setPath(std::string path);
    void loadOverDefaults();
    // AsChanged writes the file as found with this object's changes;
    // Normalised also brings the rest of it into the form open reads.
    enum class WriteForm { AsChanged, Normalised };
    bool writeFile(WriteForm form);
    void createConfigFolder() const;
    void refuseWrites(std::string reason);
    void keepInMemoryOnly();
    TextList textToWrite(WriteForm form) const;

    std::vector<std::string> m_parameters;
    std::string m_executablePath;
    std::string m_userFolder;
    std::string m_iniPath;
    TextList m_defaults;
    // The text as this program last read or wrote the file: what it changed
    // since is what a write applies over the file as found.
    TextList m_textRead;
    std::string m_folderToCreate;  // the user's settings folder, when the path lies in it
    // Why the file at the path must not be replaced (empty when it may be):
    // writing would put our text in place of content nobody has seen.
    std::string m_refusal;
    bool m_refusalReported = false;
};

// "kovafilter" in the user's configuration folder; empty when the
// environment gives no such folder.
std::string userSettingsFolder(const platform::EnvironmentLookup &environment,
                               const platform::AccountHomeLookup &accountHome = platform::processAccountHome);

// The settings file at path, read as an edited text (see editedtext.h). A
// FileError says why it cannot be used: a folder, FIFO, device or socket
// (Open, none of them opened), a file that cannot be read or is over
// platform::kWholeFileLimit, or text without a section line (Read): a
// listing or other data named by mistake. An empty file is a settings file.
TextList readSettingsFile(const std::string &path);
// How open() reads a settings text: the defaults, with every section of loaded
// merged over them.
void mergeOverDefaults(SettingsText &settings, const TextList &defaults, const TextList &loaded);
// A settings text as open() holds it, less the defaults: no line before the
// first section, sections of entries only (nameless ones left out), one empty
// line before every header but the first, entry names normalised.
TextList normalisedSettingsText(const TextList &text);

} // namespace kova
