#pragma once
// Splits a byte stream into the lines the filter works on. Reads blocks of a
// fixed size, so memory stays bounded by the longest line plus one block; a
// line longer than a limit is refused (a FileError, Read, naming the input and the
// line's number) rather than held whole.
// A line ends at LF (a CR LF's CR goes with it); every CR inside a line is
// dropped. A Ctrl-Z first on a line ends the input; later on, it ends its
// line's text and the rest of that line is skipped, where a second Ctrl-Z
// ends the input. After a line the input counts as ended when no byte is
// left or the next byte is a Ctrl-Z. Lines that hold neither a Ctrl-Z nor a
// lone CR may also be taken many at once, as they stand in the buffer.

#include "platform/blockfiles.h"
#include "platform/reusedblock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// For the loops that look at every byte: also built for AVX2, which the
// processor's loader picks when it has it. Not under the thread sanitizer,
// whose runtime is not ready when the loader runs the pick.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__SANITIZE_THREAD__)
#define KOVA_EVERY_BYTE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define KOVA_EVERY_BYTE_LOOP
#endif

namespace kova {

inline constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// Far beyond any listing, yet within the memory of an ordinary machine.
inline constexpr std::size_t kMaxLineLength = std::size_t{512} << 20;
// Bytes after plainLines() that loops copying whole chunks may read, never
// use.
inline constexpr std::size_t kReadablePastLines = 64;

// Text followed by at least kReadablePastLines readable bytes, so loops may
// read whole chunks past its end. Only the owner of such a buffer makes one
// (LineSource::plainLines); any part of one is one too.
class PaddedLines
{
public:
    std::string_view text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    PaddedLines substr(std::size_t position, std::size_t count = std::string_view::npos) const
    {
        return PaddedLines(m_text.substr(position, count));
    }

private:
    friend class LineSource;
    explicit PaddedLines(std::string_view text)
        : m_text(text)
    {
    }

    std::string_view m_text;
};

// The source reads files and streams through the platform's block readers.
using platform::BlockReader;

class LineSource
{
public:
    // A line counts its bytes before its line end, CRs included.
    explicit LineSource(BlockReader reader, std::size_t blockSize = kBlockSize,
                        std::size_t maxLineLength = kMaxLineLength);

    // The next line's text, without its line end; valid until the next call
    // of readLine or atEnd. At the end of the input it gives an empty line.
    std::string_view readLine()
    {
        ++m_lineNumber;
        // Inline for the usual line: whole in the buffer, in plain bytes.
        if (unreadIsPlain()) {
            const char *begin = m_buffer.data() + m_begin;
            const void *lineFeed = std::memchr(begin, '\n', m_end - m_begin);
            const char *end = static_cast<const char *>(lineFeed);
            if (lineFeed && static_cast<std::size_t>(end - begin) <= m_maxLineLength) {
                m_begin = static_cast<std::size_t>(end - m_buffer.data()) + 1;
                --m_unreadLineFeeds;
                if (end > begin && end[-1] == '\r')
                    --end;
                return {begin, static_cast<std::size_t>(end - begin)};
            }
        }
        return readAnyLine();
    }

    // The unread lines whole in the buffer, when they are plain: no Ctrl-Z,
    // no CR but before LF; each ends with its LF. Empty when there are none.
    // Lets a caller handle many lines at once; valid until the next call.
    PaddedLines plainLines() const;
    // False when every LF of plainLines() is known to follow a CR.
    bool plainLinesMayEndWithLineFeedAlone() const { return m_begin < m_bareLineFeedEnd; }
    // Counts every line of plainLines() as read: they hold every unread LF,
    // counted as the blocks were read.
    void skipPlainLines()
    {
        m_begin += plainLines().size();
        m_lineNumber += m_unreadLineFeeds;
        m_unreadLineFeeds = 0;
    }

    // After atEnd() said false: where the next line starts, in bytes from
    // where the reader started. A source made over a reader from there
    // gives the same lines from there on.
    std::uint64_t nextLineOffset() const { return m_bytesRead - (m_end - m_begin); }

    // Lines given out so far, and bytes taken from the reader.
    std::size_t linesRead() const { return m_lineNumber; }
    std::uint64_t bytesRead() const { return m_bytesRead; }

    // After atEnd(): the bytes after the Ctrl-Z that ended the input, read
    // to be counted (they also count in bytesRead); 0 when the input ran out.
    std::uint64_t bytesAfterEnd();
    // After bytesAfterEnd(): how many of those bytes are not padding (see
    // notPaddingCount), so text that the end of the input drops.
    std::uint64_t notPaddingAfterEnd() const { return m_notPaddingAfterEnd; }

    bool atEnd()
    {
        // Plain bytes hold no Ctrl-Z: any byte left is a next line.
        return !(unreadIsPlain() && m_begin < m_end) && atEndOfAnyInput();
    }

private:
    // Plain, and no Ctrl-Z read before them still acting on them.
    bool unreadIsPlain() const { return m_begin >= m_specialEnd && !m_restOfLineToSkip && !m_stoppedByCtrlZ; }
    std::string_view readAnyLine();
    bool atEndOfAnyInput();
    bool readBlock();
    void moveUnreadToFront();
    const char *findLineStop(std::size_t from) const;
    void refuseLineLongerThanTheLimit(std::size_t length) const;
    std::string_view withoutCarriageReturns(char *begin, char *end, bool plain) const;
    void skipRestOfLine();
    void passLineStop(const char *stop);

    BlockReader m_reader;
    std::size_t m_blockSize;
    std::size_t m_maxLineLength;
    // Not zeroed when made: a long line touches no more memory than it fills.
    // Kept by the thread for its next source; a long line grows it in
    // address space reserved for the longest line allowed (see ReusedBlock),
    // so the line is never copied and takes its length in memory once.
    platform::ReusedBlock m_buffer;
    std::size_t m_capacity;
    // Unread bytes are m_buffer[m_begin, m_end).
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    // Just past the last byte in the buffer that is a Ctrl-Z or a CR not
    // known to stand before LF; 0 when there is none. From there on the bytes
    // are plain, as in most inputs: one search for LF finds a line and its text.
    std::size_t m_specialEnd = 0;
    // Just past the last block read that may hold an LF without a CR before
    // it; before that block, 0. CR LF listings never need looking for them.
    std::size_t m_bareLineFeedEnd = 0;
    // The LFs among the unread bytes.
    std::size_t m_unreadLineFeeds = 0;
    bool m_inputExhausted = false;
    bool m_restOfLineToSkip = false;
    bool m_stoppedByCtrlZ = false;
    // Of the line being read, for errors.
    std::size_t m_lineNumber = 0;
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_notPaddingAfterEnd = 0;
};

// The text of bytes as a LineSource reads it: each line's text, its CRs
// dropped, followed by LF, up to the end of the input (a Ctrl-Z ends it
// first on a line), without the rest of a line after a Ctrl-Z.
std::string textAsRead(std::string_view bytes);

} // namespace kova
