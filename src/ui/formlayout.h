#pragma once
// Forms are drawn for 120 dots per inch: places, sizes and font heights given
// in those pixels are scaled by the screen's logical DPI / 120 here.

#include <QColor>
#include <QFont>

class QWidget;

namespace kova::ui {

inline const QColor kMoneyGreen{192, 220, 192};
// The main window's own green, also the logo's.
inline const QColor kWindowColour{162, 206, 179};
inline const QColor kScrollBarColour{200, 200, 200};
inline const QColor kNavy{0, 0, 128};
inline const QColor kGreen{0, 128, 0};

int scaled(int designPixels);

// left, top, width, height at 120 dpi within the parent.
void place(QWidget *widget, int left, int top, int width, int height);
// A control that takes the size of its content.
void placeSized(QWidget *widget, int left, int top);
// A top-level window of the given outer size (frame included), at left, top
// where it fits there on a screen (see windowplacement.h).
void placeWindow(QWidget *window, int left, int top, int outerWidth, int outerHeight);

// "MS Sans Serif" where it exists, else the system's sans-serif face, at a
// character height given at 120 dpi.
QFont legacyFont(int designPixelHeight);

// Every colour of the form, each text with the background it is drawn on, is
// the light one the forms were designed in, whatever the desktop's palette:
// a dark palette would put its light texts on the forms' fixed greens. The
// controls inherit it; the colours set on them afterwards are set on it.
void useFormColours(QWidget *form);
void setBackground(QWidget *widget, const QColor &colour);
// The form and its controls drawn as designed, whatever the desktop's style,
// every part in the form's colours: a group box's title on its frame line,
// so the frame stays clear of the controls placed below it, and check box
// captions close to their boxes. For the controls the form holds.
void useFormStyle(QWidget *form);
// Label text.
void setTextColour(QWidget *widget, const QColor &colour);
// Edit fields and text areas.
void setFieldColours(QWidget *field, const QColor &background, const QColor &text);

} // namespace kova::ui
