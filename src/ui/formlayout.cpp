#include "ui/formlayout.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kova::ui {
namespace {

constexpr double kDesignDpi = 120.0;
// What a window frame adds around the client area at 120 dpi (borders and caption).
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;

double screenScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / kDesignDpi : 1.0;
}

} // namespace

int scaled(int designPixels)
{
    return static_cast<int>(std::lround(designPixels * screenScale()));
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(scaled(left), scaled(top), scaled(width), scaled(height));
}

void placeSized(QWidget *widget, int left, int top)
{
    widget->adjustSize();
    widget->move(scaled(left), scaled(top));
}

void placeWindow(QWidget *window, int left, int top, int outerWidth, int outerHeight)
{
    window->resize(scaled(outerWidth - kFrameWidth), scaled(outerHeight - kFrameHeight));
    window->move(scaled(left), scaled(top));
}

QFont legacyFont(int designPixelHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, scaled(designPixelHeight)));
    return font;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setFieldColours(QWidget *field, const QColor &background, const QColor &text)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    field->setPalette(palette);
}

} // namespace kova::ui
