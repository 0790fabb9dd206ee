#include "preview/previewpass.h"

namespace kova::preview {

FilterResult visitLines(BlockReader source, const LineCutter &cutter, const LineVisit &visit)
{
    LineSource lines(std::move(source));
    FilterResult result;
    result.cut.byKeyword.resize(cutter.keywordCount());
    do {
        const std::string_view line = lines.readLine();
        const LineCut cut = cutter.cutOf(line);
        if (cut.cut()) {
            ++result.cut.lines;
            ++result.cut.byKeyword[cut.keyword];
        }
        visit(lines.linesRead(), line, cut);
    } while (!lines.atEnd());
    result.lines = lines.linesRead();
    result.bytesAfterEnd = lines.bytesAfterEnd();
    result.bytesRead = lines.bytesRead() - result.bytesAfterEnd;
    return result;
}

FilterResult countCuts(BlockReader source, const LineCutter &cutter, const ProgressReport &progress)
{
    FilterResult result = filterBlocks(
        std::move(source), [](const char *, std::size_t) {}, cutter.matcher(), cutter.keywordCount(), progress);
    result.bytesWritten = 0;
    return result;
}

} // namespace kova::preview
