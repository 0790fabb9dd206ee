#include "ui/application.h"

#include "ui/guard.h"

#include <cstring>

namespace kova::ui {
namespace {

bool platformChosen(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

bool displayAvailable()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

void chooseOffscreenWithoutDisplay(int argc, char **argv)
{
    if (!displayAvailable() && !platformChosen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool runsWithoutDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

KovaApplication::KovaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool KovaApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    runGuarded(nullptr, [&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace kova::ui
