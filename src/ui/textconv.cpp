#include "ui/textconv.h"

#include <QStringView>

namespace kova::ui {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isContinuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// Length of the well-formed UTF-8 sequence that starts bytes (Unicode's
// table: no overlong forms, no surrogates, nothing above U+10FFFF); 0 when
// the first byte starts none.
size_t validSequenceLength(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second < secondLow || second > secondHigh)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(bytes[i])))
            return 0;
    }
    return length;
}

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
        if (const size_t length = validSequenceLength(bytes.substr(at))) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(at - runStart));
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
