/*
 * Builds a QPalette of light texts on dark grounds for tests that need dark desktop colours
 * without a dark style.
 */
#pragma once
// A dark desktop palette, as dark styles give it: light texts on dark grounds.

#include <QColor>
#include <QPalette>

namespace kova::ui::testing {

inline QPalette darkPalette()
{
    // The constructor derives a full set of roles from this one colour; the calls below replace
    // those that matter.
    QPalette palette(QColor(53, 53, 53));
    const QColor text(238, 238, 236);
    // Setting a role without a group sets it for the active, inactive and disabled states alike.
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
    // The dimmer disabled texts must come after the loop, which would otherwise overwrite them
    // with the bright colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return palette;
}

} // namespace kova::ui::testing
