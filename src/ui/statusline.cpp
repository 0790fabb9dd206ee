#include "ui/statusline.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kova::ui {
namespace {

// Below zero: every message keeps its own time.
int &timeOverride()
{
    static int milliseconds = -1;
    return milliseconds;
}

} // namespace

StatusLine::StatusLine(QLabel *label, int maxWidth)
    : QObject(label)
    , m_label(label)
    , m_maxWidth(maxWidth)
    , m_height(label->height())
{
    m_label->setWordWrap(true);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_waiting.pop_front();
        showNext();
    });
}

void StatusLine::show(const QString &message, int milliseconds)
{
    m_waiting.push_back({message, timeOverride() < 0 ? milliseconds : timeOverride()});
    if (m_waiting.size() == 1)
        showNext();
}

void StatusLine::setLasting(const QString &text)
{
    m_lasting = text;
    if (isIdle())
        display(m_lasting);
}

bool StatusLine::isIdle() const
{
    return m_waiting.empty();
}

void StatusLine::whenIdle(std::function<void()> action)
{
    if (isIdle())
        action();
    else
        m_idleActions.push_back(std::move(action));
}

void StatusLine::dropMessages()
{
    m_timer.stop();
    m_waiting.clear();
    showNext();
}

void StatusLine::showNext()
{
    if (!m_waiting.empty()) {
        const Message &message = m_waiting.front();
        display(message.text);
        emit shown(message.text);
        m_timer.start(message.milliseconds);
        return;
    }
    display(m_lasting);
    std::vector<std::function<void()>> actions = std::exchange(m_idleActions, {});
    for (auto action = actions.begin(); action != actions.end(); ++action) {
        // An action that gave a message: the actions after it wait for it too.
        if (!isIdle()) {
            m_idleActions.insert(m_idleActions.begin(), action, actions.end());
            return;
        }
        (*action)();
    }
}

// An empty text hides the line but keeps the last one for whoever reads it.
void StatusLine::display(const QString &text)
{
    if (text.isEmpty()) {
        m_label->hide();
        return;
    }
    m_label->setText(text);
    fit();
    m_label->show();
    m_label->raise();
}

void StatusLine::fit()
{
    const int margins = m_label->width() - m_label->contentsRect().width();
    // Rounded up: a width one fraction short would wrap the last word.
    const int textWidth =
        static_cast<int>(std::ceil(QFontMetricsF(m_label->font()).horizontalAdvance(m_label->text()))) + 1 + margins;
    const int width = std::min(textWidth, m_maxWidth);
    m_label->resize(width, std::max(m_height, m_label->heightForWidth(width)));
}

ScopedStatusTimes::ScopedStatusTimes(int milliseconds)
    : m_previous(std::exchange(timeOverride(), milliseconds))
{
}

ScopedStatusTimes::~ScopedStatusTimes()
{
    timeOverride() = m_previous;
}

} // namespace kova::ui
