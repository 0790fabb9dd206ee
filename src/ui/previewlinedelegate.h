#pragma once
// Draws a preview's line in a list view: its number in a margin, the part
// cut away greyed and struck out, the keyword the line then starts with
// highlighted, the rest as plain text. Every colour comes from the view's
// palette, so the line reads on light and dark palettes alike.

#include <QColor>
#include <QPalette>
#include <QStyledItemDelegate>

namespace kova::ui {

struct SpanColours
{
    QColor text;
    QColor ground;
    // The part cut away, and the line numbers.
    QColor cutText;
    QColor keywordText;
    QColor keywordGround;
};

SpanColours spanColours(const QPalette &palette);

class PreviewLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Columns of the widest line: every line is as wide, so the view
    // scrolls to the end of any.
    void setLineColumns(int columns) { m_lineColumns = columns; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int marginWidth(const QFontMetrics &metrics) const;

    int m_lineColumns = 80;
};

} // namespace kova::ui
