#pragma once
// FolderDialog: a folder chooser made of the file-open dialog. It presets the
// dummy name "Dummy.dat"; when a run shows its first folder it hides the
// file-name and file-type controls and relabels the folder list and the
// confirm button, so the user only moves through folders and confirms one.
// A plain confirmation returns the folder shown joined with "Dummy.dat";
// Directory gives the confirmed folder back.

#include "text/paths.h"
#include "ui/opendialog.h"

#include <string>
#include <string_view>

namespace kova::ui {

class FolderDialog : public OpenDialog
{
    Q_OBJECT

public:
    static constexpr const char *kDummyName = "Dummy.dat";
    static constexpr const char *kDefaultTitle = "Sélectionnez un répertoire";

    explicit FolderDialog(QWidget *owner);

    // Public interface of the dialog; the program itself does not ask.
    bool CustomizePending() const { return m_customizePending; }
    std::string Directory() const;
    void setDirectory(const std::string &folder);

protected:
    bool RunDialog() override;
    void FolderChanged() override;

private:
    void customize();

    bool m_customizePending = false;
};

// The folder a dialog's file name stands for: its folder part when its file
// part is "Dummy.dat" exactly, else the name itself ("" stays "").
std::string directoryOfFileName(std::string_view name, const PathFlavour &flavour = kNativePaths);
// The file name that stands for folder: folder, a joiner unless it ends with
// one, "Dummy.dat".
std::string fileNameOfDirectory(std::string_view folder, const PathFlavour &flavour = kNativePaths);

} // namespace kova::ui
