// Draws the real windows off screen into PNGs, for the documentation: the
// main window, the keyword editor, the main window while a job runs, the
// main window with the keyword editor on a dark desktop, and the preview of
// the sample listing.
// Usage: kova_screenshot MAIN.png KEYWORDS.png JOB.png DARK.png PREVIEW.png
// The windows are created as the program creates them, over a scratch
// settings file, with a source named on the command line and no automatic
// run; the job filters a scratch listing large enough to be seen running,
// and is cancelled once drawn.

#include "darkdesktop.h"
#include "support/windowpages.h"
#include "platform/clock.h"
#include "platform/versioninfo.h"
#include "settings/settingsfile.h"
#include "ui/keywordeditor.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/previewwindow.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kova::ui::testing::MainWindowPage;

// A listing of about a gigabyte: long enough a pass to draw while it runs.
std::string writeLargeListing(const QTemporaryDir &folder)
{
    const std::string path = folder.filePath(QStringLiteral("listing.lst")).toStdString();
    std::string block;
    while (block.size() < (1u << 20))
        block += "0010  0000 4E75      \\ROUT: RETOUR ; fin de la routine\r\n";
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < 1024; ++i)
        file << block;
    return path;
}

bool save(QWidget &widget, const char *path)
{
    if (widget.grab().save(QString::fromLocal8Bit(path), "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

// Lancer on the large listing; drawn once the progress shows, then cancelled.
bool saveRunningJob(kova::ui::MainWindow &window, const QTemporaryDir &folder, const char *path)
{
    writeLargeListing(folder);
    const MainWindowPage page(window);
    page.sourceFolderEdit()->setText(folder.path());
    page.destinationFolderEdit()->setText(folder.path());
    page.sourceNameEdit()->setText(QStringLiteral("listing.lst"));
    page.destinationNameEdit()->setText(QStringLiteral("listing_lst.lst"));
    QTest::mouseClick(page.launchButton(), Qt::LeftButton);
    // Some way into the source, at two digits.
    const QRegularExpression twoDigits(QStringLiteral("^Traitement en cours : \\d\\d %$"));
    const bool seen = QTest::qWaitFor(
        [&] { return !window.jobRunning() || twoDigits.match(page.statusLabel()->text()).hasMatch(); }, 60000);
    if (!seen || !window.jobRunning()) {
        std::fprintf(stderr, "the job ended before its progress showed\n");
        return false;
    }
    const bool saved = save(window, path);
    QTest::keyClick(&window, Qt::Key_Escape);
    return QTest::qWaitFor([&] { return !window.jobRunning(); }, 60000) && saved;
}

// Aperçu on a copy of the sample listing, once its counts are in.
bool savePreview(kova::ui::MainWindow &window, const QTemporaryDir &folder, const char *path)
{
    const QString listings = folder.filePath(QStringLiteral("listings"));
    std::filesystem::create_directories(listings.toStdString());
    std::filesystem::copy_file(KOVA_SAMPLE_LISTING, (listings + QStringLiteral("/sample.lst")).toStdString(),
                               std::filesystem::copy_options::overwrite_existing);
    const MainWindowPage page(window);
    page.sourceFolderEdit()->setText(listings);
    page.sourceNameEdit()->setText(QStringLiteral("sample.lst"));
    QTest::mouseClick(page.previewButton(), Qt::LeftButton);
    kova::ui::PreviewWindow *preview = window.preview();
    if (!preview || !QTest::qWaitForWindowExposed(preview) ||
        !QTest::qWaitFor([preview] { return !preview->counter().counting(); }, 60000)) {
        std::fprintf(stderr, "the preview did not show its counts\n");
        return false;
    }
    const bool saved = save(*preview, path);
    preview->close();
    return saved;
}

// The two windows side by side on a dark desktop, under whose style and
// palette they are made: Adwaita's dark style where it is installed.
bool saveOnDarkDesktop(kova::SettingsFile &settings, const std::vector<std::string> &parameters, const char *path)
{
    QStyle *style = QStyleFactory::create(QStringLiteral("Adwaita-Dark"));
    if (!style)
        style = new kova::ui::testing::DarkDesktopStyle;
    QApplication::setStyle(style);
    QApplication::setPalette(style->name().compare(QStringLiteral("Adwaita-Dark"), Qt::CaseInsensitive) == 0
                                 ? style->standardPalette()
                                 : kova::ui::testing::darkPalette());
    kova::ui::KeywordListModel keywordList(settings);
    kova::ui::MainWindow window(settings, keywordList, parameters);
    kova::ui::KeywordEditor editor(keywordList);
    window.setKeywordEditor(&editor);
    window.show();
    QTest::mouseClick(MainWindowPage(window).keywordsButton(), Qt::LeftButton);
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowExposed(&editor))
        return false;
    const QPixmap main = window.grab();
    const QPixmap keywords = editor.grab();
    const int margin = 24;
    QPixmap desktop(main.deviceIndependentSize().toSize() + QSize(keywords.deviceIndependentSize().toSize().width() + 3 * margin, 2 * margin));
    desktop.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&desktop);
    painter.drawPixmap(margin, margin, main);
    painter.drawPixmap(2 * margin + main.deviceIndependentSize().toSize().width(), margin, keywords);
    painter.end();
    if (desktop.save(QString::fromLocal8Bit(path), "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s MAIN.png KEYWORDS.png JOB.png DARK.png PREVIEW.png\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // An error goes to stderr: nobody could close its box.
    const kova::ui::ScopedMessageShower errors(
        [](QWidget *, const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });

    QTemporaryDir folder;
    const std::string settings = folder.filePath(QStringLiteral("kovafilter.Ini")).toStdString();
    const std::vector<std::string> parameters{"IniFile=" + settings, "/home/user/listings/sample.lst", "NOSTART"};
    const kova::platform::FixedClock clock;
    const kova::platform::ScopedClock scopedClock(clock);
    // The progress shows as soon as the job runs.
    const kova::ui::ScopedStatusTimes statusTimes(0);
    kova::SettingsFile settingsFile(parameters, folder.filePath(QStringLiteral("kovafilter")).toStdString(),
                                    folder.path().toStdString());

    bool saved = false;
    {
        kova::ui::KeywordListModel keywords(settingsFile);
        kova::ui::MainWindow window(settingsFile, keywords, parameters);
        kova::ui::KeywordEditor editor(keywords);
        window.setKeywordEditor(&editor);
        window.show();
        window.activateWindow();
        // Escape reaches an active window only.
        saved = QTest::qWaitForWindowActive(&window) && save(window, argv[1]);
        QTest::mouseClick(MainWindowPage(window).keywordsButton(), Qt::LeftButton);
        saved = QTest::qWaitForWindowExposed(&editor) && save(editor, argv[2]) && saved;
        editor.close();
        saved = saveRunningJob(window, folder, argv[3]) && saved;
        saved = savePreview(window, folder, argv[5]) && saved;
    }
    saved = saveOnDarkDesktop(settingsFile, parameters, argv[4]) && saved;
    settingsFile.writeNormalised();
    return saved ? 0 : 1;
}
