#include "preview/previewpass.h"

#include <algorithm>

namespace kova::preview {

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
    PreviewCounts counts;
    FilterResult &pass = counts.pass;
    pass.cut.byKeyword.resize(cutter.keywordCount());
    counts.foundByKeyword.resize(cutter.keywordCount());
    do {
        const std::string_view line = lines.readLine();
        const LineCut cut = cutter.cutOf(line);
        if (cut.matched())
            ++counts.foundByKeyword[cut.keyword];
        if (cut.cut()) {
            ++pass.cut.lines;
            ++pass.cut.byKeyword[cut.keyword];
        }
        if (visit)
            visit(lines.linesRead(), line, cut);
    } while (!lines.atEnd());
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
