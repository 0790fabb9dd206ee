/*
 * Each accessor of a page passes a type and an object name to find, which hands them with the
 * page's window to controlOf, and that searches the window's tree of children. Nothing is looked
 * up when a page is made and nothing is kept, so a page sees controls added later, but it must not
 * outlive its window. The pointers returned belong to the window's tree, not to the caller.
 * Renaming an object or changing its widget's class still compiles here and shows only when a test
 * asks for it.
 */
#pragma once
// Pages of the program's windows for tests: each control found by its object
// name, as a user finds it by its place, never through the window's members.
// A control that is missing, or not of the type asked, ends the test with its
// name and the window's.

#include "ui/folderdialog.h"
#include "ui/opendialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace kova::ui::testing {

// The child of window named name, of type Control.
template <typename Control>
Control *controlOf(const QObject &window, const char *name)
{
    // The search goes down through all levels, so a control inside a group box is found from the
    // window. A class derived from Control matches as well. A control with the right name but
    // another type gives null, just like a missing one, and where several match, only one is
    // returned, so names should be unique within a window.
    if (auto *control = window.findChild<Control *>(QLatin1String(name)))
        return control;
    // Throwing instead of returning null lets tests use the result without checking it; GoogleTest
    // reports the exception as that test's failure. The type named is the one asked for, not the
    // one the window has.
    throw std::logic_error("no control \"" + std::string(name) + "\" of type " + Control::staticMetaObject.className()
                           + " in \"" + window.objectName().toStdString() + "\"");
}

// A window's controls, each one by its name.
class WindowPage
{
public:
    // Keeps a reference only, so the window must be alive whenever an accessor is called.
    explicit WindowPage(const QWidget &window)
        : m_window(window)
    {
    }

protected:
    // Protected, so that tests go through the named accessors and an object name is written in one
    // place. The page is const but the control is not: tests may click and type through it.
    template <typename Control>
    Control *find(const char *name) const
    {
        return controlOf<Control>(m_window, name);
    }

private:
    // A reference member also means that a page can be copied but not assigned, so it stays with
    // one window for its whole life.
    const QWidget &m_window;
};

// The main window: its controls and its two file dialogs.
class MainWindowPage : public WindowPage
{
public:
    using WindowPage::WindowPage;

    // Here and in the other pages an accessor bears the very name of the object it looks up. A
    // control renamed in its window needs its string changed here, and its accessor too if the two
    // are to stay alike.
    QGroupBox *sourceGroup() const { return find<QGroupBox>("sourceGroup"); }
    QLineEdit *sourceFolderEdit() const { return find<QLineEdit>("sourceFolderEdit"); }
    QLineEdit *sourceNameEdit() const { return find<QLineEdit>("sourceNameEdit"); }
    QPushButton *saveSourceFolderButton() const { return find<QPushButton>("saveSourceFolderButton"); }
    QPushButton *browseSourceButton() const { return find<QPushButton>("browseSourceButton"); }

    QGroupBox *destinationGroup() const { return find<QGroupBox>("destinationGroup"); }
    QCheckBox *destinationInSourceFolderCheck() const { return find<QCheckBox>("destinationInSourceFolderCheck"); }
    QLineEdit *destinationFolderEdit() const { return find<QLineEdit>("destinationFolderEdit"); }
    QLineEdit *destinationNameEdit() const { return find<QLineEdit>("destinationNameEdit"); }
    QPushButton *saveDestinationFolderButton() const { return find<QPushButton>("saveDestinationFolderButton"); }
    QPushButton *browseDestinationButton() const { return find<QPushButton>("browseDestinationButton"); }

    QLabel *statusLabel() const { return find<QLabel>("statusLabel"); }
    QPushButton *launchButton() const { return find<QPushButton>("launchButton"); }
    QPushButton *previewButton() const { return find<QPushButton>("previewButton"); }
    QPushButton *quitButton() const { return find<QPushButton>("quitButton"); }

    QGroupBox *optionsGroup() const { return find<QGroupBox>("optionsGroup"); }
    QCheckBox *keepNameCheck() const { return find<QCheckBox>("keepNameCheck"); }
    QLineEdit *extensionEdit() const { return find<QLineEdit>("extensionEdit"); }
    QPushButton *keywordsButton() const { return find<QPushButton>("keywordsButton"); }
    QLineEdit *filterEdit() const { return find<QLineEdit>("filterEdit"); }
    QCheckBox *quitAfterJobCheck() const { return find<QCheckBox>("quitAfterJobCheck"); }
    QCheckBox *hintsCheck() const { return find<QCheckBox>("hintsCheck"); }
    // The About box has an object of this name too; which one is found depends on the window the
    // page was made for.
    QLabel *versionLabel() const { return find<QLabel>("versionLabel"); }

    // "Explorer" of each group opens these.
    OpenDialog *sourceDialog() const { return find<OpenDialog>("sourceDialog"); }
    // Found by the same search as the controls, so both dialogs must be descendants of the main
    // window. The search therefore reaches the controls inside them too, and a name used in a
    // dialog can clash with one of the window's.
    FolderDialog *destinationDialog() const { return find<FolderDialog>("destinationDialog"); }
};

// "Mots clefs", the keyword editor.
class KeywordEditorPage : public WindowPage
{
public:
    using WindowPage::WindowPage;

    QPlainTextEdit *keywordsEdit() const { return find<QPlainTextEdit>("keywordsEdit"); }
    QPushButton *saveButton() const { return find<QPushButton>("saveButton"); }
};

// "Aperçu", the preview.
class PreviewWindowPage : public WindowPage
{
public:
    using WindowPage::WindowPage;

    // The lines are not child widgets and cannot be found by name; a test reads them through the
    // view's model.
    QListView *linesView() const { return find<QListView>("linesView"); }
    QLabel *lineCountLabel() const { return find<QLabel>("lineCountLabel"); }
    QLabel *cutCountLabel() const { return find<QLabel>("cutCountLabel"); }
    QProgressBar *countProgress() const { return find<QProgressBar>("countProgress"); }
    QLabel *problemLabel() const { return find<QLabel>("problemLabel"); }
    QTreeWidget *keywordCounts() const { return find<QTreeWidget>("keywordCounts"); }
    QLabel *binaryLabel() const { return find<QLabel>("binaryLabel"); }
    QLabel *cutShortLabel() const { return find<QLabel>("cutShortLabel"); }
    // Asked for as a plain QWidget, so any widget class matches and only the name counts.
    QWidget *countsColumn() const { return find<QWidget>("countsColumn"); }
};

// The About box.
class AboutBoxPage : public WindowPage
{
public:
    using WindowPage::WindowPage;

    QLabel *productNameCaption() const { return find<QLabel>("productNameCaption"); }
    QLabel *versionCaption() const { return find<QLabel>("versionCaption"); }
    QLabel *copyrightCaption() const { return find<QLabel>("copyrightCaption"); }
    QLabel *commentsCaption() const { return find<QLabel>("commentsCaption"); }
    QLabel *productNameLabel() const { return find<QLabel>("productNameLabel"); }
    QLabel *versionLabel() const { return find<QLabel>("versionLabel"); }
    QLabel *copyrightLabel() const { return find<QLabel>("copyrightLabel"); }
    QLabel *commentsLabel() const { return find<QLabel>("commentsLabel"); }
    QPushButton *okButton() const { return find<QPushButton>("okButton"); }
};

} // namespace kova::ui::testing
