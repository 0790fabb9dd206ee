/*
 * Builds each completion script as a string, by joining fixed shell text with parts drawn from the
 * option table. Bash gets two functions whose case arms are gathered from the whole table, while
 * zsh and fish get their entries option by option. Throughout, value tells whether the next
 * argument belongs to the option, and kind and choices tell what to offer for it. choices is a
 * list of words parted by blanks, empty when there is none, and must not be null because its first
 * character is read.
 */
#include "app/cli/completions.h"

#include "app/cli/clirun.h"

namespace kova::cli {

namespace {

std::string longForm(const OptionSyntax &option)
{
    return std::string("--") + option.longName;
}

std::string shortForm(const OptionSyntax &option)
{
    return std::string("-") + option.shortName;
}

bool hasShort(const OptionSyntax &option)
{
    return option.shortName != '\0';
}

// The short options that take the next argument as their value, or the others.
std::string shortLetters(const std::vector<OptionSyntax> &options, bool takingValue)
{
    std::string letters;
    for (const OptionSyntax &option : options) {
        // An option whose value comes only after "=" counts with the flags here, as its letter
        // does not take the next argument.
        if (hasShort(option) && (option.value == ValueUse::Required) == takingValue)
            letters += option.shortName;
    }
    return letters;
}

// "--a | --b" for the case arms of bash.
std::string alternatives(const std::vector<std::string> &words)
{
    std::string joined;
    for (const std::string &word : words)
        joined += (joined.empty() ? "" : " | ") + word;
    return joined;
}

// Keeps a reference to the table, which must outlive the writer; bashCompletion makes and drops
// the writer within one expression. The bundle patterns are extended globs, so bash must have
// extglob on when it reads the script.
class BashWriter
{
public:
    explicit BashWriter(const std::vector<OptionSyntax> &options)
        : m_options(options)
        // The flags a bundle may start with; a letter after it names the
        // option that the bundle gives its value to.
        , m_bundle("-*([" + shortLetters(options, false) + "])")
    {
    }

    // The script walks the words before the cursor and steps by 2 over an option that takes the
    // next argument, so that a value looking like an option, even "--", is not read as one. With
    // such an option as word 1 and the cursor on word 2, i goes from 1 to 3, past cword: the word
    // is a value. Otherwise a value after "=" is tried, then options, then files. A lone match
    // ending in "=" gets no blank after it, so the value can follow at once.
    std::string text() const
    {
        return "# Bash completion of kovafilter-cli, made from the option table its\n"
               "# parser reads.\n"
               "_kovafilter_cli_value()\n"
               "{\n"
               "    case $1 in\n" +
            valueArms() +
            "    esac\n"
            "}\n"
            "\n"
            "_kovafilter_cli()\n"
            "{\n"
            "    local cur prev words cword split\n"
            "    _init_completion -s || return\n"
            "\n"
            "    local i=1\n"
            "    while ((i < cword)); do\n"
            "        case ${words[i]} in\n"
            "            --)\n"
            "                _filedir\n"
            "                return\n"
            "                ;;\n"
            "            " +
            alternatives(takingNextArgument()) +
            ") ((i += 2)) ;;\n"
            "            *) ((i++)) ;;\n"
            "        esac\n"
            "    done\n"
            "    # The word is the value of the option before it, whatever it looks like.\n"
            "    if ((i > cword)); then\n"
            "        cur=${words[cword]}\n"
            "        _kovafilter_cli_value \"${words[cword - 1]}\"\n"
            "        return\n"
            "    fi\n"
            "    if $split; then\n"
            "        _kovafilter_cli_value \"$prev\"\n"
            "        return\n"
            "    fi\n"
            "    if [[ $cur == -* ]]; then\n"
            "        COMPREPLY=($(compgen -W '" +
            optionWords() +
            "' -- \"$cur\"))\n"
            "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
            "        return\n"
            "    fi\n"
            "    _filedir\n"
            "}\n"
            "complete -F _kovafilter_cli " +
            kProgramName + "\n";
    }

private:
    std::vector<std::string> takingNextArgument() const
    {
        std::vector<std::string> words;
        for (const OptionSyntax &option : m_options) {
            if (option.value == ValueUse::Required)
                words.push_back(longForm(option));
        }
        // A bundle ending in a letter that takes a value. With flags a, b and value letters k, o
        // the pattern is -*([ab])[ko]: it matches -k and -abo, but not -ka, where the value is
        // already in the word.
        words.push_back(m_bundle + "[" + shortLetters(m_options, true) + "]");
        return words;
    }

    // The words naming an option whose value is of kind.
    std::vector<std::string> ownersOf(ValueKind kind) const
    {
        std::vector<std::string> words;
        for (const OptionSyntax &option : m_options) {
            // Options with a value after "=" stay in, unlike in takingNextArgument, since the
            // script also asks for their values.
            if (option.value == ValueUse::None || option.kind != kind)
                continue;
            words.push_back(longForm(option));
            if (hasShort(option))
                words.push_back(m_bundle + option.shortName);
        }
        return words;
    }

    std::string valueArms() const
    {
        // An option with neither a path kind nor choices gets no arm, so nothing is offered for
        // its value.
        std::string arms = arm(ownersOf(ValueKind::File), "_filedir") + arm(ownersOf(ValueKind::Folder), "_filedir -d");
        for (const OptionSyntax &option : m_options) {
            if (*option.choices != '\0')
                arms += arm({longForm(option)},
                            std::string("COMPREPLY=($(compgen -W '") + option.choices + "' -- \"$cur\"))");
        }
        return arms;
    }

    static std::string arm(const std::vector<std::string> &owners, const std::string &action)
    {
        // With no owner the arm would have an empty pattern, a syntax error in bash.
        if (owners.empty())
            return {};
        return "        " + alternatives(owners) + ") " + action + " ;;\n";
    }

    std::string optionWords() const
    {
        std::string words;
        const auto add = [&](const std::string &word) { words += (words.empty() ? "" : " ") + word; };
        for (const OptionSyntax &option : m_options) {
            if (hasShort(option))
                add(shortForm(option));
            // A Required option is offered only as "--name=", a plain flag only as "--name", and
            // one with a value after "=" in both forms.
            if (option.value != ValueUse::Required)
                add(longForm(option));
            if (option.value != ValueUse::None)
                add(longForm(option) + "=");
        }
        return words;
    }

    const std::vector<OptionSyntax> &m_options;
    const std::string m_bundle;
};

// Inside single quotes of a shell word.
std::string singleQuoted(const std::string &text)
{
    // A quote cannot stand inside single quotes, so the quoting is closed, an escaped quote added
    // and the quoting opened again: l'option becomes 'l'\''option'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The French word zsh shows for the value it awaits.
std::string kindWord(ValueKind kind)
{
    switch (kind) {
    case ValueKind::File:
        return "fichier";
    case ValueKind::Folder:
        return "dossier";
    case ValueKind::Number:
        return "nombre";
    case ValueKind::Words:
    case ValueKind::None:
        break;
    }
    return "valeur";
}

std::string zshAction(const OptionSyntax &option)
{
    switch (option.kind) {
    case ValueKind::File:
        return "_files";
    case ValueKind::Folder:
        return "_files -/";
    case ValueKind::Number:
    case ValueKind::None:
        // To _arguments, an action of one blank means that a value is expected but there is
        // nothing to offer.
        return " ";
    case ValueKind::Words:
        break;
    }
    return *option.choices == '\0' ? " " : std::string("(") + option.choices + ")";
}

// One _arguments entry per form; "=-" and "::" for a value after "=" only.
std::string zshArguments(const OptionSyntax &option)
{
    // The description goes in as it stands, so it must hold no closing bracket, which would end it
    // early.
    const std::string description = std::string("[") + option.description + "]";
    std::string value;
    std::string longSuffix;
    std::string shortSuffix;
    // "=" and "+" take the value in the same word or the next. A Required File option named out,
    // with the letter o, gives '--out=[...]:fichier:_files' and '-o+[...]:fichier:_files'.
    if (option.value == ValueUse::Required) {
        longSuffix = "=";
        shortSuffix = "+";
        value = ":" + kindWord(option.kind) + ":" + zshAction(option);
    } else if (option.value == ValueUse::AfterEqualsOnly) {
        longSuffix = "=-";
        value = "::" + kindWord(option.kind) + ":" + zshAction(option);
    }
    // The backslash carries the _arguments command on to the next line, so another entry must
    // follow; zshCompletion ends with the one for the sources.
    std::string entries = "  " + singleQuoted(longForm(option) + longSuffix + description + value) + " \\\n";
    if (hasShort(option))
        entries += "  " + singleQuoted(shortForm(option) + shortSuffix + description + value) + " \\\n";
    return entries;
}

std::string fishDescription(const OptionSyntax &option)
{
    // The newline ends the fish command, so this part must come last.
    return " -d " + singleQuoted(option.description) + "\n";
}

// Its value only in the same word: offered there, never as the next one. The
// name is a line of its own, so that the condition guards the values only.
std::string fishValuesAfterEquals(const std::string &start, const OptionSyntax &option)
{
    // The condition holds while the word under the cursor starts with "--name=". It has quotes of
    // its own, hence singleQuoted around the whole.
    return start + " -f -n " +
        singleQuoted(std::string("string match -q -- '--") + option.longName + "=*' (commandline -ct)") + " -a " +
        singleQuoted(option.choices) + fishDescription(option);
}

std::string fishLines(const OptionSyntax &option)
{
    std::string line = std::string("complete -c ") + kProgramName;
    if (hasShort(option))
        line += std::string(" -s ") + option.shortName;
    line += std::string(" -l ") + option.longName;
    if (option.value == ValueUse::AfterEqualsOnly)
        return line + fishDescription(option) + fishValuesAfterEquals(line, option);
    if (option.value == ValueUse::Required) {
        // -r asks for a value and -F offers files for it; -x asks for one too but keeps files out,
        // leaving what -a lists.
        switch (option.kind) {
        case ValueKind::File:
            line += " -r -F";
            break;
        case ValueKind::Folder:
            line += " -x -a '(__fish_complete_directories (commandline -ct))'";
            break;
        default:
            line += " -x";
            if (*option.choices != '\0')
                line += " -a " + singleQuoted(option.choices);
        }
    }
    return line + fishDescription(option);
}

} // namespace

std::string bashCompletion(const std::vector<OptionSyntax> &options)
{
    return BashWriter(options).text();
}

std::string zshCompletion(const std::vector<OptionSyntax> &options)
{
    // "#compdef" must be the first line, where zsh looks for the command the file completes.
    std::string text = std::string("#compdef ") + kProgramName +
        "\n"
        "# Zsh completion of kovafilter-cli, made from the option table its parser\n"
        "# reads. -s: short options bundle; -S: \"--\" ends the options.\n"
        "_arguments -s -S \\\n";
    for (const OptionSyntax &option : options)
        text += zshArguments(option);
    return text + "  '*:source:_files'\n";
}

std::string fishCompletion(const std::vector<OptionSyntax> &options)
{
    // The sources need no entry, as fish offers files by itself where no rule forbids it.
    std::string text = "# Fish completion of kovafilter-cli, made from the option table its\n"
                       "# parser reads; the sources are files.\n";
    for (const OptionSyntax &option : options)
        text += fishLines(option);
    return text;
}

} // namespace kova::cli
