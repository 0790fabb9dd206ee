#pragma once
// TForm1: the main window. It names the source file and the destination,
// holds the options and the keyword list in use, launches jobs (by "Lancer"
// or automatically on activation when the command line names a source) and
// shows their transient messages on its status line. Its settings live in the
// section "KOVAFILTER" of the shared settings file.

#include "filter/joblaunch.h"
#include "settings/windowoptions.h"
#include "text/textlist.h"
#include "ui/controls.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kova::ui {

class OpenDialog;
class TDirDialog;

class TForm1 : public QWidget, public StatusSink
{
    Q_OBJECT

public:
    // parameters: the program's command line, which may name a source and a
    // destination and start the job at once.
    explicit TForm1(std::vector<std::string> parameters, QWidget *parent = nullptr);

    // The window's controls, named as the handlers use them.
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label6 = nullptr;
    ExitEdit *Edit3 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button3 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button4 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Label3 = nullptr;
    ExitEdit *JvEdit4 = nullptr;
    QPushButton *Button7 = nullptr;
    QLabel *Label8 = nullptr;
    ExitEdit *JvEdit5 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QLabel *Label4 = nullptr;
    OpenDialog *JvOpenDialog1 = nullptr;
    TDirDialog *DirDialog1 = nullptr;

    bool AutoRun() const { return m_autoRun; }
    const HintSwitch &Hints() const { return m_hints; }

    TextList &Keywords() { return m_keywords; }
    bool LoadKeywords();
    void SaveKeywords();

    std::string DestinationName(const std::string &sourceName) const;
    void ShowStatus(const std::string &message, int milliseconds) override;

    // The window "Mots clefs" shows (not owned).
    void SetKeywordEditor(QWidget *editor) { m_keywordEditor = editor; }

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
    // An activation of the window was handled (the automatic run included).
    void activationHandled();
    // ShowStatus put message on the status line.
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
    void connectHandlers();
    void readSettings();
    void showOptions(const WindowOptions &options);
    void applyStartParameters();
    using FolderOption = std::optional<std::string> WindowOptions::*;
    void saveDefaultFolder(const QLineEdit *folderField, FolderOption folder);

    TextList m_keywords;
    std::vector<std::string> m_parameters;
    bool m_autoRun = false;
    HintSwitch m_hints;
    QPointer<QWidget> m_keywordEditor;
};

} // namespace kova::ui
