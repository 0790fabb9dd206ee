#include "settings/keywordsection.h"

#include "text/bytetext.h"

#include <string>

namespace kova {

namespace {

const std::string kKeywordSection = "KEYWORD";

// The text after the line's name (before its first "=") and one more
// character; a line without "=" thus loses its first character, kept because
// stored files rely on it.
std::string valuePart(const std::string &line)
{
    const size_t equals = line.find('=');
    const size_t nameLength = equals == std::string::npos ? 0 : equals;
    return line.size() > nameLength ? line.substr(nameLength + 1) : std::string();
}

} // namespace

bool loadKeywords(const SettingsText &settings, TextList &keywords)
{
    const TextList stored = settings.readSection(kKeywordSection);
    keywords.clear();
    for (const std::string &line : stored.lines())
        keywords.append(valuePart(line));
    return !stored.isEmpty();
}

void saveKeywords(SettingsFile &settings, const TextList &keywords)
{
    TextList section;
    // An empty line is no keyword; its index is skipped.
    for (int i = 0; i < keywords.count(); ++i) {
        if (!keywords.at(i).empty())
            section.append(std::to_string(i) + "=" + asciiUpper(keywords.at(i)));
    }
    settings.writeSection(kKeywordSection, std::move(section));
    settings.writeChanges();
}

} // namespace kova
