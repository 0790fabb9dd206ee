#include "text/bytetext.h"

#include <QString>
#include <QStringDecoder>

#include <optional>

#include <algorithm>

namespace kova {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// The text in the locale's encoding, or nothing when its bytes are not valid
// there (two different invalid bytes must not both become U+FFFD and match).
std::optional<QString> decodeLocal(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::Stateless);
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

// FNV-1a over the bytes with A to Z taken as a to z.
std::uint64_t asciiLowerHash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037u;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    return hash;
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
    const auto first = std::find_if_not(text.begin(), text.end(), isBlankOrControl);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlankOrControl).base();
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

// Follows the three ways sameTextIgnoringCase compares. Qt's case-insensitive
// comparison folds each character as toCaseFolded does, which takes ASCII
// letters to lower case: ASCII text hashes as the folded text would.
std::uint64_t caseFoldHash(std::string_view text)
{
    if (isAscii(text))
        return asciiLowerHash(text);
    const auto decoded = decodeLocal(text);
    if (!decoded)
        return asciiLowerHash(text);
    return asciiLowerHash(decoded->toCaseFolded().toStdString());
}

} // namespace kova
