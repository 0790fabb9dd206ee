#pragma once
// TVerAboutBox: the About box. Showing it fills the product name, version,
// copyright and comments from the program's version strings and titles it
// with the application's title; "OK" disposes of it once the click is handled.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kova::ui {

class TVerAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TVerAboutBox(QWidget *parent = nullptr);

    QFrame *pnlCadre = nullptr; // frame around everything but OK
    QFrame *Panel2 = nullptr; // frame of the logo
    QLabel *imgProgramIcon = nullptr; // the logo
    QFrame *Panel1 = nullptr; // separator line
    QLabel *StaticText10 = nullptr; // caption of the product name
    QLabel *StaticText11 = nullptr; // caption of the version
    QLabel *StaticText12 = nullptr; // caption of the copyright
    QLabel *StaticText13 = nullptr; // caption of the comments
    QLabel *lblProductName = nullptr; // product name
    QLabel *lblVersion = nullptr; // version
    QLabel *lblCopyright = nullptr; // copyright
    QLabel *lblComments = nullptr; // comments
    QPushButton *btnOK = nullptr; // closes the box

    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createContactBlock();
    void placeControls();
};

} // namespace kova::ui
