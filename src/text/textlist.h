#pragma once
// An ordered list of 8-bit text lines: index access, insertion, deletion,
// appending; unsorted, equal lines allowed. Lookups ignore case with the
// user's locale (blanks count). Out-of-range indexes raise EStringListError
// "List index out of bounds (i)".

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kova {

class TextList
{
public:
    TextList() = default;
    TextList(std::initializer_list<std::string> lines) : m_lines(lines) {}
    explicit TextList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    virtual ~TextList() = default;
    TextList(const TextList &) = default;
    TextList &operator=(const TextList &) = default;

    int count() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    const std::string &at(int index) const;
    void set(int index, std::string line);
    // Public interface of the list, though the program itself never inserts.
    void insert(int index, std::string line);
    void remove(int index);
    void append(std::string line);
    void clear() { m_lines.clear(); }
    const std::vector<std::string> &lines() const { return m_lines; }
    void assign(const TextList &other) { m_lines = other.m_lines; }
    // Whole-list moves, for rebuilding a long list in one pass.
    std::vector<std::string> takeLines() { return std::exchange(m_lines, {}); }
    void setLines(std::vector<std::string> lines) { m_lines = std::move(lines); }

    // The first line equal to text, ignoring case; -1 when none. Public
    // interface of the list; the program itself looks lines up by name.
    int indexOf(std::string_view text) const;
    // The first line holding "=" whose text before it equals name, ignoring case; -1 when none.
    int indexOfName(std::string_view name) const;
    // The found line's text after as many characters as the name has plus one.
    std::string value(std::string_view name) const;

    // Every line followed by CR LF.
    std::string text() const;
    // Splits at CR LF, lone LF and lone CR; a NUL byte ends the text; a line
    // end at the very end makes no extra empty line.
    void setText(std::string_view text);

    char delimiter() const { return m_delimiter; }
    void setDelimiter(char delimiter) { m_delimiter = delimiter; }

    // Items separated by the delimiter; an item holding a blank, a control
    // character, the quote or the delimiter is quoted (inner quotes doubled).
    // Public interface of the list, as are the comma texts below; the program
    // itself only reads delimited text.
    std::string delimitedText() const;
    // Reads items separated by the delimiter or by unquoted blanks; a
    // delimiter at the very end adds one empty line.
    void setDelimitedText(std::string_view text);
    std::string commaText() const;
    void setCommaText(std::string_view text);

private:
    void checkIndex(int index, int limit) const;

    std::vector<std::string> m_lines;
    char m_delimiter = ',';
    char m_quoteChar = '"';
};

std::string delimitedText(const std::vector<std::string> &items, char delimiter, char quote);
std::vector<std::string> splitDelimitedText(std::string_view text, char delimiter, char quote);

} // namespace kova
