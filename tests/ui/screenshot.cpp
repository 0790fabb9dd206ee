// Draws the real main window off screen into a PNG, for the documentation.
// Usage: kova_screenshot OUTPUT.png
// The window is created as the program creates it, over a scratch settings
// file, with a source named on the command line and no automatic run.

#include "platform/clock.h"
#include "platform/versioninfo.h"
#include "settings/initfile.h"
#include "ui/form1.h"
#include "ui/form2.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    kova::initializeVersionText();
    QTemporaryDir folder;
    const std::string settings = folder.filePath(QStringLiteral("kovafilter.Ini")).toStdString();
    const std::vector<std::string> parameters{"IniFile=" + settings, "/home/user/listings/sample.lst", "NOSTART"};
    const kova::platform::FixedClock clock;
    const kova::platform::ScopedClock scopedClock(clock);
    kova::startInitFileUnit(parameters, folder.filePath(QStringLiteral("kovafilter")).toStdString());

    bool saved = false;
    {
        kova::ui::TForm1 window(parameters);
        kova::ui::TForm2 editor(window);
        window.show();
        QApplication::processEvents();
        saved = window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    }
    kova::endInitFileUnit();
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return saved ? 0 : 1;
}
