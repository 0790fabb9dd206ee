// KovaFilter: the program entry of the window program. The program's
// settings file first, then the keyword list in use, the main window, the keyword editor and the About box; the
// event loop runs until the main window closes, then the settings file is
// written once more.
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
//
// "--help" and "--version" are answered on stdout before anything else, so no
// window opens and no display is needed. Any other option, once Qt has taken
// its own (-platform, -style...), ends the program with status 2 before a
// window opens or a file is written.

#include "app/programentry.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/standardstreams.h"
#include "platform/temporaryfiles.h"
#include "platform/versioninfo.h"
#include "reports/programtext.h"
#include "settings/settingsfile.h"
#include "settings/settingsscrambler.h"
#include "text/exceptions.h"
#include "ui/aboutaccess.h"
#include "ui/application.h"
#include "ui/desktopidentity.h"
#include "ui/keywordeditor.h"
#include "ui/keywordlistmodel.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/textconv.h"


#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char *kProgramName = "kovafilter";

std::string userSettingsFolder()
{
    return kova::userSettingsFolder(kova::platform::processEnvironment());
}

// The settings file this command line would use; finding it writes nothing.
std::string settingsPathFor(const std::vector<std::string> &parameters)
{
    const std::string path =
        kova::SettingsFile(parameters, kova::platform::executablePath(), userSettingsFolder()).iniPath();
    return path.empty() ? "aucun, faute de dossier personnel" : path;
}

// Laid out as help2man reads it: the usage lines, the description, then the
// "Options :" and "Fichiers :" headings of the manual page's sections.
std::string helpText(const std::vector<std::string> &parameters)
{
    return "Usage : kovafilter [SOURCE [DESTINATION | SOURCE...]] [IniFile=FICHIER] [NOSTART]\n"
           "  ou :  kovafilter --help | --version\n"
           "\n"
           "Ouvre la fenêtre de KOVA FILTER, qui copie un fichier source ligne par ligne\n"
           "et coupe chaque ligne avant le premier mot clef qu'elle contient.\n"
           "\n"
           "Sans affichage, les messages vont sur la sortie d'erreur ; un traitement\n"
           "refusé ou en échec, ou NOSTART, termine le programme avec le code 1.\n"
           "\n"
           "Options :\n"
           "  SOURCE           le fichier à filtrer : la fenêtre le reçoit, lance le\n"
           "                   traitement dès qu'elle est activée, puis se ferme\n"
           "  DESTINATION      le fichier destination ; le traitement automatique en\n"
           "                   garde le dossier et dérive le nom de celui de la source\n"
           "  SOURCE...        plusieurs sources : tous les fichiers nommés existent, dans\n"
           "                   le dossier de la première, le filtre de recherche\n"
           "                   (Filter) accepte leurs noms, et aucun n'est la\n"
           "                   destination d'un autre ; chacune est filtrée dans ce\n"
           "                   dossier. Sinon le deuxième est la DESTINATION\n"
           "  IniFile=FICHIER  un autre fichier de paramètres (aussi « IniFile FICHIER »\n"
           "                   ou « IniFile:FICHIER ») ; un nom sans dossier est pris\n"
           "                   dans le dossier du fichier par défaut\n"
           "  NOSTART          remplit la fenêtre sans lancer le traitement\n"
           "  -h, --help       affiche cette aide\n"
           "      --version    affiche la version\n"
           "\n"
           "Fichiers :\n"
           "Le fichier de paramètres est kovafilter.Ini à côté du programme quand il y\n"
           "existe et que le programme est une copie portable (hors de /usr et /opt,\n"
           "dans un dossier de l'utilisateur), sinon celui du dossier de configuration\n"
           "de l'utilisateur ($XDG_CONFIG_HOME/kovafilter/, par défaut\n"
           "~/.config/kovafilter/). Rien n'est lu ni écrit à côté d'un programme installé.\n"
           "Ici : "
           + settingsPathFor(parameters) + "\n";
}

// The answer to "--help" or "--version"; false when the command line asks neither.
bool answerInformationRequest(const std::vector<std::string> &parameters)
{
    switch (kova::app::informationRequest(parameters)) {
    case kova::app::InformationRequest::Help:
        std::cout << helpText(parameters);
        return true;
    case kova::app::InformationRequest::Version:
        std::cout << kova::versionAnswer(kProgramName);
        return true;
    case kova::app::InformationRequest::None:
        break;
    }
    return false;
}

void printError(const QString &text)
{
    kova::app::reportError(std::cerr, kProgramName, kova::ui::toBytes(text));
}

// The settings file's last write; false once its error is told.
bool flushSettings(kova::SettingsFile &settings)
{
    try {
        kova::runOnFile(settings.iniPath(), [&settings] { settings.writeNormalised(); });
        return true;
    } catch (const kova::Exception &error) {
        kova::app::reportError(std::cerr, kProgramName, error.message());
        return false;
    }
}

// Headless: what the window shows goes to stderr, and a window left open
// after its activation, which would wait forever, closes.
void runWithoutDisplay(kova::ui::MainWindow &mainWindow, bool &leftOpen)
{
    QObject::connect(&mainWindow, &kova::ui::MainWindow::statusShown, &mainWindow, &printError);
    QObject::connect(&mainWindow, &kova::ui::MainWindow::activationHandled, &mainWindow, [&] {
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

int runWindows(kova::ui::KovaApplication &application, kova::SettingsFile &settings, std::vector<std::string> parameters,
               bool headless)
{
    std::optional<kova::ui::ScopedMessageShower> messagesToStderr;
    if (headless)
        messagesToStderr.emplace([](QWidget *, const QString &text) { printError(text); });
    bool leftOpen = false;
    kova::ui::KeywordListModel keywords(settings);
    kova::ui::MainWindow mainWindow(settings, keywords, std::move(parameters));
    if (headless)
        runWithoutDisplay(mainWindow, leftOpen);
    kova::ui::KeywordEditor keywordEditor(keywords);
    mainWindow.setKeywordEditor(&keywordEditor);
    // Makes the About box; both go with the main window.
    new kova::ui::AboutBoxAccess(&mainWindow);

    QObject::connect(&mainWindow, &kova::ui::MainWindow::closed, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    mainWindow.show();
    // Without a window manager a window becomes active only when asked to.
    mainWindow.activateWindow();
    const int result = application.exec();
    return leftOpen ? kova::app::kFailureStatus : result;
}

int runProgram(int argc, char **argv)
{
    if (answerInformationRequest(kova::platform::parametersOf(argc, argv)))
        return 0;
    kova::platform::ignoreFileSizeLimitSignal();
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationVersion(QString::fromStdString(kova::versionText()));
    kova::ui::chooseOffscreenWithoutDisplay(argc, argv);
    kova::ui::dropHeadlessPlatformWarnings();

    kova::SettingsFile settings(kova::platform::parametersOf(argc, argv), kova::platform::executablePath(),
                                userSettingsFolder());
    settings.setScrambler(kova::makeSettingsScrambler());

    kova::ui::KovaApplication application(argc, argv);
    kova::ui::setDesktopIdentity();
    // The application has taken its own options (such as -platform) out of
    // argv: the settings file and the windows see the program's parameters only.
    const std::vector<std::string> parameters = kova::platform::parametersOf(argc, argv);
    if (const std::optional<std::string> option = kova::app::unknownOption(parameters)) {
        kova::app::reportError(std::cerr, kProgramName, kova::usageErrorText(kova::unknownOptionText(*option)));
        return kova::app::kUsageStatus;
    }
    settings.setParameters(parameters);

    const int result = runWindows(application, settings, parameters, kova::ui::runsWithoutDisplay());
    const bool written = flushSettings(settings);
    return written ? result : kova::app::kFailureStatus;
}

} // namespace

int main(int argc, char **argv)
{
    kova::platform::reserveClosedStandardDescriptors();
    kova::platform::raiseDescriptorLimit();
    kova::platform::recordStandardOutputErrors();
    return kova::app::withStandardStreamsChecked(
        kProgramName, kova::app::runProgramEntry(kProgramName, std::cerr, [&] { return runProgram(argc, argv); }));
}
