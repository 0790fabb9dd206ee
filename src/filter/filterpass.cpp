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

platform::BlockReader reportingProgress(platform::BlockReader reader, const ProgressReport &progress)
{
    if (!progress)
        return reader;
    reader.read = [read = std::move(reader.read), &progress, total = std::uint64_t{0}](char *buffer,
                                                                                       std::size_t capacity) mutable {
        const std::size_t size = read(buffer, capacity);
        total += size;
        progress(total);
        return size;
    };
    return reader;
}

platform::BlockWriter writerOf(const FilterEnd &destination, std::optional<platform::OutputFile> &file)
{
    if (const auto *stream = std::get_if<OpenStream>(&destination))
        return platform::descriptorWriter(stream->descriptor, stream->name);
    return file.emplace(std::get<std::string>(destination)).writer();
}

} // namespace

CutCounts filterLines(LineSource &source, const KeywordMatcher &matcher, LineSink &sink, std::size_t keywordCount)
{
    CutCounts cut{0, std::vector<std::size_t>(keywordCount)};
    do {
        const std::string_view line = source.readLine();
        const KeywordMatch match = matcher.find(line);
        if (match.start > 0) {
            ++cut.lines;
            ++cut.byKeyword[match.keyword];
        }
        sink.writeLine(line.substr(match.start));
    } while (!source.atEnd());
    sink.flush();
    return cut;
}

FilterResult filterText(const FilterEnd &source, const FilterEnd &destination, const TextList &keywords,
                        const ProgressReport &progress, const FilterStage &stage)
{
    std::optional<platform::InputFile> inputFile;
    std::optional<platform::OutputFile> outputFile;
    LineSource lines(reportingProgress(readerOf(source, inputFile), progress));
    LineSink sink(writerOf(destination, outputFile));
    CutCounts cut = stage(lines, KeywordMatcher(keywords), sink, keywords.lines().size());
    if (outputFile)
        outputFile->commit();
    return {lines.linesRead(), lines.bytesRead(), sink.bytesWritten(), std::move(cut)};
}

FilterResult FilterFile(const std::string &sourceFolder, const std::string &sourceName,
                        const std::string &destinationFolder, const std::string &destinationName,
                        const TextList &keywords)
{
    return filterText(joinPath(sourceFolder, sourceName), joinPath(destinationFolder, destinationName), keywords);
}

EJobCancelled::EJobCancelled()
    : Exception(kCancelledText)
{
}

EMissingSource::EMissingSource(const std::string &path)
    : Exception(std::string(kMissingSourceText) + " : « " + path + " »")
{
}

} // namespace kova
