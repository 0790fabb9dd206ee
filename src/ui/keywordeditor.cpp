#include "ui/keywordeditor.h"

#include "filter/keywordlist.h"
#include "ui/accessiblenames.h"
#include "ui/controlbehaviours.h"
#include "ui/formlayout.h"
#include "ui/guardedhandlers.h"
#include "ui/textconv.h"
#include "ui/windowplacement.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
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

// The lines as typed.
TextList typedLines(const QPlainTextEdit *memo)
{
    TextList lines;
    lines.setText(toBytes(memo->toPlainText()));
    return lines;
}

} // namespace

KeywordEditor::KeywordEditor(KeywordListModel &keywords, QWidget *parent)
    : QWidget(parent)
    , m_keywords(keywords)
{
    setObjectName(QStringLiteral("keywordEditor"));
    createControls();
    placeControls();
    keepWholeOnScreen(this);
    connect(m_saveButton, &QPushButton::clicked, this, guarded(this, [this] { onSaveClicked(); }));
}

void KeywordEditor::createControls()
{
    setWindowTitle(QStringLiteral("Form2"));
    setFont(legacyFont(13));
    useFormColours(this);
    setBackground(this, kMoneyGreen);

    m_editorFrame = createNamed<QFrame>(this, "editorFrame");
    m_editorFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_saveButton = createNamed<QPushButton>(m_editorFrame, "saveButton", QStringLiteral("&Sauver"));
    // Enter clicks it when it has the focus, as Space does.
    m_saveButton->setAutoDefault(true);
    m_keywordsEdit = createNamed<QPlainTextEdit>(m_editorFrame, "keywordsEdit", linesText(defaultKeywords()));
    // A keyword stays on its line, however long: the area scrolls to show it.
    m_keywordsEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_keywordsEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_keywordsEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A keyword holds no TAB: Tab moves to "Sauver" as in any other window.
    m_keywordsEdit->setTabChangesFocus(true);
    m_keywordsEdit->setAccessibleName(QStringLiteral("Mots clefs"));
    setFieldColours(m_keywordsEdit, kScrollBarColour, palette().color(QPalette::Text));
    setTabOrder(m_saveButton, m_keywordsEdit);
    nameControlsForAccessibility(this);
    useFormStyle(this);
    // Escape does what the close box does: the edits are dropped.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

// The text area takes the room the window gives it, "Sauver" under it.
void KeywordEditor::placeControls()
{
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(scaled(8), scaled(8), scaled(8), scaled(8));
    window->addWidget(m_editorFrame);
    auto *frame = new QVBoxLayout(m_editorFrame);
    frame->setContentsMargins(scaled(4), scaled(3), scaled(4), scaled(8));
    frame->setSpacing(scaled(7));
    frame->addWidget(m_keywordsEdit, 1);
    m_saveButton->setFixedHeight(scaled(23));
    frame->addWidget(m_saveButton);
    placeWindow(this, 331, 126, 231, 423);
}

void KeywordEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        runGuarded(this, [this] { showStoredKeywords(); });
}

void KeywordEditor::showStoredKeywords()
{
    m_keywords.reload();
    m_keywordsEdit->setPlainText(linesText(m_keywords.keywords()));
}

void KeywordEditor::onSaveClicked()
{
    m_keywords.replace(typedLines(m_keywordsEdit));
    close();
}

} // namespace kova::ui
