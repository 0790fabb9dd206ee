#include "ui/aboutbox.h"

#include "platform/versioninfo.h"
#include "ui/accessiblenames.h"
#include "ui/application.h"
#include "ui/controlbehaviours.h"
#include "ui/formlayout.h"
#include "ui/guardedhandlers.h"
#include "ui/textconv.h"
#include "ui/windowplacement.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace kova::ui {
namespace {

// The program's logo: a funnel over a listing, with the product's short name.
QPixmap paintLogo(int width, int height)
{
    QPixmap logo(width, height);
    logo.fill(QColor(40, 72, 56));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a height of 63 units, so each coordinate below is multiplied by
    // this to follow the pixmap's real height.
    const double unit = height / 63.0;

    painter.setPen(QPen(kMoneyGreen, 1.5 * unit));
    for (int line = 0; line < 5; ++line) {
        // The five lines lie at heights 12, 21, 30, 39 and 48; their right ends cycle through 22,
        // 28 and 34, which leaves the funnel's left edge at 40 clear.
        const double y = (12 + line * 9) * unit;
        painter.drawLine(QPointF(8 * unit, y), QPointF((22 + (line % 3) * 6) * unit, y));
    }
    QPainterPath funnel;
    funnel.moveTo(40 * unit, 10 * unit);
    funnel.lineTo(66 * unit, 10 * unit);
    funnel.lineTo(56 * unit, 32 * unit);
    funnel.lineTo(56 * unit, 52 * unit);
    funnel.lineTo(50 * unit, 52 * unit);
    funnel.lineTo(50 * unit, 32 * unit);
    funnel.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWindowColour);
    painter.drawPath(funnel);

    QFont font = legacyFont(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The name is centred in what remains right of the funnel, whose edge is at 66: for a width of
    // 152 units the area runs from 72 to 150.
    painter.drawText(QRectF(72 * unit, 0, width - 74 * unit, height), Qt::AlignCenter,
                     QStringLiteral("KOVA"));
    return logo;
}

QLabel *staticText(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    // The parent owns the label, so a caller may ignore the pointer returned.
    QLabel *label = createNamed<QLabel>(parent, name, text);
    placeSized(label, left, top);
    return label;
}

} // namespace

// A dialog border: a title and a close box, no minimise or maximise box.
AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    // Creation comes first because placing dereferences the control pointers, which are null until
    // then.
    createControls();
    placeControls();
    keepWholeOnScreen(this);
    connect(m_okButton, &QPushButton::clicked, this, guarded(this, [this] { onOkClicked(); }));
}

void AboutBox::createControls()
{
    setWindowTitle(QStringLiteral("A propos"));
    setFont(legacyFont(14));
    useFormColours(this);
    setBackground(this, palette().color(QPalette::Button));

    m_contentFrame = createNamed<QFrame>(this, "contentFrame");
    m_contentFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_logoFrame = createNamed<QFrame>(m_contentFrame, "logoFrame");
    m_logoFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_logo = createNamed<QLabel>(m_logoFrame, "logo");
    // Painted at the same 152 by 63 that placeControls gives the label; change both together.
    m_logo->setPixmap(paintLogo(scaled(152), scaled(63)));
    createContactBlock();
    m_separatorLine = createNamed<QFrame>(m_contentFrame, "separatorLine");
    m_separatorLine->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    m_productNameCaption = staticText(m_contentFrame, "productNameCaption", QStringLiteral("Nom"), 10, 121);
    m_versionCaption = staticText(m_contentFrame, "versionCaption", QStringLiteral("Version"), 10, 140);
    m_copyrightCaption = staticText(m_contentFrame, "copyrightCaption", QStringLiteral("Copyright"), 10, 160);
    m_commentsCaption = staticText(m_contentFrame, "commentsCaption", QStringLiteral("Comment."), 10, 180);
    // These four texts stand only until showVersionInfo replaces them at the first show.
    m_productNameLabel = createNamed<QLabel>(m_contentFrame, "productNameLabel", QStringLiteral("Nom du produit"));
    m_versionLabel = createNamed<QLabel>(m_contentFrame, "versionLabel", QStringLiteral("Version"));
    m_copyrightLabel = createNamed<QLabel>(m_contentFrame, "copyrightLabel", QStringLiteral("Copyright"));
    m_commentsLabel = createNamed<QLabel>(m_contentFrame, "commentsLabel", QStringLiteral("Commentaires"));
    m_commentsLabel->setWordWrap(true);

    m_okButton = createNamed<QPushButton>(this, "okButton", QStringLiteral("&OK"));
    m_okButton->setDefault(true);
    // Has to follow the button's creation with its caption, from which the accessible name is
    // taken: "&OK" becomes "OK".
    nameControlsForAccessibility(this);
    useFormStyle(this);
}

void AboutBox::createContactBlock()
{
    // No member keeps these labels; they live and go with the content frame.
    staticText(m_contentFrame, "serviceText", QStringLiteral("Service outils"), 170, 8);
    staticText(m_contentFrame, "phoneText", QStringLiteral("Tél. : —"), 170, 30);
    staticText(m_contentFrame, "faxText", QStringLiteral("Fax : —"), 170, 50);
    staticText(m_contentFrame, "webText", QStringLiteral("Web : —"), 170, 70);
}

void AboutBox::placeControls()
{
    setFixedSize(scaled(454), scaled(252));
    place(m_contentFrame, 1, 2, 449, 206);
    // The logo frame leaves two units around the logo on each side: 2 + 152 + 2 = 156 and 2 + 63 +
    // 2 = 67.
    place(m_logoFrame, 0, 0, 156, 67);
    place(m_logo, 2, 2, 152, 63);
    place(m_separatorLine, 5, 103, 438, 3);
    place(m_productNameLabel, 78, 121, 359, 16);
    place(m_versionLabel, 78, 140, 359, 16);
    place(m_copyrightLabel, 78, 160, 359, 16);
    place(m_commentsLabel, 78, 181, 359, 16);
    place(m_okButton, 354, 215, 93, 30);
    // Comes last, as it reads the positions just given to captions and values.
    keepValuesClearOfCaptions();
}

// The captions' font may be wider than the one the places were drawn for:
// the values then start after the widest caption, their right edge kept.
void AboutBox::keepValuesClearOfCaptions()
{
    int captionsEnd = 0;
    for (const QLabel *caption : {m_productNameCaption, m_versionCaption, m_copyrightCaption, m_commentsCaption})
        captionsEnd = std::max(captionsEnd, caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()));
    // The gap of 4 is scaled like the places. At a scale of one, captions ending at 70 ask for 74
    // and the values stay at 78.
    const int valuesLeft = captionsEnd + scaled(4);
    for (QLabel *value : {m_productNameLabel, m_versionLabel, m_copyrightLabel, m_commentsLabel}) {
        if (value->x() < valuesLeft)
            value->setGeometry(valuesLeft, value->y(), value->x() + value->width() - valuesLeft, value->height());
    }
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the texts are already filled by then.
    if (!event->spontaneous())
        runGuarded(this, [this] { showVersionInfo(); });
}

void AboutBox::showVersionInfo()
{
    m_productNameLabel->setText(toQString(versionString(VersionField::ProductName)));
    m_versionLabel->setText(toQString(versionString(VersionField::FileVersion)));
    // The program's version strings leave these two empty: the box says the
    // copyright and the licence as --version does, the caption beside it
    // already saying "Copyright".
    m_copyrightLabel->setText(toQString(copyrightNotice()));
    m_commentsLabel->setText(QStringLiteral("Licence MIT, fourni sans aucune garantie"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
}

void AboutBox::onOkClicked()
{
    // accept hides the box at once, while deleteLater waits for the event loop, because the
    // button's click handler is still running inside this object. Deleting directly would destroy
    // the button during its own signal.
    accept();
    deleteLater();
}

} // namespace kova::ui
