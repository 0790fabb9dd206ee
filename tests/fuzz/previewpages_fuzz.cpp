// The preview's pages against the whole pass: read a few lines a page, every
// page found, then every line asked for from the last to the first (each
// page read again from where it was found to start), each line must be the
// line the whole pass reads there, with the same cut. Page starts fall after
// Ctrl-Z lines, lone CRs and empty lines as the input has them.
// Input: the lines per page (1 to 8), then the text.

#include "fuzzinput.h"
#include "preview/previewpages.h"
#include "preview/previewpass.h"

#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace kova;
using namespace kova::fuzz;

const TextList kKeywords{"K", "\\t;"};

// The text as a file of its own, gone when closed.
class MemoryFile
{
public:
    explicit MemoryFile(std::string_view text)
        : m_descriptor(::memfd_create("preview", 0))
    {
        expect(m_descriptor >= 0, "a memory file is made");
        expect(::write(m_descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
               "the text is written whole");
    }
    ~MemoryFile() { ::close(m_descriptor); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    std::string path() const { return "/proc/self/fd/" + std::to_string(m_descriptor); }

private:
    int m_descriptor;
};

struct WholeLine
{
    std::string text;
    preview::LineCut cut;
};

std::vector<WholeLine> wholePass(std::string_view text, const preview::LineCutter &cutter)
{
    std::vector<WholeLine> lines;
    std::size_t offset = 0;
    BlockReader reader{[&](char *buffer, std::size_t capacity) {
                           const std::size_t count = std::min(capacity, text.size() - offset);
                           text.copy(buffer, count, offset);
                           offset += count;
                           return count;
                       },
                       "memory"};
    preview::visitLines(std::move(reader), cutter, [&](std::uint64_t, std::string_view line, const preview::LineCut &cut) {
        lines.push_back({std::string(line), cut});
    });
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::size_t linesPerPage = 1 + input.takeByte() % 8;
    const std::string_view text = input.rest();
    const auto cutter = std::make_shared<const preview::LineCutter>(kKeywords);
    const std::vector<WholeLine> expected = wholePass(text, *cutter);

    const MemoryFile file(text);
    const platform::SourceFile source(file.path());
    preview::PreviewPages pages(source, cutter, linesPerPage);
    while (pages.findMore()) {
    }
    expect(pages.linesFound() == expected.size(), "the pages find as many lines as the whole pass");
    for (std::size_t i = expected.size(); i-- > 0;) {
        const preview::PreviewLine &line = pages.line(i);
        expect(line.number == i + 1, "lines are numbered from 1 in order");
        const std::string_view whole = expected[i].text;
        expect(line.heldFrom <= expected[i].cut.cutLength, "a line is held from no later than its cut");
        expectEqual(line.text, whole.substr(line.heldFrom, preview::kMostShownBytes),
                    "a page gives the line the whole pass reads");
        expect(line.length == expected[i].text.size(), "a line's length is the whole line's");
        expect(line.cut == expected[i].cut, "a page cuts the line as the whole pass does");
    }
    return 0;
}
