// The nets under the window program's handlers: the guard around each handler
// and the application's own, for every exception, in French.
#include "ui/application.h"

#include "support/casename.h"
#include "text/exceptions.h"
#include "ui/guardedhandlers.h"
#include "ui/messagebox.h"

#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace kova::ui {
namespace {

using test::PrintTo;

// One failure and the message the user should see for it.
struct ThrowCase
{
    const char *name;
    // A function that throws, not a stored exception, so that the exception keeps its exact type
    // and can be something other than a std::exception, such as an int.
    std::function<void()> fail;
    QString shown;
};

// An object whose events run a failing handler outside any guard.
class FailingReceiver : public QObject
{
public:
    explicit FailingReceiver(std::function<void()> fail) : m_fail(std::move(fail)) {}
    bool event(QEvent *) override
    {
        // The exception leaves event() and passes into whatever delivered the event; the return
        // below is not reached when m_fail throws.
        m_fail();
        return true;
    }

private:
    std::function<void()> m_fail;
};

// The program's application object, one for the whole run.
void startApplication()
{
    // Static because QApplication keeps a reference to argc and uses argv as long as it lives.
    static int argc = 1;
    static char name[] = "application_test";
    static char *argv[] = {name, nullptr};
    // Has to be set before the application is constructed, which is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built on the first call; later calls find it there, so any test may call this function.
    static KovaApplication application(argc, argv);
}

class HandlerFailures : public testing::TestWithParam<ThrowCase>
{
protected:
    static void SetUpTestSuite() { startApplication(); }

    // Declared before m_shower, whose function writes to it, so it is built first and destroyed
    // last. Each test gets a new fixture and so an empty vector.
    std::vector<QString> shown;
    ScopedMessageShower m_shower{[this](QWidget *, const QString &text) { shown.push_back(text); }};
};

TEST_P(HandlerFailures, AreShownByTheGuard)
{
    // False reports that the handler failed. The exception must stop here, and its message must
    // have been shown exactly once.
    EXPECT_FALSE(runGuarded(nullptr, GetParam().fail));
    EXPECT_THAT(shown, testing::ElementsAre(GetParam().shown));
}

TEST_P(HandlerFailures, AreShownByTheApplicationsNet)
{
    FailingReceiver receiver(GetParam().fail);
    QEvent event(QEvent::User);
    // event() would return true, so the false comes from the net that caught the exception.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_THAT(shown, testing::ElementsAre(GetParam().shown));
}

// Memory exhaustion has its own text, another standard exception has its what() put in brackets,
// and a ValueError is shown as it stands. The thrown 42 has no text to show and gets the general
// message.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, HandlerFailures,
    testing::Values(ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Mémoire insuffisante"},
                    ThrowCase{"OtherStandardError", [] { throw std::invalid_argument("stoi"); },
                              "Erreur inattendue (stoi)"},
                    ThrowCase{"OwnError", [] { throw ValueError("« x » n'est pas un booléen"); },
                              "« x » n'est pas un booléen"},
                    ThrowCase{"NoStandardException", [] { throw 42; }, "Erreur inconnue"}),
    [](const testing::TestParamInfo<ThrowCase> &row) { return std::string(row.param.name); });

// Uses TEST_F on a parameterised fixture, so GetParam() must not be called here.
TEST_F(HandlerFailures, OffscreenPlatformShowsNoWindow)
{
    EXPECT_TRUE(runsWithoutDisplay());
}

// The real box, as the user gets it.
TEST(MessageBox, ShowsAnErrorAsAnError)
{
    // Needed because this test does not use the fixture, and it may be run alone.
    startApplication();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    // The message box blocks runGuarded in its own event loop, so the test cannot look at it from
    // the next statement. The timer fires inside that loop, notes the icon and text, and closes
    // the box; without the close the test would hang.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            icon = box->icon();
            // What it shows, whatever markup keeps its lines whole.
            text = QTextDocumentFragment::fromHtml(box->text()).toPlainText();
            box->close();
        }
    });
    poll.start(10);

    runGuarded(nullptr, [] { throw ValueError("« x » n'est pas un booléen"); });

    // Without a box the icon would still be NoIcon, so this also proves that one was shown.
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(text.toStdString(), "« x » n'est pas un booléen");
}

} // namespace
} // namespace kova::ui
