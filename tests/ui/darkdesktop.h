#pragma once
// A dark desktop, as dark styles make it: a palette of light texts on dark
// grounds, and a style that draws buttons, check boxes and fields in its own
// dark colours whatever the palette of the widget it draws.

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace kova::ui::testing {

inline QPalette darkPalette()
{
    QPalette palette(QColor(53, 53, 53));
    const QColor text(238, 238, 236);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                                           QPalette::HighlightedText, QPalette::BrightText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Window, QColor(53, 53, 53));
    palette.setColor(QPalette::Base, QColor(36, 36, 36));
    palette.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
    palette.setColor(QPalette::Highlight, QColor(21, 83, 158));
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return palette;
}

class DarkDesktopStyle : public QProxyStyle
{
public:
    DarkDesktopStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_PanelButtonCommand:
        case PE_PanelButtonBevel:
        case PE_IndicatorCheckBox:
        case PE_PanelLineEdit:
            painter->fillRect(option->rect, QColor(60, 60, 60));
            break;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }
};

// The application on a dark desktop while the object lives; the windows made
// on it must go before it does.
class DarkDesktopScope
{
public:
    DarkDesktopScope()
    {
        QApplication::setStyle(new DarkDesktopStyle);
        QApplication::setPalette(darkPalette());
    }
    ~DarkDesktopScope()
    {
        QApplication::setStyle(QStyleFactory::create(m_styleName));
        QApplication::setPalette(m_palette);
    }
    DarkDesktopScope(const DarkDesktopScope &) = delete;
    DarkDesktopScope &operator=(const DarkDesktopScope &) = delete;

private:
    QString m_styleName = QApplication::style()->name();
    QPalette m_palette = QApplication::palette();
};

} // namespace kova::ui::testing
