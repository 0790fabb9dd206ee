#pragma once
// FolderChooser: the window of the folder chooser. Under the label
// "Répertoire :" a list of the folder shown and the folders above it (to go
// up to any of them), a button to the parent folder, the folders of the folder
// shown, and "OK" and "Annuler". A double click on a folder opens it, and so
// does "OK" (or Enter) with a folder selected; "OK" with none confirms the
// folder shown. It lists no file and has no field to type a name in.

#include <QDialog>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QModelIndex;
class QToolButton;

namespace kova::ui {

class FolderChooser : public QDialog
{
    Q_OBJECT

public:
    // Opens on startFolder, an existing folder.
    FolderChooser(QWidget *parent, const QString &title, const QString &startFolder);

    // The folder shown, absolute.
    const QString &folder() const { return m_folder; }
    void showFolder(const QString &folder);
    void showParentFolder();

    void accept() override;

signals:
    // A folder is shown, the first one included (once the dialog runs).
    void folderShown();

private:
    void createControls();
    void placeControls();
    void connectHandlers();
    void listFolderAndAncestors();
    QModelIndex selectedFolder() const;

    QFileSystemModel *m_model = nullptr;
    QLabel *m_folderLabel = nullptr;
    QComboBox *m_folderCombo = nullptr;
    QToolButton *m_parentButton = nullptr;
    QListView *m_folderList = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QString m_folder;
};

} // namespace kova::ui
