#pragma once
// TForm2: the keyword editor, one keyword per line as typed. Its creation
// loads the stored keyword list of the main window (the defaults when none is
// stored) and stores it again; showing it reloads the list; "Sauver" makes the
// edited lines the list in use, stores them and hides the window.

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace kova::ui {

class TForm1;

class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(TForm1 &mainWindow, QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr; // frame around the editor
    QPushButton *Button1 = nullptr; // stores the keywords ("Sauver")
    QPlainTextEdit *Memo1 = nullptr; // the keywords, one a line

    void FormCreate();
    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void placeControls();

    TForm1 &m_mainWindow;
};

} // namespace kova::ui
