#pragma once
// The application object of the windows, with a last net under the event
// handlers (which are guarded one by one already). Its title names message
// boxes and the About box; it is not the display name, which Qt would append
// to every window caption.

#include <QApplication>

class QTranslator;

namespace kova::ui {

inline constexpr const char *kApplicationTitle = "KOVA FILTER";

// Before the application exists: without a display (no DISPLAY, no
// WAYLAND_DISPLAY) and without a platform chosen by the user (QT_QPA_PLATFORM
// or "-platform"), start on the offscreen platform so an automatic run works
// on a server.
void chooseOffscreenWithoutDisplay(int argc, char **argv);

// Once the application exists: the platform it really runs on shows no window
// to anybody (offscreen, minimal), whoever chose it.
bool runsWithoutDisplay();

// Before the application exists: on a platform that shows nothing, the two
// warnings Qt gives about what only a display needs (XDG_RUNTIME_DIR not set;
// size hints that no window manager receives) are dropped, so that a run
// without a display prints its own lines only. Every other message goes on
// to the handler that was there before.
void dropHeadlessPlatformWarnings();

// Before the application exists: Qt's system locale, which Qt reads once from
// the environment and by which its stock dialogs word file sizes ("octets",
// "Kio") and dates, is read as French whatever the user's locale. Numbers
// keep the user's locale (the settings file's decimal separator is the
// user's). The environment is left as it was, for the C library and for any
// program started from here.
void readSystemLocaleAsFrench();

// Installs Qt's own French catalogue in application, so the stock dialogs
// (files, folders, message boxes) speak French as the windows do, whatever
// the user's locale. The translator belongs to application; nullptr when the
// catalogue is missing (package qt6-translations-l10n).
QTranslator *installFrenchQtTranslation(QCoreApplication &application);

// The program's application: French in Qt's dialogs (see
// readSystemLocaleAsFrench and installFrenchQtTranslation).
class KovaApplication : public QApplication
{
public:
    KovaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace kova::ui
