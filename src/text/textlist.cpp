/*
 * Keeps lines in a vector and converts them from and to whole text, split at line ends and joined
 * with CR LF, or from one delimited row of items. Both setText and setDelimitedText replace the
 * lines held before. Single-line access by index passes through checkIndex first, and value relies
 * on indexOfName to find its line. The delimiter has to be set before setDelimitedText, since a
 * later change does not touch lines already split.
 */
#include "text/textlist.h"

#include "text/bytetext.h"
#include "text/exceptions.h"

#include <algorithm>

namespace kova {

namespace {

// Reads a quoted item starting at the opening quote; pos ends after the closing one.
std::string readQuoted(std::string_view text, size_t &pos, char quote)
{
    std::string item;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == quote) {
            // A doubled quote stands for one and does not end the item: "a""b" gives a"b. Without
            // a closing quote the item runs to the end of the text.
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                item += quote;
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        item += text[pos++];
    }
    return item;
}

void skipBlanks(std::string_view text, size_t &pos)
{
    while (pos < text.size() && isBlankOrControl(text[pos]))
        ++pos;
}

// Items separated by delimiter or by unquoted blanks (see setDelimitedText).
std::vector<std::string> splitDelimitedText(std::string_view text, char delimiter, char quote)
{
    std::vector<std::string> items;
    size_t pos = 0;
    skipBlanks(text, pos);
    while (pos < text.size()) {
        if (text[pos] == quote) {
            items.push_back(readQuoted(text, pos, quote));
        } else {
            const size_t start = pos;
            // Standing on a delimiter, this takes no character and the item is empty, so a,,b
            // gives three items.
            while (pos < text.size() && !isBlankOrControl(text[pos]) && text[pos] != delimiter)
                ++pos;
            items.emplace_back(text.substr(start, pos - start));
        }
        skipBlanks(text, pos);
        if (pos < text.size() && text[pos] == delimiter) {
            // The extra item needs the delimiter to be the very last byte: "a," gives a and an
            // empty item, while "a, " with a blank after it gives a alone.
            if (pos + 1 == text.size())
                items.emplace_back();
            ++pos;
            skipBlanks(text, pos);
        }
    }
    return items;
}

} // namespace

const std::string &TextList::at(int index) const
{
    checkIndex(index);
    return m_lines[static_cast<size_t>(index)];
}

void TextList::set(int index, std::string line)
{
    checkIndex(index);
    m_lines[static_cast<size_t>(index)] = std::move(line);
}

void TextList::remove(int index)
{
    checkIndex(index);
    m_lines.erase(m_lines.begin() + index);
}

void TextList::append(std::string line)
{
    m_lines.push_back(std::move(line));
}

void TextList::checkIndex(int index) const
{
    // Tested while the index is still signed: after the callers' cast to size_t, -1 would be a
    // huge position.
    if (index < 0 || index >= count())
        throw ValueError("Ligne n° " + std::to_string(index) + " hors de la liste, qui en compte "
                         + std::to_string(count()));
}

int TextList::indexOfName(std::string_view name) const
{
    for (int i = 0; i < count(); ++i) {
        const std::string &line = m_lines[static_cast<size_t>(i)];
        const size_t equals = line.find('=');
        if (equals != std::string::npos
            && sameTextIgnoringCase(std::string_view(line).substr(0, equals), name))
            return i;
    }
    return -1;
}

std::string TextList::value(std::string_view name) const
{
    const int index = indexOfName(name);
    if (index < 0)
        return {};
    const std::string &line = m_lines[static_cast<size_t>(index)];
    // Skips the name and the equals sign: for the name Path, the line path=abc loses five
    // characters and gives abc.
    return line.size() > name.size() ? line.substr(name.size() + 1) : std::string();
}

std::string TextList::text() const
{
    std::string result;
    for (const std::string &line : m_lines) {
        result += line;
        result += "\r\n";
    }
    return result;
}

void TextList::setText(std::string_view text)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    m_lines.clear();
    // Exact for files of one line-end style: a long file's list never regrows.
    const auto ends = std::max(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    m_lines.reserve(static_cast<size_t>(ends) + 1);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            m_lines.emplace_back(text.substr(start));
            break;
        }
        m_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF is one line end: without this step its LF would add an empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

void TextList::setDelimitedText(std::string_view text)
{
    m_lines = splitDelimitedText(text, m_delimiter, m_quoteChar);
}

} // namespace kova
