// KovaFilter: the program entry of the window program. Start-up work first
// (version text, CRC tables, the shared settings file), then the main window,
// the keyword editor and the About box; the event loop runs until the main
// window closes, then the settings file is written once more.
//
// The last write's error goes to stderr with exit status 1: a message box
// after the windows are gone would leave an automatic run on a server waiting
// for a click nobody can give.
//
// Without a display nobody can see or answer a window either: status lines
// and messages go to stderr, and a window still open once its activation is
// handled (a refused or failed automatic run, or NOSTART) closes, with exit
// status 1. That holds on whatever platform shows nothing, chosen by the
// program or by the user (QT_QPA_PLATFORM=offscreen, -platform minimal).
//
// An exception that leaves everything else still ends the program with a
// French line on stderr and status 1, after the stack has unwound.

#include "app/programentry.h"
#include "platform/process.h"
#include "platform/temporaryfiles.h"
#include "platform/versioninfo.h"
#include "scramble/crc.h"
#include "settings/initfile.h"
#include "settings/settingsscrambler.h"
#include "text/exceptions.h"
#include "ui/application.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/messagebox.h"
#include "ui/textconv.h"
#include "ui/veraboutbox.h"

#include <QLabel>
#include <QPointer>

#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char *kProgramName = "kovafilter";

void startUnits(std::vector<std::string> parameters)
{
    kova::initializeVersionText();
    QCoreApplication::setApplicationVersion(QString::fromStdString(kova::VersionText()));
    kova::initializeCrcTables();
    kova::startInitFileUnit(std::move(parameters), kova::platform::executablePath());
    kova::SharedInitFile().setScrambler(kova::makeSettingsScrambler());
}

void printError(const QString &text)
{
    kova::app::reportError(std::cerr, kProgramName, kova::ui::toBytes(text));
}

bool endUnits()
{
    try {
        kova::RunOnFile(kova::SharedInitFile().IniPath(), kova::endInitFileUnit);
        return true;
    } catch (const kova::Exception &error) {
        kova::app::reportError(std::cerr, kProgramName, error.message());
        return false;
    }
}

// Headless: what the window shows goes to stderr, and a window left open
// after its activation, which would wait forever, closes.
void runWithoutDisplay(kova::ui::TForm1 &mainWindow, bool &leftOpen)
{
    QObject::connect(&mainWindow, &kova::ui::TForm1::statusShown, &mainWindow, &printError);
    QObject::connect(&mainWindow, &kova::ui::TForm1::activationHandled, &mainWindow, [&] {
        if (!mainWindow.isVisible())
            return;
        leftOpen = true;
        printError(QStringLiteral("pas d'affichage pour laisser la fenêtre ouverte, fin du programme"));
        // Nobody closed the window: the loop ends without closing it, so its
        // options are not stored as on a user's close (quit() would close it).
        // Queued, as the activation may come before the loop runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
}

int runWindows(kova::ui::KovaApplication &application, std::vector<std::string> parameters, bool headless)
{
    std::optional<kova::ui::ScopedMessageShower> messagesToStderr;
    if (headless)
        messagesToStderr.emplace([](QWidget *, const QString &text) { printError(text); });
    bool leftOpen = false;
    kova::ui::TForm1 mainWindow(std::move(parameters));
    if (headless)
        runWithoutDisplay(mainWindow, leftOpen);
    kova::ui::TForm2 keywordEditor(mainWindow);
    mainWindow.setKeywordEditor(&keywordEditor);
    // Disposes of itself when closed by "OK"; otherwise it goes with the program.
    QPointer<kova::ui::TVerAboutBox> aboutBox = new kova::ui::TVerAboutBox;

    QObject::connect(&mainWindow, &kova::ui::TForm1::closed, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow.show();
    // Without a window manager a window becomes active only when asked to.
    mainWindow.activateWindow();
    const int result = application.exec();
    delete aboutBox;
    return leftOpen ? kova::app::kFailureStatus : result;
}

int runProgram(int argc, char **argv)
{
    kova::platform::ignoreFileSizeLimitSignal();
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    kova::ui::chooseOffscreenWithoutDisplay(argc, argv);

    startUnits(kova::platform::parametersOf(argc, argv));

    kova::ui::KovaApplication application(argc, argv);
    // The application has taken its own options (such as -platform) out of
    // argv: the settings file and the windows see the program's parameters only.
    const std::vector<std::string> parameters = kova::platform::parametersOf(argc, argv);
    kova::SharedInitFile().setParameters(parameters);

    const int result = runWindows(application, parameters, kova::ui::runsWithoutDisplay());
    const bool written = endUnits();
    return written ? result : kova::app::kFailureStatus;
}

} // namespace

int main(int argc, char **argv)
{
    return kova::app::runProgramEntry(kProgramName, std::cerr, [&] { return runProgram(argc, argv); });
}
