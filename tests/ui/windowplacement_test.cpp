// Where a window opens: at its designed place when it fits there on one
// screen, else centred on the screen under the pointer.
#include "ui/windowplacement.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kova::ui {
namespace {

using test::PrintTo;

struct PlacementCase
{
    const char *name;
    QList<QRect> screens;
    QSize window;
    QPoint pointer;
    QPoint expected;
};

// The main window's place and outer size at 96 dpi.
constexpr QPoint kDesigned(271, 106);
constexpr QSize kWindow(497, 388);
const QRect kSmallScreen(0, 0, 1024, 768);
// A screen of 1024 x 768 at scale factor 2, in the pixels windows are placed in.
const QRect kScaledScreen(0, 0, 512, 384);
const QRect kRightScreen(1024, 0, 1280, 1024);

class WindowPlacement : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(WindowPlacement, KeepsTheDesignedPlaceOnlyWhereTheWholeWindowFits)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(windowPlacement(c.screens, c.window, kDesigned, c.pointer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    testing::Values(
        PlacementCase{"FitsOnTheScreen", {kSmallScreen}, kWindow, QPoint(900, 700), kDesigned},
        PlacementCase{"FitsOnTheSecondScreen", {QRect(-1024, 0, 1024, 768), kSmallScreen}, kWindow, QPoint(-10, 5), kDesigned},
        PlacementCase{"EndsOnTheLastPixel", {QRect(0, 0, 271 + 497, 106 + 388)}, kWindow, QPoint(0, 0), kDesigned},
        PlacementCase{"OnePixelOffIsCentred", {QRect(0, 0, 271 + 496, 800)}, kWindow, QPoint(0, 0), QPoint(135, 206)},
        PlacementCase{"BelowAPanelIsCentred", {QRect(0, 120, 1024, 648)}, kWindow, QPoint(0, 0), QPoint(263, 250)},
        // 600 x 500 at scale factor 2 would leave the screen: it is centred, its
        // frame's top left corner kept on the screen.
        PlacementCase{"LargerThanTheScreenKeepsItsCornerOnIt", {kScaledScreen}, QSize(600, 500), QPoint(10, 10), QPoint(0, 0)},
        PlacementCase{"ScaleFactorTwoIsCentred", {kScaledScreen}, QSize(497, 300), QPoint(10, 10), QPoint(7, 42)},
        PlacementCase{"AcrossTwoScreensGoesToThePointersScreen",
                      {QRect(0, 0, 400, 768), QRect(400, 0, 1024, 768)}, kWindow, QPoint(900, 300), QPoint(663, 190)},
        PlacementCase{"PointerOnTheOtherScreen", {kScaledScreen, kRightScreen}, kWindow, QPoint(1500, 900), QPoint(1415, 318)},
        PlacementCase{"PointerOnNoScreenTakesTheFirst", {kScaledScreen, kRightScreen}, kWindow, QPoint(700, 900), QPoint(7, 0)},
        PlacementCase{"NoScreenKeepsTheDesignedPlace", {}, kWindow, QPoint(0, 0), kDesigned}),
    test::caseName);

// A dialog that may shrink: kept where it fits, brought down to the screen
// where its minimum allows, at its minimum from the screen's top left where
// even that does not fit.
struct FitCase
{
    const char *name;
    QRect screen;
    QRect designed;
    QSize minimum;
    QRect expected;
};

class FittedWindow : public testing::TestWithParam<FitCase>
{
};

TEST_P(FittedWindow, IsWholeOnTheScreenWhereverItsMinimumFits)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(fittedWindowGeometry({c.screen}, c.designed, c.minimum, QPoint(10, 10)), c.expected);
}

// 1280 x 800 at scale factor 2, and 800 x 600 at scale 1, in the pixels windows are placed in.
const QRect kHalfScreen(0, 0, 640, 400);
const QRect kSmallestScreen(0, 0, 800, 600);

INSTANTIATE_TEST_SUITE_P(
    Sizes, FittedWindow,
    testing::Values(
        FitCase{"FitsWhereItIs", kSmallestScreen, QRect(20, 30, 500, 400), QSize(200, 100), QRect(20, 30, 500, 400)},
        FitCase{"TooFarRightIsCentred", kSmallestScreen, QRect(500, 30, 500, 400), QSize(200, 100), QRect(150, 100, 500, 400)},
        FitCase{"TallerThanTheScreenShrinks", kHalfScreen, QRect(0, 0, 762, 437), QSize(300, 200), QRect(0, 0, 640, 400)},
        FitCase{"ShrinksOnlyWhereItSticksOut", kHalfScreen, QRect(-50, 10, 600, 437), QSize(300, 200), QRect(20, 0, 600, 400)},
        FitCase{"MinimumTooLargeStartsTopLeft", kHalfScreen, QRect(30, 30, 800, 300), QSize(700, 300), QRect(0, 0, 700, 300)},
        FitCase{"MinimumTooLargeBothWays", QRect(0, 24, 640, 376), QRect(30, 30, 800, 500), QSize(700, 450), QRect(0, 24, 700, 450)}),
    test::caseName);

} // namespace
} // namespace kova::ui
