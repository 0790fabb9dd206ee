// KovaFilter: the program entry of the window program. Start-up work first
// (version text, CRC tables, the shared settings file), then the main window,
// the keyword editor and the About box; the event loop runs until the main
// window closes, then the settings file is written once more.
//
// The last write's error goes to stderr with exit status 1: a message box
// after the windows are gone would leave an automatic run on a server waiting
// for a click nobody can give.

#include "platform/process.h"
#include "platform/versioninfo.h"
#include "scramble/crc.h"
#include "scramble/settingsscrambler.h"
#include "settings/initfile.h"
#include "ui/application.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/veraboutbox.h"

#include <QPointer>

#include <cstdio>
#include <exception>

namespace {

void startUnits()
{
    kova::InitializeVersionText();
    kova::InitializeCrcTables();
    kova::StartInitFileUnit();
    kova::SharedInitFile().SetScrambler(kova::MakeSettingsScrambler());
}

bool endUnits()
{
    try {
        kova::EndInitFileUnit();
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kovafilter: %s\n", error.what());
        return false;
    }
}

int runWindows(kova::ui::KovaApplication &application)
{
    kova::ui::TForm1 mainWindow;
    kova::ui::TForm2 keywordEditor(mainWindow);
    mainWindow.SetKeywordEditor(&keywordEditor);
    // Disposes of itself when closed by "OK"; otherwise it goes with the program.
    QPointer<kova::ui::TVerAboutBox> aboutBox = new kova::ui::TVerAboutBox;

    QObject::connect(&mainWindow, &kova::ui::TForm1::closed, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow.show();
    // Without a window manager a window becomes active only when asked to.
    mainWindow.activateWindow();
    const int result = application.exec();
    delete aboutBox;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("kovafilter"));
    kova::ui::chooseHeadlessPlatform(argc, argv);

    const kova::platform::SystemProcess startProcess(argc, argv);
    kova::platform::setCurrentProcess(&startProcess);
    startUnits();

    kova::ui::KovaApplication application(argc, argv);
    // The application has taken its own options (such as -platform) out of
    // argv: the windows see the program's parameters only.
    const kova::platform::SystemProcess process(argc, argv);
    kova::platform::setCurrentProcess(&process);

    const int result = runWindows(application);
    const bool written = endUnits();
    kova::platform::setCurrentProcess(nullptr);
    return written ? result : 1;
}
