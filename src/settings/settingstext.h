#pragma once
// SettingsText: a settings text in memory, lines forming sections ('[NAME]'
// followed by name=value entries), with section-level operations (read,
// replace, merge) and value-level ones (text and boolean reads and writes).
// Every value write rewrites its whole section. Names compare ignoring case;
// blanks count. A section line is one whose first non-blank character is "[",
// so a "[" inside a value is data. Section operations take time in proportion
// to the text. Errors: a ValueError for an empty key, a nameless section
// write with an empty list or a bad boolean, naming the section and key.

#include "text/textlist.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

class ValueScrambler;

// The words readBool takes for true and false (any case); writeBool writes the first.
const std::vector<std::string> &trueWords();
const std::vector<std::string> &falseWords();

class SettingsText
{
public:
    SettingsText() = default;
    virtual ~SettingsText() = default;
    SettingsText(const SettingsText &) = default;
    SettingsText &operator=(const SettingsText &) = default;

    const TextList &textList() const { return m_lines; }
    const std::vector<std::string> &lines() const { return m_lines.lines(); }
    // Every line followed by CR LF.
    std::string text() const { return m_lines.text(); }
    // The whole text replaced, as TextList::setText splits it; not a change.
    void setText(std::string_view text) { m_lines.setText(text); }
    void assign(const TextList &lines) { m_lines.assign(lines); }
    void clear() { m_lines.clear(); }
    // The entry of the text whose "=" comes after name (see TextList::value).
    std::string value(std::string_view name) const { return m_lines.value(name); }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Keys beginning with "+" go through scrambler (shared, may be null).
    void setScrambler(std::shared_ptr<const ValueScrambler> scrambler);

    TextList readSection(const std::string &name) const;
    void writeSection(std::string name, TextList list);
    void mergeSection(const std::string &name, const TextList &list);
    TextList sectionNames() const;
    bool hasSection(const std::string &name) const;
    void mergeText(const TextList &list);

    void writeString(const std::string &section, const std::string &key, std::string value);
    std::string readEntry(const std::string &section, const std::string &key);
    void writeValue(const std::string &section, const std::string &key, const std::string &value);
    std::string readValue(const std::string &section, const std::string &key);
    void writeBool(const std::string &section, const std::string &key, bool value);
    bool readBool(const std::string &section, const std::string &key);

    // Blanks go from an entry name written with a blank before its "="
    // ('Key =v'), never from its value; a name that is one blank (' =x') stays.
    void normaliseEntryNames();

private:
    bool isScrambledKey(const std::string &key) const;

    TextList m_lines;
    bool m_modified = false;
    std::shared_ptr<const ValueScrambler> m_scrambler;
};

} // namespace kova
