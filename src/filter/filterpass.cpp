#include "filter/filterpass.h"

#include "platform/blockfiles.h"
#include "text/paths.h"

#include <optional>

namespace kova {

namespace {

platform::BlockReader readerOf(const FilterEnd &source, std::optional<platform::InputFile> &file)
{
    if (const auto *stream = std::get_if<OpenStream>(&source))
        return platform::descriptorReader(stream->descriptor, stream->name);
    return file.emplace(std::get<std::string>(source)).reader();
}

platform::BlockWriter writerOf(const FilterEnd &destination, std::optional<platform::OutputFile> &file)
{
    if (const auto *stream = std::get_if<OpenStream>(&destination))
        return platform::descriptorWriter(stream->descriptor, stream->name);
    return file.emplace(std::get<std::string>(destination)).writer();
}

} // namespace

void filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink)
{
    do {
        const std::string_view line = source.readLine();
        sink.writeLine(line.substr(matcher.lineStart(line)));
    } while (!source.atEnd());
    sink.flush();
}

FilterResult filterText(const FilterEnd &source, const FilterEnd &destination, const TextList &keywords,
                        const FilterStage &stage)
{
    std::optional<platform::InputFile> inputFile;
    std::optional<platform::OutputFile> outputFile;
    LineSource lines(readerOf(source, inputFile));
    LineSink sink(writerOf(destination, outputFile));
    stage(lines, KeywordMatcher(keywords), sink);
    if (outputFile)
        outputFile->commit();
    return {lines.linesRead(), lines.bytesRead(), sink.bytesWritten()};
}

FilterResult FilterFile(const std::string &sourceFolder, const std::string &sourceName,
                        const std::string &destinationFolder, const std::string &destinationName,
                        const TextList &keywords)
{
    return filterText(joinPath(sourceFolder, sourceName), joinPath(destinationFolder, destinationName), keywords);
}

EMissingSource::EMissingSource(const std::string &path)
    : Exception(std::string(kMissingSourceText) + " : « " + path + " »")
{
}

} // namespace kova
