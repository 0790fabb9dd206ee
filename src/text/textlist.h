#pragma once
// An ordered list of 8-bit text lines: index access, deletion, appending;
// unsorted, equal lines allowed. Lookups ignore case with the user's locale
// (blanks count). An index outside the list raises a ValueError naming it.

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

    int count() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    const std::string &at(int index) const;
    void set(int index, std::string line);
    void remove(int index);
    void append(std::string line);
    void clear() { m_lines.clear(); }
    const std::vector<std::string> &lines() const { return m_lines; }
    void assign(const TextList &other) { m_lines = other.m_lines; }
    // Whole-list moves, for rebuilding a long list in one pass.
    std::vector<std::string> takeLines() { return std::exchange(m_lines, {}); }
    void setLines(std::vector<std::string> lines) { m_lines = std::move(lines); }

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

    // Reads items separated by the delimiter or by unquoted blanks; an item
    // in quotes keeps its blanks and delimiters (a doubled quote is one); a
    // delimiter at the very end adds one empty line.
    void setDelimitedText(std::string_view text);

private:
    void checkIndex(int index) const;

    std::vector<std::string> m_lines;
    char m_delimiter = ',';
    char m_quoteChar = '"';
};

} // namespace kova
