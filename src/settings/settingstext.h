#pragma once
// SettingsText: a settings text in memory, lines forming sections ('[NAME]'
// followed by name=value entries), with section-level operations (read,
// replace, merge) and value-level ones (text and boolean reads and writes).
// Every value write rewrites its whole section. Names compare ignoring case;
// blanks count. A section line is one whose first non-blank character is "[",
// so a "[" inside a value is data. Section operations take time in proportion
// to the text. Errors: ERangeError for an empty key, EStringListError for a
// nameless section write with an empty list, EConvertError for a bad boolean.

#include "text/textlist.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kova {

class ValueScrambler;

// The words ReadBool takes for true and false (any case); WriteBool writes the first.
const std::vector<std::string> &TrueWords();
const std::vector<std::string> &FalseWords();

// Its first character that is not a blank (codes 0 to 32) is "[".
bool isSectionLine(std::string_view line);
// The name a section line gives: from its "[" on, less the first and last
// characters; empty for '[' and '[]'.
std::string sectionNameOf(std::string_view line);

class SettingsText : public TextList
{
public:
    using ChangeHandler = std::function<void(SettingsText &sender)>;

    SettingsText() = default;

    static std::string Version() { return "1.0.0.3"; }

    bool Modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Public interface of the store; the program installs no handler.
    const ChangeHandler &OnChange() const { return m_onChange; }
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
    void Changed(SettingsText &sender);

    // Keys beginning with "+" go through scrambler (shared, may be null).
    void setScrambler(std::shared_ptr<const ValueScrambler> scrambler);

    static std::string SectionHeader(const std::string &name);
    TextList ReadSection(const std::string &name) const;
    void WriteSection(std::string name, TextList list);
    void MergeSection(const std::string &name, const TextList &list);
    TextList SectionNames() const;
    bool HasSection(const std::string &name) const;
    void MergeText(const TextList &list);

    void WriteString(const std::string &section, const std::string &key, std::string value);
    std::string ReadEntry(const std::string &section, const std::string &key);
    void WriteValue(const std::string &section, const std::string &key, const std::string &value);
    std::string ReadValue(const std::string &section, const std::string &key);
    void WriteBool(const std::string &section, const std::string &key, bool value);
    bool ReadBool(const std::string &section, const std::string &key);

private:
    bool isScrambledKey(const std::string &key) const;

    bool m_modified = false;
    ChangeHandler m_onChange;
    std::shared_ptr<const ValueScrambler> m_scrambler;
};

} // namespace kova
