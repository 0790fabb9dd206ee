#pragma once
// The application object of the windows, with a last net under the event
// handlers (which are guarded one by one already). Its title names message
// boxes and the About box; it is not the display name, which Qt would append
// to every window caption.

#include <QApplication>
#include <QLocale>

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

// Installs Qt's own catalogue for locale in application, French when Qt has
// none for it, so the stock dialogs speak as the windows do. The translator
// belongs to application; nullptr when no catalogue is installed.
QTranslator *installQtTranslation(QCoreApplication &application, const QLocale &locale);

// Speaks the user's language in Qt's dialogs (see installQtTranslation).
class KovaApplication : public QApplication
{
public:
    KovaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace kova::ui
