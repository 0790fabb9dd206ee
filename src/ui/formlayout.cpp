#include "ui/formlayout.h"

#include "ui/windowplacement.h"

#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace kova::ui {
namespace {

constexpr double kDesignDpi = 120.0;
// What a window frame adds around the client area at 120 dpi (borders and caption).
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;
// Where a group box's title starts on its frame line.
constexpr int kTitleIndent = 6;
// Between a check box and its caption.
constexpr int kCheckBoxSpacing = 4;

struct RoleColour
{
    QPalette::ColorRole role;
    QColor colour;
    // Greyed, for a control that takes no input.
    QColor disabled;
};

// Greyed texts stay readable on the forms' green and on white (a contrast
// ratio above 4.5), yet plainly lighter than black.
const QColor kGreyedText(88, 88, 88);

// The light palette of the desktop the forms were drawn on, every role of it.
const RoleColour kFormPalette[] = {
    {QPalette::WindowText, Qt::black, kGreyedText},
    {QPalette::Button, QColor(239, 239, 239), QColor(239, 239, 239)},
    {QPalette::Light, Qt::white, Qt::white},
    {QPalette::Midlight, QColor(202, 202, 202), QColor(202, 202, 202)},
    {QPalette::Dark, QColor(159, 159, 159), QColor(190, 190, 190)},
    {QPalette::Mid, QColor(184, 184, 184), QColor(184, 184, 184)},
    {QPalette::Text, Qt::black, kGreyedText},
    {QPalette::BrightText, Qt::white, Qt::white},
    {QPalette::ButtonText, Qt::black, kGreyedText},
    {QPalette::Base, Qt::white, QColor(239, 239, 239)},
    {QPalette::Window, QColor(239, 239, 239), QColor(239, 239, 239)},
    {QPalette::Shadow, QColor(118, 118, 118), QColor(177, 177, 177)},
    {QPalette::Highlight, QColor(48, 140, 198), QColor(145, 145, 145)},
    {QPalette::HighlightedText, Qt::white, Qt::white},
    {QPalette::Link, QColor(0, 0, 255), QColor(0, 0, 255)},
    {QPalette::LinkVisited, QColor(255, 0, 255), QColor(255, 0, 255)},
    {QPalette::AlternateBase, QColor(247, 247, 247), QColor(247, 247, 247)},
    {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
    {QPalette::ToolTipText, Qt::black, Qt::black},
    {QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128)},
};

double screenScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / kDesignDpi : 1.0;
}

// The look the forms were designed in: a group box's title sits on its frame
// line, the line broken behind it, so the frame runs above the controls
// placed below the title, and the contents start right under the title; a
// check box's caption starts close to its box, so the captions fit the widths
// the design gives them.
class FormStyle : public QProxyStyle
{
public:
    // Over Qt's own Fusion style, which draws every part in the form's
    // colours: a desktop style may draw some in colours of its own (a dark
    // style's buttons and boxes), under the form's dark texts.
    FormStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing)
            return scaled(kCheckBoxSpacing);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_GroupBox)
            return rect;
        if (part == SC_GroupBoxFrame)
            rect.setTop(QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget).center().y());
        else if (part == SC_GroupBoxContents)
            rect.setTop(QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget).bottom() + 1);
        else if (part == SC_GroupBoxLabel)
            rect.translate(scaled(kTitleIndent), 0);
        return rect;
    }

    // An etched line all round, without the style's own room for a title above it.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameGroupBox)
            qDrawShadeRect(painter, option->rect, option->palette, true);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !group) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionGroupBox frame = *group;
        frame.subControls = SC_GroupBoxFrame;
        painter->save();
        painter->setClipRegion(QRegion(group->rect) - subControlRect(control, group, SC_GroupBoxLabel, widget));
        QProxyStyle::drawComplexControl(control, &frame, painter, widget);
        painter->restore();
        QStyleOptionGroupBox title = *group;
        title.subControls = group->subControls & ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &title, painter, widget);
    }
};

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
    // The frame is not known before the window is shown: its designed size stands for it.
    const QSize outerSize = window->size() + QSize(scaled(kFrameWidth), scaled(kFrameHeight));
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    window->move(windowPlacement(screens, outerSize, QPoint(scaled(left), scaled(top)), QCursor::pos()));
}

QFont legacyFont(int designPixelHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, scaled(designPixelHeight)));
    return font;
}

void useFormColours(QWidget *form)
{
    QPalette palette;
    for (const RoleColour &entry : kFormPalette) {
        palette.setColor(QPalette::Active, entry.role, entry.colour);
        palette.setColor(QPalette::Inactive, entry.role, entry.colour);
        palette.setColor(QPalette::Disabled, entry.role, entry.disabled);
    }
    form->setPalette(palette);
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void useFormStyle(QWidget *form)
{
    // Created after the controls, it goes after them.
    auto *style = new FormStyle;
    style->setParent(form);
    // A style reaches no child by itself.
    form->setStyle(style);
    for (QWidget *control : form->findChildren<QWidget *>())
        control->setStyle(style);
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
