#pragma once
// AboutBox: the About box. Showing it fills the product name, version,
// copyright and comments from the program's version strings and titles it
// with the application's title; "OK" disposes of it once the click is handled.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kova::ui {

class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

    void onOkClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The window's controls; each one's object name is its member name without "m_".
    QFrame *m_contentFrame = nullptr;
    QFrame *m_logoFrame = nullptr;
    QLabel *m_logo = nullptr;
    QFrame *m_separatorLine = nullptr;
    QLabel *m_productNameCaption = nullptr;
    QLabel *m_versionCaption = nullptr;
    QLabel *m_copyrightCaption = nullptr;
    QLabel *m_commentsCaption = nullptr;
    QLabel *m_productNameLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_copyrightLabel = nullptr;
    QLabel *m_commentsLabel = nullptr;
    QPushButton *m_okButton = nullptr;

    void createControls();
    void createContactBlock();
    void showVersionInfo();
    void placeControls();
    void keepValuesClearOfCaptions();
};

} // namespace kova::ui
