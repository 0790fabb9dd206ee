#include "preview/previewpass.h"

#include <algorithm>

namespace kova::preview {

namespace {

// Counts each line's cut and tells it on.
class LineVisitor
{
public:
    LineVisitor(const LineCutter &cutter, const LineVisit &visit)
        : m_cutter(cutter)
        , m_visit(visit)
    {
        m_counts.pass.cut.byKeyword.resize(cutter.keywordCount());
        m_counts.foundByKeyword.resize(cutter.keywordCount());
    }

    void tell(std::uint64_t number, std::string_view line, const LineCut &cut)
    {
        if (cut.matched())
            ++m_counts.foundByKeyword[cut.keyword];
        if (cut.cut()) {
            ++m_counts.pass.cut.lines;
            ++m_counts.pass.cut.byKeyword[cut.keyword];
        }
        if (m_visit)
            m_visit(number, line, cut);
    }

    // Plain lines, each ending with LF or CR LF, the first numbered first.
    // One search over all of them finds their keywords: no keyword holds a
    // line end, so the leftmost found from a line's start on is that line's
    // when it comes before the line's end.
    void tellPlainLines(std::string_view lines, std::uint64_t first)
    {
        KeywordSearch keywords(m_cutter.matcher(), lines);
        KeywordMatch match = keywords.next(0);
        for (std::size_t lineStart = 0; lineStart < lines.size(); ++first) {
            const std::size_t lineFeed = lines.find('\n', lineStart);
            if (match.start < lineStart)
                match = keywords.next(lineStart);
            const LineCut cut = match.start < lineFeed ? m_cutter.cutAt(lineStart, match) : LineCut{};
            const std::size_t textEnd = lineFeed > lineStart && lines[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
            tell(first, lines.substr(lineStart, textEnd - lineStart), cut);
            lineStart = lineFeed + 1;
        }
    }

    PreviewCounts takeCounts() { return std::move(m_counts); }

private:
    const LineCutter &m_cutter;
    const LineVisit &m_visit;
    PreviewCounts m_counts;
};

} // namespace

void addCounts(PreviewCounts &total, const PreviewCounts &counts)
{
    addResult(total.pass, counts.pass);
    std::vector<std::size_t> &found = total.foundByKeyword;
    found.resize(std::max(found.size(), counts.foundByKeyword.size()));
    for (std::size_t i = 0; i < counts.foundByKeyword.size(); ++i)
        found[i] += counts.foundByKeyword[i];
}

PreviewCounts visitLines(BlockReader source, const LineCutter &cutter, const LineVisit &visit)
{
    LineSource lines(std::move(source));
    LineVisitor visitor(cutter, visit);
    do {
        // Most of a listing is searched many lines at once; a line with a
        // Ctrl-Z or a lone CR near it, or longer than the bytes at hand, goes
        // alone.
        if (const PaddedLines plain = lines.plainLines(); !plain.empty()) {
            visitor.tellPlainLines(plain.text(), lines.linesRead() + 1);
            lines.skipPlainLines();
        } else {
            const std::string_view line = lines.readLine();
            visitor.tell(lines.linesRead(), line, cutter.cutOf(line));
        }
    } while (!lines.atEnd());
    PreviewCounts counts = visitor.takeCounts();
    FilterResult &pass = counts.pass;
    pass.lines = lines.linesRead();
    pass.bytesAfterEnd = lines.bytesAfterEnd();
    pass.notPaddingAfterEnd = lines.notPaddingAfterEnd();
    pass.bytesRead = lines.bytesRead() - pass.bytesAfterEnd;
    return counts;
}

PreviewCounts countCuts(BlockReader source, const LineCutter &cutter, const ProgressReport &progress)
{
    return visitLines(reportingProgress(std::move(source), progress), cutter, {});
}

} // namespace kova::preview
