#include "filter/filterpass.h"

#include "platform/filesystem.h"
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
    // The writer works on a temporary file; the destination changes only at commit.
    platform::AtomicFileWriter output(joinPath(destinationFolder, destinationName));
    LineSource source(input.reader());
    LineSink sink([&output](const char *data, std::size_t size) { output.write(data, size); });
    filterLines(source, KeywordMatcher(keywords), sink);
    output.commit();
}

} // namespace kova
