// Every window of the program opens whole on the screen where its minimum
// size fits, else at its minimum from the screen's top left. Run twice by
// ctest: on the offscreen platform's own 800 x 600 screen at scale 1, and on
// a 1280 x 800 screen at scale factor 2 (640 x 400 for the windows).
#include "dialogdriver.h"
#include "programwindows.h"
#include "ui/aboutbox.h"
#include "ui/folderchooser.h"
#include "ui/messagebox.h"
#include "ui/opendialog.h"
#include "ui/previewwindow.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace kova::ui {
namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Whole on the screen, or, where its minimum does not fit, at its minimum
// from the screen's top left.
::testing::AssertionResult opensOnScreen(const QWidget &window)
{
    const QRect screen = availableArea();
    const QRect frame = window.frameGeometry();
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    const bool minimumFits = minimum.width() <= screen.width() && minimum.height() <= screen.height();
    if (minimumFits ? screen.contains(frame) : frame.topLeft() == screen.topLeft())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << window.objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " on a screen of " << screen.width() << "x" << screen.height();
}

class ScreenFit : public testing::ProgramWindows
{
};

TEST_F(ScreenFit, MainWindowPreviewAndKeywordEditor)
{
    writeFile(path(QStringLiteral("listing.lst")), "MOV A,B ; copie\n");
    start({path(QStringLiteral("listing.lst")), "NOSTART"});
    window->show();
    EXPECT_TRUE(opensOnScreen(*window));

    QTest::mouseClick(mainPage().previewButton(), Qt::LeftButton);
    ASSERT_NE(window->preview(), nullptr);
    EXPECT_TRUE(opensOnScreen(*window->preview()));

    editor->show();
    EXPECT_TRUE(opensOnScreen(*editor));
}

TEST(ScreenFitDialogs, AboutBox)
{
    AboutBox box;
    box.show();
    EXPECT_TRUE(opensOnScreen(box));
}

TEST(ScreenFitDialogs, FolderChooser)
{
    FolderChooser chooser(nullptr, QStringLiteral("Répertoire"), QDir::tempPath());
    chooser.show();
    EXPECT_TRUE(opensOnScreen(chooser));
}

TEST(ScreenFitDialogs, FileDialog)
{
    OpenDialog dialog(nullptr);
    dialog.setFilter("Filtre|*.lst;*.txt");
    ::testing::AssertionResult onScreen = ::testing::AssertionFailure() << "the dialog never showed";
    testing::runWith(dialog, [&](QFileDialog &shown) {
        onScreen = opensOnScreen(shown);
        shown.reject();
    });
    EXPECT_TRUE(onScreen);
}

TEST(ScreenFitDialogs, MessageBox)
{
    ::testing::AssertionResult onScreen = ::testing::AssertionFailure() << "no box showed";
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            onScreen = opensOnScreen(*box);
            box->close();
        }
    });
    showMessage(nullptr, QStringLiteral("Le fichier \"") + QString(300, QLatin1Char('x')) + QStringLiteral("\" est illisible."));
    EXPECT_TRUE(onScreen);
}

} // namespace
} // namespace kova::ui
