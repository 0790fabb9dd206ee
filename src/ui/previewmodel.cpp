/*
 * Serves a preview's lines to a list view from pages read on demand. fetchMore() goes through
 * listMore(), which finds pages, measures their lines and then announces the new rows together;
 * data() gets a line back from the pages and splits it with spansOf() for the role asked.
 * Exceptions from reading end in fail(), after which no more pages are fetched, while the rows
 * already listed stay.
 */
#include "ui/previewmodel.h"

#include "text/exceptions.h"
#include "ui/textconv.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

namespace kova::ui {
namespace {

constexpr int kTabWidth = 8;

// text with its tabs laid out, starting at column; column moves on past it.
QString laidOut(std::string_view bytes, int &column)
{
    const QString text = toQString(bytes);
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // A tab at column 5 gives 3 blanks; one at column 8 gives a full 8, so a tab is never
            // empty.
            const int blanks = kTabWidth - column % kTabWidth;
            shown.append(QString(blanks, QLatin1Char(' ')));
            column += blanks;
        } else {
            shown.append(c);
            ++column;
        }
    }
    return shown;
}

} // namespace

// The cut of a longer line may reach beyond the bytes held of it, or start
// before them: what is not held shows as an ellipsis.
LineSpans spansOf(const preview::PreviewLine &line)
{
    const std::string_view text = line.text;
    // cutLength counts from the start of the line, text only from heldFrom: a cut of 10 with
    // heldFrom 4 takes the first 6 bytes held.
    const std::size_t cutEnd = std::min(line.cut.cutLength - line.heldFrom, text.size());
    // Without a match this equals cutEnd, which leaves the keyword empty and puts everything after
    // the cut in the rest.
    const std::size_t keywordEnd = std::min(cutEnd + (line.cut.matched() ? line.cut.keywordLength : 0), text.size());
    int column = 0;
    LineSpans spans;
    if (line.heldFrom > 0)
        spans.cut = QStringLiteral("…");
    spans.cut += laidOut(text.substr(0, cutEnd), column);
    column = 0;
    spans.keyword = laidOut(text.substr(cutEnd, keywordEnd - cutEnd), column);
    spans.rest = laidOut(text.substr(keywordEnd), column);
    return spans;
}

PreviewModel::PreviewModel(const platform::SourceFile &source, std::shared_ptr<const preview::LineCutter> cutter,
                           QObject *parent, int mostLines)
    : QAbstractListModel(parent)
    , m_pages(source, std::move(cutter))
    , m_mostLines(mostLines)
{
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    // An exception must not escape into the view that asks for the data, as Qt's event handling
    // does not carry exceptions through.
    try {
        const preview::PreviewLine &line = m_pages.line(static_cast<std::uint64_t>(index.row()));
        switch (role) {
        case Qt::DisplayRole: {
            const LineSpans spans = spansOf(line);
            return spans.keyword + spans.rest;
        }
        case CutRole:
            return spansOf(line).cut;
        case KeywordRole:
            return spansOf(line).keyword;
        case RestRole:
            return spansOf(line).rest;
        case LineNumberRole:
            return QVariant::fromValue<qulonglong>(line.number);
        default:
            return {};
        }
    } catch (const std::exception &failure) {
        fail(failure);
        return {};
    }
}

bool PreviewModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_failed && !m_pages.endFound() && m_rows < m_mostLines;
}

void PreviewModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        listMore(1);
}

void PreviewModel::listMore(int pages)
{
    if (!canFetchMore({}))
        return;
    // Counted apart from m_rows, which must not change before the views are told. If a later page
    // throws, the pages measured before it are still listed below.
    int found = m_rows;
    try {
        for (int page = 0; page < pages && found < m_mostLines && m_pages.findMore(); ++page)
            found = measureFoundLines(found);
    } catch (const std::exception &failure) {
        fail(failure);
    }
    // beginInsertRows() needs a last row not below the first, so a call that found nothing ends
    // here.
    if (found == m_rows)
        return;
    beginInsertRows({}, m_rows, found - 1);
    m_rows = found;
    endInsertRows();
}

// The page just found is held: measuring it reads nothing.
int PreviewModel::measureFoundLines(int from)
{
    // Capped while still 64 bits wide, so the cast to int cannot overflow; a page that crosses the
    // limit is listed only up to it.
    const int found = static_cast<int>(std::min<std::uint64_t>(m_pages.linesFound(), m_mostLines));
    for (int row = from; row < found; ++row) {
        const LineSpans spans = spansOf(m_pages.line(static_cast<std::uint64_t>(row)));
        m_widestLine = std::max(m_widestLine, static_cast<int>(spans.cut.size() + spans.keyword.size() + spans.rest.size()));
    }
    return found;
}

// The lines stay where they are: only what they show changes.
void PreviewModel::setCutter(std::shared_ptr<const preview::LineCutter> cutter)
{
    try {
        m_pages.setCutter(std::move(cutter));
    } catch (const std::exception &failure) {
        fail(failure);
    }
    // An empty list has no last row to name. No roles are given, which tells the views that all of
    // them may have changed.
    if (m_rows > 0)
        emit dataChanged(index(0), index(m_rows - 1));
}

// Said once; the view keeps what it shows.
void PreviewModel::fail(const std::exception &failure) const
{
    // The flag is set before the signal goes out, so a slot that makes the model read and fail
    // again does not raise it twice.
    if (std::exchange(m_failed, true))
        return;
    // data() is const and can fail too, but a signal is a non-const member, hence the cast.
    emit const_cast<PreviewModel *>(this)->readFailed(toQString(failureText(failure)));
}

} // namespace kova::ui
