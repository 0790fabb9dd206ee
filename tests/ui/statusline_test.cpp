// The status line: messages in turn, each for its time, then the lasting
// text; a text as wide as it needs within its room, wrapped beyond it.
#include "ui/statusline.h"

#include "ui/jobtexts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

class StatusLineTest : public testing::Test
{
protected:
    StatusLineTest()
    {
        // Starts narrower than the room of 300 given to m_line, so a longer text has to widen the
        // label.
        m_label->setGeometry(10, 10, 100, 20);
        m_label->hide();
    }

    bool oneLine() const
    {
        // At the largest width Qt allows nothing needs to wrap, so an equal height at the present
        // width means a single line. A text with line breaks of its own would pass too.
        return m_label->heightForWidth(m_label->width()) == m_label->heightForWidth(QWIDGETSIZE_MAX);
    }

    QWidget m_window;
    QLabel *m_label = new QLabel(&m_window);
    // Declared after the label it is given, and so destroyed before m_window deletes that label.
    StatusLine m_line{m_label, 300};
};

TEST_F(StatusLineTest, ShowsEachMessageInTurnThenTheLastingText)
{
    const ScopedStatusTimes quick(0);
    QStringList shown;
    // Connected before the first show, which puts its message up at once and could otherwise go
    // unrecorded.
    QObject::connect(&m_line, &StatusLine::shown, [&](const QString &message) { shown << message; });
    bool idleAfterBoth = false;

    m_line.show(QStringLiteral("premier"), 1000);
    m_line.show(QStringLiteral("second"), 1000);
    m_line.setLasting(QStringLiteral("durable"));
    // Notes the count at the moment the callback runs: called after one message only, it would
    // leave the flag false.
    m_line.whenIdle([&] { idleAfterBoth = shown.size() == 2; });

    EXPECT_EQ(m_label->text(), QStringLiteral("premier")) << "the first shows at once";
    EXPECT_FALSE(m_line.isIdle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_line.isIdle(); }));
    EXPECT_TRUE(idleAfterBoth);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("premier"), QStringLiteral("second")}));
    EXPECT_EQ(m_label->text(), QStringLiteral("durable"));
    // The parent window is never shown, so isVisible would be false whatever the status line did;
    // isHidden tells the label's own state.
    EXPECT_FALSE(m_label->isHidden());

    m_line.setLasting(QString());
    EXPECT_TRUE(m_label->isHidden()) << "nothing left to show";
}

TEST_F(StatusLineTest, KeepsAMessageUpForItsTime)
{
    // A minute is far longer than the test takes, so the message cannot run out by itself. The
    // second one's time of 0 must not shorten the first one's.
    m_line.show(QStringLiteral("premier"), 60000);
    m_line.show(QStringLiteral("second"), 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(m_label->text(), QStringLiteral("premier")) << "the loop runs on, the message stays";
    EXPECT_FALSE(m_line.isIdle());
}

TEST_F(StatusLineTest, DroppedMessagesGiveWayAtOnce)
{
    bool idle = false;
    m_line.show(QStringLiteral("premier"), 60000);
    m_line.show(QStringLiteral("second"), 60000);
    m_line.setLasting(QStringLiteral("durable"));
    m_line.whenIdle([&] { idle = true; });

    // No event loop runs between this call and the checks, so the queue must empty, the callback
    // run and the lasting text return within the call itself.
    m_line.dropMessages();

    EXPECT_TRUE(m_line.isIdle());
    EXPECT_TRUE(idle) << "what waited for the messages runs";
    EXPECT_EQ(m_label->text(), QStringLiteral("durable"));
    m_line.show(QStringLiteral("adieu"), 60000);
    EXPECT_EQ(m_label->text(), QStringLiteral("adieu")) << "the next message shows at once";
}

TEST_F(StatusLineTest, EveryProgressTextStaysOnOneLine)
{
    // The same label serves all 101 texts, so its width has to follow each change and not just the
    // first text.
    for (int percent = 0; percent <= 100; ++percent) {
        m_line.setLasting(QString::fromStdString(progressText(percent)));
        EXPECT_TRUE(oneLine()) << m_label->text().toStdString();
    }
}

TEST_F(StatusLineTest, TextWiderThanItsRoomWrapsWithinIt)
{
    const QString text = QStringLiteral("Sélectionez un répertoire ou indiquez en un ").repeated(3);
    m_line.setLasting(text);

    EXPECT_EQ(m_label->width(), 300);
    // The label must also be tall enough for the wrapped lines, or the last ones would be cut off.
    EXPECT_GE(m_label->height(), m_label->heightForWidth(300));
    EXPECT_FALSE(oneLine());
}

} // namespace
} // namespace kova::ui
