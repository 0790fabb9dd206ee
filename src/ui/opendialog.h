#pragma once
// OpenDialog: a file-open dialog over Qt's own (non-native) QFileDialog, so it
// behaves the same on every desktop and tests can drive it.
//   filter       "description|patterns|description|patterns", patterns split by ";"
//   filterIndex  selected entry, from 1
//   initialDir   folder shown first; storing drops one trailing "/" (not of "/")
//   title        caption of the dialog window; "Ouvrir" when empty
//   fileName     initial file name; after a confirmed run the full path chosen
//                (its real bytes, see dialogpath.h), unchanged otherwise
//   fileNames    after a confirmed run every path chosen: several files of
//                the folder shown may be selected together, or typed in
//                double quotes ("a.lst" "b.lst"); the first is fileName
// execute() runs the dialog modally and reports whether the user confirmed.
// Any name is accepted in any folder, existing or not, without confirmation.
// While it runs, every folder shown (the first one included) calls onFolderChanged().
//
// The folder shown first: the folder part of fileName when it names an
// existing folder (so a path confirmed in one run opens the next run there),
// else initialDir when it exists, else the current folder. The name field
// starts with the file part of fileName.

#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace kova::ui {

// Qt's name filters for a filter text: "Listes|*.lst;*.txt" gives
// "Listes (*.lst *.txt)". A description without patterns after it is dropped.
QStringList nameFiltersOf(const std::string &filter);

class OpenDialog : public QObject
{
    Q_OBJECT

public:
    explicit OpenDialog(QWidget *owner);
    ~OpenDialog() override;

    const std::string &filter() const { return m_filter; }
    void setFilter(std::string filter) { m_filter = std::move(filter); }
    // Public interface of the dialog; the program itself keeps the first entry.
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    const std::string &initialDir() const { return m_initialDir; }
    void setInitialDir(const std::string &folder);
    const std::string &title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    // While the dialog is up, the path it currently shows; else the stored name.
    std::string fileName() const;
    void setFileName(std::string name)
    {
        m_fileName = std::move(name);
        m_moreFileNames.clear();
    }
    std::vector<std::string> fileNames() const;

    bool execute() { return runDialog(); }

    // The dialog while a run is in progress, else nullptr (for tests and subclasses).
    QFileDialog *activeDialog() const { return m_activeDialog; }

signals:
    void folderChange();

protected:
    virtual bool runDialog();
    // Raises folderChange().
    void onFolderChanged();
    QWidget *owner() const { return m_owner; }
    // The folder a run shows first (see above), absolute or not.
    std::string startFolder() const;

private:
    void configure(QFileDialog &dialog) const;
    void takeChosen(const QStringList &chosen);
    void watchFolders(QFileDialog &dialog);

    QWidget *m_owner;
    std::string m_filter;
    int m_filterIndex = 1;
    std::string m_initialDir;
    std::string m_title;
    std::string m_fileName;
    std::vector<std::string> m_moreFileNames;
    QFileDialog *m_activeDialog = nullptr;
};

} // namespace kova::ui
