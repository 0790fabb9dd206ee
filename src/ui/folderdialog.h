#pragma once
// FolderDialog: the folder chooser, with the file-open dialog's properties.
// It presets the dummy name "Dummy.dat" and runs a FolderChooser, captioned
// "Sélectionnez un répertoire" when no title is set (the title then stays),
// on the folder a file-open dialog would show first. Confirming returns the
// folder shown joined with "Dummy.dat"; directory() gives the confirmed
// folder back. Every folder shown raises folderChange().

#include "text/paths.h"
#include "ui/opendialog.h"

#include <string>
#include <string_view>

namespace kova::ui {

class FolderChooser;

class FolderDialog : public OpenDialog
{
    Q_OBJECT

public:
    static constexpr const char *kDummyName = "Dummy.dat";
    static constexpr const char *kDefaultTitle = "Sélectionnez un répertoire";

    explicit FolderDialog(QWidget *owner);

    // While the chooser is up, the folder it shows.
    std::string directory() const;
    void setDirectory(const std::string &folder);

    // The chooser while a run is in progress, else nullptr (for tests).
    FolderChooser *activeChooser() const { return m_activeChooser; }

protected:
    bool runDialog() override;

private:
    FolderChooser *m_activeChooser = nullptr;
};

// The folder a dialog's file name stands for: its folder part when its file
// part is "Dummy.dat" exactly, else the name itself ("" stays "").
std::string directoryOfFileName(std::string_view name, const PathFlavour &flavour = kNativePaths);
// The file name that stands for folder: folder, a joiner unless it ends with
// one, "Dummy.dat".
std::string fileNameOfDirectory(std::string_view folder, const PathFlavour &flavour = kNativePaths);

} // namespace kova::ui
