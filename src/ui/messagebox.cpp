#include "ui/messagebox.h"

#include "ui/application.h"
#include "ui/windowplacement.h"

#include <QMessageBox>

#include <utility>

namespace kova::ui {
namespace {

// Every message shown this way is an error: a refusal goes on the status line.
void showModalBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, parent);
    keepWholeOnScreen(&box);
    box.exec();
}

MessageShower &currentShower()
{
    static MessageShower shower = showModalBox;
    return shower;
}

} // namespace

void showMessage(QWidget *parent, const QString &text)
{
    currentShower()(parent, text);
}

ScopedMessageShower::ScopedMessageShower(MessageShower shower)
    : m_previous(std::exchange(currentShower(), std::move(shower)))
{
}

ScopedMessageShower::~ScopedMessageShower()
{
    currentShower() = std::move(m_previous);
}

} // namespace kova::ui
