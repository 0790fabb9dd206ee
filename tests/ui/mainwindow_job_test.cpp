// A job as the user meets it: the window answers while the pass runs, shows
// its progress, and Escape, "FIN" or the close box stop it without harm.
#include "programwindows.h"

#include "support/casename.h"
#include "support/longlisting.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace kova::ui::testing {
namespace {

using test::PrintTo;

using ::testing::HasSubstr;

class JobTest : public ProgramWindows
{
protected:
    // A job over a source too long to end by itself, running.
    void startEndlessJob()
    {
        writeFile(destination(), "old\r\n");
        m_source.emplace(path(QStringLiteral("in.lst")));
        start({path(QStringLiteral("in.lst")), "NOSTART"});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(mainPage().launchButton(), Qt::LeftButton);
        ASSERT_TRUE(window->jobRunning());
    }

    // Derived from the source's name.
    std::string destination() const { return path(QStringLiteral("in_lst.lst")); }

    // Nothing but the source and the destination as it was: no temporary file.
    void expectOldDestinationOnly() const
    {
        EXPECT_EQ(readFile(destination()), "old\r\n");
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(path(QString())))
            names.push_back(entry.path().filename().string());
        EXPECT_THAT(names, ::testing::UnorderedElementsAre("in.lst", "in_lst.lst", "test.ini"));
    }

    std::optional<test::LongListing> m_source;
};

TEST_F(JobTest, RunsWhileTheWindowAnswersAndShowsItsProgress)
{
    startEndlessJob();

    EXPECT_FALSE(mainPage().launchButton()->isEnabled()) << "no second job";
    EXPECT_FALSE(mainPage().sourceGroup()->isEnabled());
    EXPECT_FALSE(mainPage().destinationGroup()->isEnabled());
    EXPECT_FALSE(mainPage().keywordsButton()->isEnabled()) << "the keyword list stays";
    EXPECT_TRUE(mainPage().quitButton()->isEnabled()) << "FIN still ends the program";
    EXPECT_TRUE(mainPage().quitAfterJobCheck()->isEnabled()) << "quitting after the job can still be chosen";
    EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return mainPage().statusLabel()->isVisible() &&
            mainPage().statusLabel()->text().startsWith(QStringLiteral("Traitement en cours : "));
    })) << "the window's loop runs during the pass: "
        << mainPage().statusLabel()->text().toStdString();
    QTest::mouseClick(mainPage().hintsCheck(), Qt::LeftButton);
    EXPECT_TRUE(mainPage().hintsCheck()->isChecked()) << "a click during the pass is taken at once";

    // Another program cuts the source while it is read: the job ends, and
    // its torn text never replaces the old destination.
    m_source->endSoon();
    ASSERT_TRUE(waitForJobEnd());

    expectOldDestinationOnly();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages.front().toStdString(), HasSubstr("modifié pendant le traitement"));
    EXPECT_TRUE(mainPage().launchButton()->isEnabled());
    EXPECT_TRUE(mainPage().sourceGroup()->isEnabled());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(JobTest, EscapeCancelsTheJobAndLeavesTheOldDestination)
{
    startEndlessJob();

    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitForJobEnd());

    EXPECT_EQ(mainPage().statusLabel()->text(), QStringLiteral("Traitement annulé"));
    expectOldDestinationOnly();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(mainPage().launchButton()->isEnabled());
    EXPECT_TRUE(messages.empty()) << "a cancel is no error";
}

struct EndCase
{
    const char *name;
    std::function<void(MainWindow &)> end;
};

class EndDuringAJob : public JobTest, public ::testing::WithParamInterface<EndCase>
{
};

// Ending now is what the user asked: the pass is cancelled, so neither its
// destination nor the program is cut off in the middle of a write.
TEST_P(EndDuringAJob, CancelsItStoresTheOptionsAndCloses)
{
    startEndlessJob();
    QTest::mouseClick(mainPage().quitAfterJobCheck(), Qt::LeftButton);

    GetParam().end(*window);

    EXPECT_FALSE(window->jobRunning());
    EXPECT_TRUE(waitForClose());
    expectOldDestinationOnly();
    EXPECT_THAT(settingsText(), HasSubstr("Exit after job=True\r\n"));
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, EndDuringAJob,
                         ::testing::Values(EndCase{"Fin",
                                                   [](MainWindow &w) { QTest::mouseClick(MainWindowPage(w).quitButton(), Qt::LeftButton); }},
                                           EndCase{"CloseBox", [](MainWindow &w) { w.windowHandle()->close(); }}),
                         test::caseName);

TEST_F(JobTest, AutomaticRunQuitsAfterTheJobWhenAsked)
{
    writeFile(iniPath(), "[KOVAFILTER]\r\nExit after job=True\r\n");
    const std::string source = path(QStringLiteral("prog.lst"));
    writeFile(source, "x \\ROUT: go\r\n");
    start({source});
    QStringList shown;
    QObject::connect(window.get(), &MainWindow::statusShown, [&](const QString &message) { shown << message; });
    bool activationHandled = false;
    QObject::connect(window.get(), &MainWindow::activationHandled, [&] { activationHandled = true; });

    window->show();
    window->activateWindow();

    ASSERT_TRUE(waitForClose());
    EXPECT_TRUE(activationHandled);
    EXPECT_EQ(readFile(path(QStringLiteral("prog_lst.lst"))), "\\ROUT: go\r\n");
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Début du traitement"), QStringLiteral("Fin du traitement"),
                           QStringLiteral("Fin du programme")}));
    EXPECT_THAT(settingsText(), HasSubstr("Exit after job=True\r\n"));
}

TEST_F(JobTest, ActivationOfAnAutomaticJobEndsOnlyWithTheJob)
{
    m_source.emplace(path(QStringLiteral("in.lst")));
    start({path(QStringLiteral("in.lst")), destination()});
    bool activationHandled = false;
    QObject::connect(window.get(), &MainWindow::activationHandled, [&] { activationHandled = true; });
    window->show();

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return mainPage().statusLabel()->text().startsWith(QStringLiteral("Traitement en cours"));
    })) << "the job runs past its first message";
    EXPECT_FALSE(activationHandled) << "a window without display would close in the middle of the pass";

    m_source->endSoon();
    ASSERT_TRUE(waitForJobEnd());
    EXPECT_TRUE(activationHandled);
}

} // namespace
} // namespace kova::ui::testing
