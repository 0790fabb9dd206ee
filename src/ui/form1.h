#pragma once
// TForm1: the main window. It names the source file and the destination,
// holds the options and the keyword list in use, launches jobs (by "Lancer"
// or automatically on activation when the command line names a source) and
// shows their transient messages on its status line. Its settings live in the
// section "KOVAFILTER" of the shared settings file.

#include "settings/windowoptions.h"
#include "text/textlist.h"
#include "ui/controls.h"
#include "ui/windowjob.h"

#include <QPointer>
#include <QTimer>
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

class JobThread;
class OpenDialog;
class StatusLine;
class TDirDialog;

class TForm1 : public QWidget, public StatusSink
{
    Q_OBJECT

public:
    // parameters: the program's command line, which may name a source and a
    // destination and start the job at once.
    explicit TForm1(std::vector<std::string> parameters, QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's controls, named as the handlers use them.
    QGroupBox *GroupBox1 = nullptr; // source file group
    QLabel *Label5 = nullptr; // caption of the source folder
    QLineEdit *Edit1 = nullptr; // source folder
    QLabel *Label6 = nullptr; // caption of the source name
    ExitEdit *Edit3 = nullptr; // source file name
    QPushButton *Button5 = nullptr; // remembers the source folder
    QPushButton *Button1 = nullptr; // browses for the source file
    QGroupBox *GroupBox2 = nullptr; // destination file group
    QLabel *Label1 = nullptr; // caption of the destination folder
    QCheckBox *CheckBox4 = nullptr; // destination in the source folder
    QLineEdit *Edit2 = nullptr; // destination folder
    QLabel *Label7 = nullptr; // caption of the destination name
    QLineEdit *Edit4 = nullptr; // destination file name
    QPushButton *Button6 = nullptr; // remembers the destination folder
    QPushButton *Button3 = nullptr; // browses for the destination folder
    QLabel *Label2 = nullptr; // status line
    QPushButton *Button2 = nullptr; // runs the job ("Lancer")
    QPushButton *Button4 = nullptr; // saves the options and quits ("FIN")
    QGroupBox *GroupBox3 = nullptr; // options group
    QCheckBox *CheckBox1 = nullptr; // keep the source name for the destination
    QLabel *Label3 = nullptr; // caption of the extension
    ExitEdit *JvEdit4 = nullptr; // extension of derived destination names
    QPushButton *Button7 = nullptr; // opens the keyword editor
    QLabel *Label8 = nullptr; // caption of the search filter
    ExitEdit *JvEdit5 = nullptr; // search filter of the source dialog
    QCheckBox *CheckBox2 = nullptr; // quit after the job
    QCheckBox *CheckBox3 = nullptr; // show the hints
    QLabel *Label4 = nullptr; // version line
    OpenDialog *JvOpenDialog1 = nullptr; // source file dialog
    TDirDialog *DirDialog1 = nullptr; // destination folder dialog

    // Public interface of the window; the program itself does not ask.
    bool AutoRun() const { return m_autoRun; }
    // A job's pass is running; Escape cancels it.
    bool jobRunning() const { return m_job != nullptr; }
    const HintSwitch &hints() const { return m_hints; }

    TextList &Keywords() { return m_keywords; }
    bool LoadKeywords();
    void SaveKeywords();

    std::string DestinationName(const std::string &sourceName) const;
    // The destination name field for a source name field: with several
    // quoted names, their destination names quoted alike.
    std::string destinationNames(const std::string &sourceNames) const;
    // Source files of one folder chosen by "Explorer" or dropped on the
    // source group; several show as quoted names.
    void takeSourceFiles(const std::vector<std::string> &paths);
    void ShowStatus(const std::string &message, int milliseconds) override;

    // The window "Mots clefs" shows (not owned); it stays above this one.
    void setKeywordEditor(QWidget *editor);

    void FormCreate();
    void FormActivate();
    void Edit3Exit();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void CheckBox1Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void JvEdit4Exit();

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
    void createControls();
    void placeControls();
    void styleControls();
    void addHints();
    void setTabOrders();
    void letEnterClickButtons();
    void connectHandlers();
    void connectJobControls();
    void readSettings();
    void showOptions(const WindowOptions &options);
    void applyStartParameters();
    using FolderOption = std::optional<std::string> WindowOptions::*;
    void saveDefaultFolder(const QLineEdit *folderField, FolderOption folder);
    void storeOptions();
    void closeByProgram();

    std::unique_ptr<WindowJob> requestedJob();
    void startJob(std::unique_ptr<WindowJob> job, bool autoRun);
    void jobEnded();
    void finishJob(JobThread &ended, bool autoRun);
    void showSummary(const WindowJob &ended);
    bool destinationFolderFromCommandLine() const;
    std::unique_ptr<JobThread> takeJob();
    void stopJob();
    void showProgress();
    void setJobControlsEnabled(bool enabled);
    void endActivation();

    TextList m_keywords;
    std::vector<std::string> m_parameters;
    bool m_autoRun = false;
    bool m_closingByProgram = false;
    // The command line named the destination folder: the automatic run
    // writes there, whatever the remembered "destination in the source
    // folder" box says.
    bool m_destinationFolderGiven = false;
    StatusLine *m_statusLine = nullptr;
    std::unique_ptr<JobThread> m_job;
    // The automatic run's state when the running job started.
    bool m_jobAutoRun = false;
    // The running job was started by an activation, which ends with it.
    bool m_jobOfActivation = false;
    QTimer m_progressTimer;
    QShortcut *m_cancelShortcut = nullptr;
    HintSwitch m_hints;
    QPointer<QWidget> m_keywordEditor;
};

} // namespace kova::ui
