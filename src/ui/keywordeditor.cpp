#include "ui/keywordeditor.h"

#include "filter/keywordlist.h"
#include "ui/controlbehaviours.h"
#include "ui/formlayout.h"
#include "ui/guardedhandlers.h"
#include "ui/mainwindow.h"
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

KeywordEditor::KeywordEditor(MainWindow &mainWindow, QWidget *parent)
    : QWidget(parent)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("keywordEditor"));
    createControls();
    placeControls();
    connect(m_saveButton, &QPushButton::clicked, this, guarded(this, [this] { onSaveClicked(); }));
    runGuarded(this, [this] { FormCreate(); });
}

void KeywordEditor::createControls()
{
    setWindowTitle(QStringLiteral("Form2"));
    setFont(legacyFont(13));
    setBackground(this, kMoneyGreen);

    m_editorFrame = createNamed<QFrame>(this, "editorFrame");
    m_editorFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_saveButton = createNamed<QPushButton>(m_editorFrame, "saveButton", QStringLiteral("Sauver"));
    // Enter clicks it when it has the focus, as Space does.
    m_saveButton->setAutoDefault(true);
    m_keywordsEdit = createNamed<QPlainTextEdit>(m_editorFrame, "keywordsEdit", linesText(defaultKeywords()));
    // Long lines wrap; a list longer than the area can be scrolled by mouse.
    m_keywordsEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_keywordsEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_keywordsEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A keyword holds no TAB: Tab moves to "Sauver" as in any other window.
    m_keywordsEdit->setTabChangesFocus(true);
    setFieldColours(m_keywordsEdit, kScrollBarColour, palette().color(QPalette::Text));
    setTabOrder(m_saveButton, m_keywordsEdit);
}

void KeywordEditor::placeControls()
{
    placeWindow(this, 331, 126, 231, 423);
    place(m_editorFrame, 8, 8, 209, 377);
    place(m_saveButton, 5, 344, 198, 23);
    place(m_keywordsEdit, 4, 3, 201, 334);
}

void KeywordEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        runGuarded(this, [this] { FormShow(); });
}

void KeywordEditor::FormCreate()
{
    if (!m_mainWindow.LoadKeywords())
        m_mainWindow.Keywords() = typedLines(m_keywordsEdit);
    m_mainWindow.SaveKeywords();
}

void KeywordEditor::FormShow()
{
    m_mainWindow.LoadKeywords();
    m_keywordsEdit->setPlainText(linesText(m_mainWindow.Keywords()));
}

void KeywordEditor::onSaveClicked()
{
    m_mainWindow.Keywords() = typedLines(m_keywordsEdit);
    m_mainWindow.SaveKeywords();
    close();
}

} // namespace kova::ui
