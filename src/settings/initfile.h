#pragma once
// TInitFile: a settings text bound to its file. The path is found beside the
// executable (named after it, ".Ini") unless the command line names another
// file with "IniFile" (see FindIniFileParameter); when the executable's folder
// cannot be written, the default file goes to the user's configuration folder.
// Open loads the file over Defaults or creates it from them. Writes replace
// the file atomically; a failed write raises EFCreateError/EWriteError naming
// the path and keeps Modified.
//
// SharedInitFile is the process's one settings object, made by
// StartInitFileUnit() at program start and written (errors reach the caller)
// and released by EndInitFileUnit() at program end. The boolean words are
// constant and available at any time.

#include "settings/initdata.h"

#include <string>
#include <vector>

namespace kova {

class TInitFile : public TInitData
{
public:
    TInitFile();
    // Writes the text when Modified is set (not normalised); never throws.
    ~TInitFile() override;

    const std::string &IniPath() const { return m_iniPath; }
    void SetIniPath(std::string path);
    TextList &Defaults() { return m_defaults; }

    void ResolveFileName(const std::string &name);
    bool Open(const std::string &name);
    void Normalize();
    void UpdateFile();
    void Flush();

private:
    std::string defaultPath();
    void WriteFile();

    std::string m_iniPath;
    TextList m_defaults;
    std::string m_folderToCreate;  // the configuration folder the path falls back to
    // Open found a file it could not read: writing would put our text in place
    // of content nobody has seen, so writes are refused until a new Open.
    bool m_unreadFile = false;
};

TInitFile &SharedInitFile();
const std::vector<std::string> &TrueWords();
const std::vector<std::string> &FalseWords();

void StartInitFileUnit();
void EndInitFileUnit();

} // namespace kova
