/*
 * Builds a fixed-size about dialog and fills in the program's version details when it is shown.
 * The constructor makes the controls with stand-by texts and then places them; showEvent leads to
 * FormShow, which writes the real texts and the title. The logo is painted in code, to the size
 * asked for. The OK button closes the dialog and also schedules its deletion, so the dialog must
 * be created with new.
 */
#include "ui/veraboutbox.h"

#include "platform/versioninfo.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/formlayout.h"
#include "ui/guard.h"
#include "ui/textconv.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace kova::ui {
namespace {

// The program's logo: a funnel over a listing, with the product's short name.
QPixmap paintLogo(int width, int height)
{
    QPixmap logo(width, height);
    logo.fill(QColor(40, 72, 56));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // Coordinates below are for a logo 63 units high: at a height of 126 the unit is 2, and the
    // point (40, 10) falls on pixel (80, 20).
    const double unit = height / 63.0;

    painter.setPen(QPen(kMoneyGreen, 1.5 * unit));
    for (int line = 0; line < 5; ++line) {
        // The five lines lie at 12, 21, 30, 39 and 48 units and end at 22, 28, 34, 22 and 28,
        // which gives the ragged edge of a listing.
        const double y = (12 + line * 9) * unit;
        painter.drawLine(QPointF(8 * unit, y), QPointF((22 + (line % 3) * 6) * unit, y));
    }
    QPainterPath funnel;
    // The mouth runs from 40 to 66 and the spout from 50 to 56, both centred on 53; move both
    // sides together to keep the funnel even.
    funnel.moveTo(40 * unit, 10 * unit);
    funnel.lineTo(66 * unit, 10 * unit);
    funnel.lineTo(56 * unit, 32 * unit);
    funnel.lineTo(56 * unit, 52 * unit);
    funnel.lineTo(50 * unit, 52 * unit);
    funnel.lineTo(50 * unit, 32 * unit);
    funnel.closeSubpath();
    // Without this the pen of the listing's lines would also outline the funnel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWindowColour);
    painter.drawPath(funnel);

    QFont font = legacyFont(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text is centred between unit 72, right of the funnel, and 2 units short of the right
    // edge.
    painter.drawText(QRectF(72 * unit, 0, width - 74 * unit, height), Qt::AlignCenter,
                     QStringLiteral("KOVA"));
    return logo;
}

QLabel *staticText(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    QLabel *label = createNamed<QLabel>(parent, name, text);
    placeSized(label, left, top);
    return label;
}

} // namespace

// A dialog border: a title and a close box, no minimise or maximise box.
TVerAboutBox::TVerAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VerAboutBox"));
    createControls();
    placeControls();
    connect(btnOK, &QPushButton::clicked, this, guarded(this, [this] { btnOKClick(); }));
}

void TVerAboutBox::createControls()
{
    setWindowTitle(QStringLiteral("A propos"));
    setFont(legacyFont(14));
    setBackground(this, palette().color(QPalette::Button));

    // Made first, as the panels and texts below take it as their parent.
    pnlCadre = createNamed<QFrame>(this, "pnlCadre");
    pnlCadre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2 = createNamed<QFrame>(pnlCadre, "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    imgProgramIcon = createNamed<QLabel>(Panel2, "imgProgramIcon");
    imgProgramIcon->setPixmap(paintLogo(scaled(152), scaled(63)));
    createContactBlock();
    Panel1 = createNamed<QFrame>(pnlCadre, "Panel1");
    Panel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    StaticText10 = staticText(pnlCadre, "StaticText10", QStringLiteral("Nom"), 10, 121);
    StaticText11 = staticText(pnlCadre, "StaticText11", QStringLiteral("Version"), 10, 140);
    StaticText12 = staticText(pnlCadre, "StaticText12", QStringLiteral("Copyright"), 10, 160);
    StaticText13 = staticText(pnlCadre, "StaticText13", QStringLiteral("Comment."), 10, 180);
    // This text and the three after it hold only until FormShow replaces them.
    lblProductName = createNamed<QLabel>(pnlCadre, "lblProductName", QStringLiteral("Nom du produit"));
    lblVersion = createNamed<QLabel>(pnlCadre, "lblVersion", QStringLiteral("Version"));
    lblCopyright = createNamed<QLabel>(pnlCadre, "lblCopyright", QStringLiteral("Copyright"));
    lblComments = createNamed<QLabel>(pnlCadre, "lblComments", QStringLiteral("Commentaires"));
    lblComments->setWordWrap(true);

    btnOK = createNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
}

void TVerAboutBox::createContactBlock()
{
    // No member keeps these labels; they belong to pnlCadre, which must exist before this is
    // called.
    staticText(pnlCadre, "lblService", QStringLiteral("Service outils"), 170, 8);
    staticText(pnlCadre, "StaticText1", QStringLiteral("Tél. : —"), 170, 30);
    staticText(pnlCadre, "StaticText2", QStringLiteral("Fax : —"), 170, 50);
    staticText(pnlCadre, "StaticText3", QStringLiteral("Web : —"), 170, 70);
}

void TVerAboutBox::placeControls()
{
    setFixedSize(scaled(454), scaled(252));
    // Positions count from each control's parent: Panel2 and the texts from the corner of
    // pnlCadre, the button from that of the dialog.
    place(pnlCadre, 1, 2, 449, 206);
    place(Panel2, 0, 0, 156, 67);
    place(imgProgramIcon, 2, 2, 152, 63);
    place(Panel1, 5, 103, 438, 3);
    place(lblProductName, 78, 121, 359, 16);
    place(lblVersion, 78, 140, 359, 16);
    place(lblCopyright, 78, 160, 359, 16);
    place(lblComments, 78, 181, 359, 16);
    place(btnOK, 354, 215, 93, 30);
}

void TVerAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // only a show asked for by the program fills the texts.
    if (!event->spontaneous())
        runGuarded(this, [this] { FormShow(); });
}

void TVerAboutBox::FormShow()
{
    lblProductName->setText(toQString(VersionInfoText(TInfo::ProductName)));
    lblVersion->setText(toQString(VersionInfoText(TInfo::FileVersion)));
    lblCopyright->setText(toQString(VersionInfoText(TInfo::LegalCopyright)));
    lblComments->setText(toQString(VersionInfoText(TInfo::Comments)));
    // Replaces the title set in createControls, which therefore stands only until the first show.
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
}

void TVerAboutBox::btnOKClick()
{
    accept();
    // Deletion waits for the event loop, since this runs inside the clicked signal of a button the
    // dialog owns. A pointer to the dialog must not be used after that.
    deleteLater();
}

} // namespace kova::ui
