// Where a window opens: at its designed place when it fits there on one
// screen, else centred on the screen under the pointer.
#include "ui/windowplacement.h"

#include "support/casename.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kova::ui {
namespace {

struct PlacementCase
{
    const char *name;
    QList<QRect> screens;
    QSize window;
    QPoint pointer;
    QPoint expected;
};

void PrintTo(const PlacementCase &c, std::ostream *out)
{
    *out << c.name;
}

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

} // namespace
} // namespace kova::ui
