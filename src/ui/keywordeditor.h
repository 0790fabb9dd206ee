#pragma once
// KeywordEditor: the keyword editor, one keyword per line as typed. Its creation
// loads the stored keyword list of the main window (the defaults when none is
// stored) and stores it again; showing it reloads the list; "Sauver" makes the
// edited lines the list in use, stores them and hides the window. Escape
// hides it as its close box does, and the edits are dropped.

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace kova::ui {

class MainWindow;

class KeywordEditor : public QWidget
{
    Q_OBJECT

public:
    explicit KeywordEditor(MainWindow &mainWindow, QWidget *parent = nullptr);

    void FormCreate();
    void FormShow();
    void onSaveClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The window's controls; each one's object name is its member name without "m_".
    QFrame *m_editorFrame = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPlainTextEdit *m_keywordsEdit = nullptr;

    void createControls();
    void placeControls();

    MainWindow &m_mainWindow;
};

} // namespace kova::ui
