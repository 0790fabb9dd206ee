#include "text/bytetext.h"

#include <QString>
#include <QStringDecoder>

#include <optional>

#include <algorithm>

namespace kova {

namespace {

bool isControlOrBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// The text in the locale's encoding, or nothing when its bytes are not valid
// there (two different invalid bytes must not both become U+FFFD and match).
std::optional<QString> decodeLocal(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::System);
    QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

bool sameAsciiIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

} // namespace

std::string asciiUpper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = asciiUpper(c);
    return result;
}

std::string trimControls(std::string_view text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isControlOrBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isControlOrBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b)
{
    // Plain ASCII, the usual case for settings names, needs no decoding.
    if (isAscii(a) && isAscii(b))
        return sameAsciiIgnoringCase(a, b);
    const auto decodedA = decodeLocal(a);
    const auto decodedB = decodeLocal(b);
    if (!decodedA || !decodedB)
        return sameAsciiIgnoringCase(a, b);
    return decodedA->compare(*decodedB, Qt::CaseInsensitive) == 0;
}

} // namespace kova
