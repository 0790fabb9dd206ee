#include "filter/filterpass.h"

#include "text/paths.h"

namespace kova {

void filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink)
{
    do {
        const std::string_view line = source.readLine();
        sink.writeLine(line.substr(matcher.lineStart(line)));
    } while (!source.atEnd());
    sink.flush();
}

void FilterFile(const std::string &sourceFolder, const std::string &sourceName,
                const std::string &destinationFolder, const std::string &destinationName,
                const TextList &keywords)
{
    InputFile input(joinPath(sourceFolder, sourceName));
    OutputFile output(joinPath(destinationFolder, destinationName));
    LineSource source(input.reader());
    LineSink sink(output.writer());
    filterLines(source, KeywordMatcher(keywords), sink);
    output.commit();
}

} // namespace kova
