#include "ui/form2.h"

#include "filter/keywordlist.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/formlayout.h"
#include "ui/guard.h"
#include "ui/textconv.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace kova::ui {
namespace {

QString linesText(const TextList &lines)
{
    QStringList texts;
    for (const std::string &line : lines.lines())
        texts << toQString(line);
    return texts.join(QLatin1Char('\n'));
}

// The lines as typed: a long line that wraps on screen stays one line.
TextList typedLines(const QPlainTextEdit *memo)
{
    TextList lines;
    lines.setText(toBytes(memo->toPlainText()));
    return lines;
}

} // namespace

TForm2::TForm2(TForm1 &mainWindow, QWidget *parent)
    : QWidget(parent)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
    createControls();
    placeControls();
    connect(Button1, &QPushButton::clicked, this, guarded(this, [this] { Button1Click(); }));
    runGuarded(this, [this] { FormCreate(); });
}

void TForm2::createControls()
{
    setWindowTitle(QStringLiteral("Form2"));
    setFont(legacyFont(13));
    setBackground(this, kMoneyGreen);

    Panel1 = createNamed<QFrame>(this, "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Button1 = createNamed<QPushButton>(Panel1, "Button1", QStringLiteral("Sauver"));
    // Enter clicks it when it has the focus, as Space does.
    Button1->setAutoDefault(true);
    Memo1 = createNamed<QPlainTextEdit>(Panel1, "Memo1", linesText(defaultKeywords()));
    // Long lines wrap; a list longer than the area can be scrolled by mouse.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A keyword holds no TAB: Tab moves to "Sauver" as in any other window.
    Memo1->setTabChangesFocus(true);
    setFieldColours(Memo1, kScrollBarColour, palette().color(QPalette::Text));
    setTabOrder(Button1, Memo1);
}

void TForm2::placeControls()
{
    placeWindow(this, 331, 126, 231, 423);
    place(Panel1, 8, 8, 209, 377);
    place(Button1, 5, 344, 198, 23);
    place(Memo1, 4, 3, 201, 334);
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        runGuarded(this, [this] { FormShow(); });
}

void TForm2::FormCreate()
{
    if (!m_mainWindow.LoadKeywords())
        m_mainWindow.Keywords() = typedLines(Memo1);
    m_mainWindow.SaveKeywords();
}

void TForm2::FormShow()
{
    m_mainWindow.LoadKeywords();
    Memo1->setPlainText(linesText(m_mainWindow.Keywords()));
}

void TForm2::Button1Click()
{
    m_mainWindow.Keywords() = typedLines(Memo1);
    m_mainWindow.SaveKeywords();
    close();
}

} // namespace kova::ui
