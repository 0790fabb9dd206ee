#include "ui/messagebox.h"

#include "ui/application.h"
#include "ui/windowplacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTextDocumentFragment>

#include <utility>

namespace kova::ui {
namespace {

// Each line of a message on one line of the box, so that no path is broken
// in two: a line wider than room is cut in its middle.
QString unbrokenLines(const QString &text, const QFontMetrics &metrics, int room)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, room).toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QLatin1Char('\n')) + QStringLiteral("</p>");
}

// Every message shown this way is an error: a refusal goes on the status line.
void showModalBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), QString(), QMessageBox::Ok, parent);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The icon and the box's margins take the rest of the screen's width.
    const int room = screen->availableGeometry().width() * 2 / 3;
    const QString shown = unbrokenLines(text, box.fontMetrics(), room);
    box.setTextFormat(Qt::RichText);
    box.setText(shown);
    if (QTextDocumentFragment::fromHtml(shown).toPlainText() != text)
        box.setDetailedText(text);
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
