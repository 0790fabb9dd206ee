#include "ui/application.h"

#include "ui/guardedhandlers.h"

#include <QLibraryInfo>
#include <QTranslator>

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

QTranslator *installQtTranslation(QCoreApplication &application, const QLocale &locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&application);
    if ((translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
         translator->load(QStringLiteral("qtbase_fr"), folder)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

KovaApplication::KovaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    installQtTranslation(*this, QLocale());
}

bool KovaApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    runGuarded(nullptr, [&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace kova::ui
