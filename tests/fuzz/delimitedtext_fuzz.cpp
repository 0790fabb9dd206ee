// TextList's delimited text. Any list written with delimitedText reads back
// whole with setDelimitedText, and any text read, written and read again
// gives the same list. The delimiter is any byte but a blank, a control
// character or the quote. Input: the delimiter, the byte that separates the
// list's items in the rest of the input, then the items (also read as a text).

#include "fuzzinput.h"
#include "text/textlist.h"

namespace {

using namespace kova;
using namespace kova::fuzz;

char usableDelimiter(unsigned char byte)
{
    return byte <= 32 || byte == '"' ? ',' : static_cast<char>(byte);
}

std::string listReport(const std::vector<std::string> &items)
{
    std::string report;
    for (const std::string &item : items)
        report += "\n    " + escaped(item);
    return report;
}

void expectSameList(const TextList &actual, const TextList &expected, std::string_view property)
{
    if (actual.lines() != expected.lines())
        fail(property, "  actual:" + listReport(actual.lines()) + "\n  expected:" + listReport(expected.lines()));
}

TextList readBack(const TextList &list)
{
    TextList result;
    result.setDelimiter(list.delimiter());
    result.setDelimitedText(list.delimitedText());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const char delimiter = usableDelimiter(input.takeByte());
    const char separator = static_cast<char>(input.takeByte());
    const std::string_view text = input.rest();

    TextList list;
    list.setDelimiter(delimiter);
    while (!input.empty())
        list.append(std::string(input.takeUntil(separator)));
    expectSameList(readBack(list), list, "a written list reads back whole");

    TextList read;
    read.setDelimiter(delimiter);
    read.setDelimitedText(text);
    expectSameList(readBack(read), read, "a text read, written and read again gives the same list");
    return 0;
}
