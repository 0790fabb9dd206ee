/*
 * Paints a row of the preview from left to right: the style draws the item's background first,
 * then the number, the cut part, the keyword and the rest go over it, each text span starting
 * where the one before ended. paint() and sizeHint() both take the margin from marginWidth(), so
 * the width asked for matches what is drawn.
 */
#include "ui/previewlinedelegate.h"

#include "ui/previewmodel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace kova::ui {
namespace {

// Between the numbers and the text, and around the line.
constexpr int kGap = 6;
constexpr int kRowPadding = 1;
// Columns of digits the line number margin holds.
constexpr int kNumberDigits = 6;

} // namespace

SpanColours spanColours(const QPalette &palette)
{
    return {palette.color(QPalette::Text), palette.color(QPalette::Base), palette.color(QPalette::PlaceholderText),
            palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)};
}

// With digits 8 pixels wide the margin is 6 * 8 + 2 * 6 = 60. Six digits are enough for the
// model's default limit of 131072 lines.
int PreviewLineDelegate::marginWidth(const QFontMetrics &metrics) const
{
    return metrics.horizontalAdvance(QLatin1Char('0')) * kNumberDigits + 2 * kGap;
}

void PreviewLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Otherwise the style would draw the display text as well, underneath the spans painted below.
    item.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    const SpanColours colours = spanColours(option.palette);
    const QFontMetrics metrics(option.font);
    const QRect row = option.rect.adjusted(0, kRowPadding, 0, -kRowPadding);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(colours.cutText);
    const int margin = marginWidth(metrics);
    painter->drawText(QRect(row.left(), row.top(), margin - kGap, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(index.data(PreviewModel::LineNumberRole).toULongLong()));

    // drawText() at a point takes the baseline, not the top. In a row 20 high, a font of height 16
    // and ascent 12 gets its baseline 2 + 12 = 14 below the top; the three spans share it and so
    // stay level.
    const int baseline = row.top() + (row.height() - metrics.height()) / 2 + metrics.ascent();
    int x = row.left() + margin;
    const QString cut = index.data(PreviewModel::CutRole).toString();
    if (!cut.isEmpty()) {
        const int width = metrics.horizontalAdvance(cut);
        painter->drawText(x, baseline, cut);
        // A whole pixel wide at any font size, where the font's own
        // strike-out may blur into a faint line.
        const int strike = baseline - metrics.strikeOutPos();
        // Both end points are drawn, hence the - 1: a width of 30 covers x to x + 29.
        painter->drawLine(x, strike, x + width - 1, strike);
        x += width;
    }
    const QString keyword = index.data(PreviewModel::KeywordRole).toString();
    if (!keyword.isEmpty()) {
        const int width = metrics.horizontalAdvance(keyword);
        // The ground goes down before the text, which it would otherwise cover.
        painter->fillRect(QRect(x, row.top(), width, row.height()), colours.keywordGround);
        painter->setPen(colours.keywordText);
        painter->drawText(x, baseline, keyword);
        x += width;
    }
    painter->setPen(colours.text);
    painter->drawText(x, baseline, index.data(PreviewModel::RestRole).toString());
    painter->restore();
}

QSize PreviewLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QFontMetrics metrics(option.font);
    return {marginWidth(metrics) + metrics.horizontalAdvance(QLatin1Char('0')) * m_lineColumns + kGap,
            metrics.height() + 2 * kRowPadding};
}

} // namespace kova::ui
