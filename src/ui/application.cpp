#include "ui/application.h"

#include "ui/guardedhandlers.h"

#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <vector>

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

bool isHeadlessPlatform(const QString &platform)
{
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Until the application has its platform, the one it is about to start.
bool onHeadlessPlatform()
{
    const QString running = QGuiApplication::platformName();
    return isHeadlessPlatform(running.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : running);
}

bool isHeadlessPlatformNoise(const QString &message)
{
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ")) ||
        message == QLatin1String("This plugin does not support propagateSizeHints()");
}

QtMessageHandler g_previousMessageHandler = nullptr;

void passOverHeadlessPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isHeadlessPlatformNoise(message) && onHeadlessPlatform())
        return;
    g_previousMessageHandler(type, context, message);
}

constexpr const char *kFrench = "fr_FR.UTF-8";

// Empty unsets: the C library takes an empty variable as unset.
void setLocaleVariable(const char *name, const QByteArray &value)
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// The locale the user's numbers are written in: LC_ALL before LC_NUMERIC before LANG.
QByteArray userNumberLocale()
{
    for (const char *name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Sets locale variables and gives them back as they were when it goes.
class ScopedLocaleVariables
{
public:
    void set(const char *name, const QByteArray &value)
    {
        m_saved.push_back({name, qgetenv(name)});
        setLocaleVariable(name, value);
    }
    ~ScopedLocaleVariables()
    {
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved)
            setLocaleVariable(saved->name, saved->value);
    }

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// The texts of Qt's dialogs that its French catalogue lacks: those of the
// file type column, which moved to a context of its own in Qt 6.
class MissingFrenchTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        struct Text
        {
            const char *context;
            const char *source;
            const char *french;
        };
        static constexpr Text kTexts[] = {
            {"QAbstractFileIconProvider", "Folder", "Dossier"},
            {"QAbstractFileIconProvider", "Drive", "Lecteur"},
        };
        for (const Text &text : kTexts) {
            if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.french);
        }
        return {};
    }
};

// The base class gets argc once the system locale is read.
int &afterReadingSystemLocaleAsFrench(int &argc)
{
    readSystemLocaleAsFrench();
    return argc;
}

} // namespace

void chooseOffscreenWithoutDisplay(int argc, char **argv)
{
    if (!displayAvailable() && !platformChosen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool runsWithoutDisplay()
{
    return isHeadlessPlatform(QGuiApplication::platformName());
}

void dropHeadlessPlatformWarnings()
{
    g_previousMessageHandler = qInstallMessageHandler(passOverHeadlessPlatformNoise);
}

// Qt takes its messages' and dates' locale from LC_MESSAGES and LC_TIME
// (LC_ALL overriding both), its numbers' from LC_NUMERIC (LC_ALL overriding),
// and the languages of its texts from LANGUAGE before LC_MESSAGES, the first
// time it is asked for them.
void readSystemLocaleAsFrench()
{
    ScopedLocaleVariables variables;
    const QByteArray numbers = userNumberLocale();
    variables.set("LC_ALL", {});
    variables.set("LC_NUMERIC", numbers);
    variables.set("LC_MESSAGES", kFrench);
    variables.set("LC_TIME", kFrench);
    variables.set("LANGUAGE", {});
    QLocale::system().uiLanguages();
}

// The missing texts go with the catalogue, and with it when it is removed.
QTranslator *installFrenchQtTranslation(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(new MissingFrenchTexts(translator));
    return translator;
}

KovaApplication::KovaApplication(int &argc, char **argv)
    : QApplication(afterReadingSystemLocaleAsFrench(argc), argv)
{
    installFrenchQtTranslation(*this);
}

bool KovaApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    runGuarded(nullptr, [&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace kova::ui
