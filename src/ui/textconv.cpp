/*
 * Turns byte strings into QString and back. toQString decodes each run of valid UTF-8 whole and
 * makes each other byte a lone surrogate; toBytes looks for those surrogates and turns them back.
 * Both write out the pending run before an escaped byte.
 */
#include "ui/textconv.h"

#include "text/utf8.h"

#include <QStringView>

namespace kova::ui {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;
// Bytes below 0x80 are valid UTF-8 by themselves, so escapes begin at 0x80.
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// A lone low surrogate in the escape range: it stands for one byte. After a
// high surrogate it is half of a pair, which decoding never makes of escapes.
bool isEscapedByte(const QString &text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    return unit >= kFirstEscape && unit <= kLastEscape && (at == 0 || !text[at - 1].isHighSurrogate());
}

void appendUtf8(std::string &bytes, QStringView text)
{
    const QByteArray encoded = text.toUtf8();
    bytes.append(encoded.constData(), static_cast<size_t>(encoded.size()));
}

} // namespace

QString toQString(std::string_view bytes)
{
    QString text;
    size_t runStart = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        if (const size_t length = utf8SequenceLength(bytes.substr(at))) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(at - runStart));
        // Byte 0xE9 gives 0xDC00 + 0xE9 = 0xDCE9. Without the unsigned cast, a signed char would
        // be negative and land below the escape range.
        text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at])));
        runStart = ++at;
    }
    text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(at - runStart));
    return text;
}

std::string toBytes(const QString &text)
{
    std::string bytes;
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isEscapedByte(text, at))
            continue;
        appendUtf8(bytes, QStringView(text).mid(runStart, at - runStart));
        bytes += static_cast<char>(text[at].unicode() - kEscapeBase);
        runStart = at + 1;
    }
    appendUtf8(bytes, QStringView(text).mid(runStart));
    return bytes;
}

} // namespace kova::ui
