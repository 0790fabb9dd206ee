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

    QFrame *pnlCadre = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *imgProgramIcon = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *StaticText10 = nullptr;
    QLabel *StaticText11 = nullptr;
    QLabel *StaticText12 = nullptr;
    QLabel *StaticText13 = nullptr;
    QLabel *lblProductName = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblComments = nullptr;
    QPushButton *btnOK = nullptr;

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
