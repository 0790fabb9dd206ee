#pragma once
// MainWindow: the main window. It names the source file and the destination,
// holds the options, launches jobs with the keyword list in use (by "Lancer",
// or automatically on activation when the command line names a source: see
// JobController), previews what a job would write ("Aperçu") and shows their
// transient messages on its status line. Its settings live in the section
// "KOVAFILTER" of the settings file it is given.

#include "settings/settingsfile.h"
#include "settings/windowoptions.h"
#include "ui/controlbehaviours.h"
#include "ui/jobfields.h"
#include "ui/statussink.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QShortcut;

namespace kova::ui {

class JobController;
class KeywordListModel;
class OpenDialog;
class PreviewWindow;
class StatusLine;
class FolderDialog;

class MainWindow : public QWidget, public StatusSink
{
    Q_OBJECT

public:
    // settings: the program's settings, opened by the window; keywords: the
    // list in use, loaded by the window once the settings are open;
    // parameters: the program's command line, which may name a source and a
    // destination and start the job at once.
    MainWindow(SettingsFile &settings, KeywordListModel &keywords, std::vector<std::string> parameters,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // The preview "Aperçu" opened last, if any.
    PreviewWindow *preview() const { return m_preview.get(); }

    // A job's pass is running; Escape cancels it.
    bool jobRunning() const;
    void showStatus(const std::string &message, int milliseconds) override;

    // The window "Mots clefs" shows (not owned); it stays above this one.
    void setKeywordEditor(QWidget *editor);

signals:
    // The window was closed, which ends the program.
    void closed();
    // An activation of the window was handled: the automatic run's job has
    // ended and its messages had their time.
    void activationHandled();
    // A message went up on the status line.
    void statusShown(const QString &message);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's controls; each one's object name is its member name without "m_".
    QGroupBox *m_sourceGroup = nullptr;
    QLabel *m_sourceFolderLabel = nullptr;
    ExitEdit *m_sourceFolderEdit = nullptr;
    QLabel *m_sourceNameLabel = nullptr;
    ExitEdit *m_sourceNameEdit = nullptr;
    QPushButton *m_saveSourceFolderButton = nullptr;
    QPushButton *m_browseSourceButton = nullptr;
    QGroupBox *m_destinationGroup = nullptr;
    QLabel *m_destinationFolderLabel = nullptr;
    QCheckBox *m_destinationInSourceFolderCheck = nullptr;
    QLineEdit *m_destinationFolderEdit = nullptr;
    QLabel *m_destinationNameLabel = nullptr;
    QLineEdit *m_destinationNameEdit = nullptr;
    QPushButton *m_saveDestinationFolderButton = nullptr;
    QPushButton *m_browseDestinationButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_launchButton = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_quitButton = nullptr;
    QGroupBox *m_optionsGroup = nullptr;
    QCheckBox *m_keepNameCheck = nullptr;
    QLabel *m_extensionLabel = nullptr;
    ExitEdit *m_extensionEdit = nullptr;
    QPushButton *m_keywordsButton = nullptr;
    QLabel *m_filterLabel = nullptr;
    ExitEdit *m_filterEdit = nullptr;
    QCheckBox *m_quitAfterJobCheck = nullptr;
    QCheckBox *m_hintsCheck = nullptr;
    QLabel *m_versionLabel = nullptr;
    OpenDialog *m_sourceDialog = nullptr;
    FolderDialog *m_destinationDialog = nullptr;

    void createControls();
    void describeControls();
    void placeControls();
    void layOutOptionsGroup();
    void styleControls();
    void addHints();
    void setTabOrders();
    void letEnterClickButtons();
    void connectHandlers();
    void connectJobControls();
    void acceptFileDrops();
    void onSourceNameEdited();
    void onSourceFolderEdited();
    void finishEditingFocusedField();
    void onBrowseSourceClicked();
    void onLaunchClicked();
    void onPreviewClicked();
    void onBrowseDestinationClicked();
    void onQuitClicked();
    void onSaveSourceFolderClicked();
    void onSaveDestinationFolderClicked();
    void onKeywordsClicked();
    void onKeepNameClicked();
    void onHintsClicked();
    void onDestinationInSourceFolderClicked();
    void onExtensionEdited();
    void startUp();
    void readSettings();
    void showOptions(const WindowOptions &options);
    void applyStartParameters();
    using FolderOption = std::optional<std::string> WindowOptions::*;
    void saveDefaultFolder(const QLineEdit *folderField, FolderOption folder);
    void storeOptions();
    void closeByProgram();
    void quit();
    void deriveDestinationNames();

    // Source files of one folder chosen by "Explorer" or dropped on the
    // source group; several show as quoted names.
    void takeSourceFiles(const std::vector<std::string> &paths);
    void launchAutomaticJob();
    JobFields jobFields() const;
    bool destinationFolderFromCommandLine() const;
    // The preview shows a source no longer chosen: it goes, its count stopped.
    void closePreview();
    void setJobControlsEnabled(bool enabled);

    SettingsFile &m_settings;
    KeywordListModel &m_keywords;
    std::vector<std::string> m_parameters;
    bool m_closingByProgram = false;
    // The command line named the destination folder: the automatic run
    // writes there, whatever the remembered "destination in the source
    // folder" box says.
    bool m_destinationFolderGiven = false;
    StatusLine *m_statusLine = nullptr;
    std::unique_ptr<JobController> m_jobs;
    std::unique_ptr<PreviewWindow> m_preview;
    QShortcut *m_cancelShortcut = nullptr;
    HintSwitch m_hints;
    QPointer<QWidget> m_keywordEditor;
    // Had the focus when the running job was launched; has it again after.
    QPointer<QWidget> m_focusAtLaunch;
};

} // namespace kova::ui
