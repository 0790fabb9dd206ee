/*
 * Prepares file names for display inside messages. A name free of control bytes passes through as
 * it is; otherwise a small state machine walks it byte by byte and opens or closes quotes only
 * when the quoting style changes. The result is then set between French quotation marks.
 */
#include "text/namequoting.h"

#include <algorithm>
#include <cstdio>

namespace kova {

namespace {

bool isControl(unsigned char c)
{
    // Bytes from 0x80 up, such as those of UTF-8 accents, do not count; this relies on c being
    // unsigned.
    return c < 0x20 || c == 0x7f;
}

// A control byte inside $'...': its C escape, or three octal digits.
std::string escapeOf(unsigned char c)
{
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: break;
    }
    // Room for the backslash, three digits and the closing NUL: 0x1b gives \033.
    char octal[5];
    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
    return octal;
}

// Runs of printable bytes between '...' (an apostrophe as \'), runs of
// control bytes between $'...'.
class ShellEscaper
{
public:
    // The text and quoting state are not reset, so each name needs a fresh object.
    std::string escape(std::string_view name)
    {
        for (const unsigned char c : name) {
            if (isControl(c))
                addControl(c);
            else if (c == '\'')
                addApostrophe();
            else
                addPrintable(static_cast<char>(c));
        }
        // Closes the quote still open after the last byte.
        enter(Quoting::None);
        return m_text;
    }

private:
    enum class Quoting { None, Plain, Dollar };

    void enter(Quoting quoting)
    {
        if (quoting == m_quoting)
            return;
        if (m_quoting != Quoting::None)
            m_text += '\'';
        if (quoting == Quoting::Plain)
            m_text += '\'';
        else if (quoting == Quoting::Dollar)
            m_text += "$'";
        m_quoting = quoting;
    }

    void addControl(unsigned char c)
    {
        enter(Quoting::Dollar);
        m_text += escapeOf(c);
    }

    void addApostrophe()
    {
        // A backslash is literal inside '...', so the quote must close first: it's followed by a
        // tab becomes 'it'\''s'$'\t'.
        enter(Quoting::None);
        m_text += "\\'";
    }

    void addPrintable(char c)
    {
        enter(Quoting::Plain);
        m_text += c;
    }

    std::string m_text;
    Quoting m_quoting = Quoting::None;
};

} // namespace

std::string shellEscapedIfNeeded(std::string_view name)
{
    if (std::none_of(name.begin(), name.end(), [](unsigned char c) { return isControl(c); }))
        return std::string(name);
    return ShellEscaper().escape(name);
}

std::string quotedName(std::string_view name)
{
    return "« " + shellEscapedIfNeeded(name) + " »";
}

} // namespace kova
