#pragma once
// TDirDialog: a folder chooser made of the file-open dialog. It presets the
// dummy name "Dummy.dat"; when a run shows its first folder it hides the
// file-name and file-type controls and relabels the folder list and the
// confirm button, so the user only moves through folders and confirms one.
// Directory gives the confirmed folder back.

#include "ui/opendialog.h"

namespace kova::ui {

class TDirDialog : public OpenDialog
{
    Q_OBJECT

public:
    static constexpr const char *kDummyName = "Dummy.dat";

    explicit TDirDialog(QWidget *owner);

    bool CustomizePending() const { return m_customizePending; }
    std::string Directory() const;
    void SetDirectory(const std::string &folder);

protected:
    bool RunDialog() override;
    void FolderChanged() override;

private:
    void Customize();

    bool m_customizePending = false;
};

} // namespace kova::ui
