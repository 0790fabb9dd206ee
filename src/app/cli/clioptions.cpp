/*
 * Turns the command line into a CliOptions, or throws a UsageError with the text to show. One
 * table of rules gives each option its syntax and the function that stores its value;
 * ArgumentReader looks arguments up there, applies the rules in the order given and hands back the
 * other arguments as files. Checks that depend on several options wait until all are read, so the
 * order of options does not decide them. The files are judged last, by placeFiles: at once in
 * parseArguments, or, with --files-from, in addListedSources once the caller has the text of the
 * list.
 */
#include "app/cli/clioptions.h"

#include "app/programentry.h"
#include "jobs/listingnames.h"
#include "jobs/plan.h"
#include "reports/programtext.h"
#include "reports/usagetext.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace kova::cli {

namespace {

// One row of the option table: the syntax drives the parsing and is also what optionSyntaxes hands
// out, so both stay in step.
struct OptionRule
{
    OptionSyntax syntax;
    // Gets a value whenever the syntax says Required, so those rules dereference it unchecked. An
    // AfterEqualsOnly rule must cope with nullopt, and a rule with ValueUse::None gets nothing
    // else.
    std::function<void(CliOptions &, const std::optional<std::string> &)> apply;
    // The long name of the option this one is another spelling of.
    const char *synonymOf = nullptr;
};

// Takes plain decimal digits from 1 to kMostJobs. Zero is refused because CliOptions::jobs uses 0
// for "not given", which the --preview check relies on.
unsigned jobCount(const std::string &text)
{
    unsigned count = 0;
    // from_chars skips no blanks and reports overflow. It stops at the first character it cannot
    // use, so "4x" reads as 4 and only the comparison of end with the end of the text refuses it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count == 0 || count > kMostJobs)
        throw UsageError(jobCountRefusedText(kMostJobs, text));
    return count;
}

// A bare --stats means Text; StatsFormat::None is left to mean that the option was not given.
// "--stats=" carries an empty value, not a missing one, and is refused.
StatsFormat statsFormat(const std::optional<std::string> &value)
{
    if (!value)
        return StatsFormat::Text;
    if (*value == "json")
        return StatsFormat::Json;
    throw UsageError(statsFormatRefusedText(*value));
}

// "--color" alone is auto, as grep takes it.
ColorChoice colorChoice(const std::optional<std::string> &value)
{
    if (!value || *value == "auto")
        return ColorChoice::Auto;
    if (*value == "always")
        return ColorChoice::Always;
    if (*value == "never")
        return ColorChoice::Never;
    throw UsageError(colorChoiceRefusedText(*value));
}

// GNU cp's words for its version control, each with its synonym.
platform::BackupControl backupControl(const std::optional<std::string> &value)
{
    using platform::BackupControl;
    if (!value)
        return BackupControl::Simple;
    // Words must match in full. Note that "never" asks for simple backups; the words for no backup
    // are "none" and "off".
    static const std::pair<const char *, BackupControl> kWords[] = {
        {"none", BackupControl::None},         {"off", BackupControl::None},
        {"simple", BackupControl::Simple},     {"never", BackupControl::Simple},
        {"numbered", BackupControl::Numbered}, {"t", BackupControl::Numbered},
        {"existing", BackupControl::Existing}, {"nil", BackupControl::Existing}};
    for (const auto &[word, control] : kWords) {
        if (*value == word)
            return control;
    }
    throw UsageError(backupControlRefusedText(*value));
}

// -S implies a backup, as in GNU cp; --backup=none still turns it off.
void setBackupSuffix(CliOptions &options, const std::string &suffix)
{
    // A slash cannot be part of a file name: it would turn the suffix into a path.
    if (suffix.empty() || suffix.find('/') != std::string::npos)
        throw UsageError(backupSuffixRefusedText(suffix));
    options.backupSuffix = suffix;
    // backupChosen makes the two orders agree: after --backup=none the suffix leaves the choice
    // alone, and a --backup=none that comes later overwrites the Simple set here.
    if (!options.backupChosen)
        options.backup = platform::BackupControl::Simple;
}

// GNU cp's attribute list; of its attributes, results keep only their times.
void checkPreserved(const std::string &attributes)
{
    std::size_t start = 0;
    // The bound is <= so that an empty item is seen too: "timestamps," has size 11, the second
    // round starts at 11, and the empty item found there is refused, as is an empty list. For
    // "timestamps" alone, start goes from 0 to 11, past size 10, and the loop ends.
    for (std::size_t end; start <= attributes.size(); start = end + 1) {
        end = std::min(attributes.find(',', start), attributes.size());
        if (attributes.compare(start, end - start, "timestamps") != 0)
            throw UsageError(preservedAttributeRefusedText(attributes.substr(start, end - start)));
    }
}

// The option under another long name, as grep also reads --colour.
OptionRule synonym(const char *longName, const OptionRule &rule)
{
    OptionRule other = rule;
    other.syntax.longName = longName;
    // The short letter stays with the first spelling, so a lookup by letter finds one rule.
    other.syntax.shortName = '\0';
    // Keeps the pointer of the original name, which optionIdentity uses to see that two rules are
    // the same option.
    other.synonymOf = rule.syntax.longName;
    return other;
}

// Kept apart from the table because it is used there twice, once as it is and once renamed by
// synonym.
OptionRule colorRule()
{
    return {{"color", '\0', ValueUse::AfterEqualsOnly, ValueKind::Words, "", "auto always never",
             "avec --preview, colore la partie coupée et le mot-clé"},
            [](CliOptions &o, const auto &v) { o.color = colorChoice(v); }};
}

// The table is built on the first call and never changed afterwards, so the references and
// pointers the lookups return stay valid. Its order shows: it is the order of optionSyntaxes and
// of the names in an ambiguity message.
const std::vector<OptionRule> &optionRules()
{
    using enum ValueUse;
    static const std::vector<OptionRule> rules{
        {{"output", '\0', Required, ValueKind::File, "un fichier", "",
          "écrit le résultat de l'unique source dans ce fichier"},
         [](CliOptions &o, const auto &v) { o.output = *v; }},
        {{"files-from", '\0', Required, ValueKind::File, "un fichier", "", "lit d'autres sources dans ce fichier"},
         [](CliOptions &o, const auto &v) { o.filesFrom = *v; }},
        {{"null", '0', None, ValueKind::None, "", "", "noms de --files-from finis par un octet nul"},
         [](CliOptions &o, const auto &) { o.nullSeparated = true; }},
        {{"recursive", 'r', None, ValueKind::None, "", "", "parcourt les dossiers et leurs sous-dossiers"},
         [](CliOptions &o, const auto &) { o.recursive = true; }},
        {{"hidden", '\0', None, ValueKind::None, "", "", "avec -r, prend aussi les fichiers cachés"},
         [](CliOptions &o, const auto &) { o.hidden = true; }},
        {{"filter", '\0', Required, ValueKind::Words, "des motifs", "", "motifs des fichiers que -r retient"},
         [](CliOptions &o, const auto &v) { o.filter = *v; }},
        {{"output-dir", 'o', Required, ValueKind::Folder, "un dossier", "", "écrit les résultats dans ce dossier"},
         [](CliOptions &o, const auto &v) { o.outputFolder = *v; }},
        {{"in-place", 'i', None, ValueKind::None, "", "", "remplace chaque source par son texte filtré"},
         [](CliOptions &o, const auto &) { o.inPlace = true; }},
        {{"backup", '\0', AfterEqualsOnly, ValueKind::Words, "", "none simple numbered existing",
          "avec --in-place, garde d'abord l'original"},
         [](CliOptions &o, const auto &v) {
             o.backup = backupControl(v);
             // Needed besides the value itself: --backup=none leaves backup at None, and only this
             // flag tells it from no --backup at all.
             o.backupChosen = true;
         }},
        {{"suffix", 'S', Required, ValueKind::Words, "un suffixe", "", "suffixe des sauvegardes simples"},
         [](CliOptions &o, const auto &v) { setBackupSuffix(o, *v); }},
        {{"drop-after-ctrl-z", '\0', None, ValueKind::None, "", "",
          "remplace aussi une source dont du texte suit le Ctrl-Z final"},
         [](CliOptions &o, const auto &) { o.dropAfterCtrlZ = true; }},
        {{"keep-times", '\0', None, ValueKind::None, "", "", "les résultats gardent les dates de leur source"},
         [](CliOptions &o, const auto &) { o.keepTimes = true; }},
        {{"preserve", '\0', Required, ValueKind::Words, "timestamps", "timestamps",
          "garde les dates (timestamps), comme --keep-times"},
         [](CliOptions &o, const auto &v) {
             // Checked before the flag is set, so a list naming any other attribute is refused as
             // a whole.
             checkPreserved(*v);
             o.keepTimes = true;
         }},
        {{"dry-run", 'n', None, ValueKind::None, "", "", "affiche ce qui serait fait, sans rien écrire"},
         [](CliOptions &o, const auto &) { o.dryRun = true; }},
        {{"jobs", 'j', Required, ValueKind::Number, "un nombre", "", "filtre ce nombre de fichiers à la fois"},
         [](CliOptions &o, const auto &v) { o.jobs = jobCount(*v); }},
        {{"keywords", '\0', Required, ValueKind::File, "un nom de fichier", "",
          "les mots-clés de ce fichier, un par ligne"},
         [](CliOptions &o, const auto &v) { o.keywordsFile = *v; }},
        {{"ini", '\0', Required, ValueKind::File, "un nom de fichier", "",
          "les réglages de ce fichier, jamais modifié"},
         [](CliOptions &o, const auto &v) { o.iniFile = *v; }},
        {{"stats", '\0', AfterEqualsOnly, ValueKind::Words, "", "json",
          "affiche le résumé de chaque fichier et le total"},
         [](CliOptions &o, const auto &v) { o.stats = statsFormat(v); }},
        {{"preview", '\0', None, ValueKind::None, "", "", "affiche les lignes coupées, sans rien écrire"},
         [](CliOptions &o, const auto &) { o.preview = true; }},
        colorRule(),
        synonym("colour", colorRule()),
        {{"quiet", 'q', None, ValueKind::None, "", "", "n'affiche que les erreurs"},
         [](CliOptions &o, const auto &) { o.quiet = true; }},
        {{"help", 'h', None, ValueKind::None, "", "", "affiche l'aide"},
         [](CliOptions &o, const auto &) { o.help = true; }},
        {{"version", 'V', None, ValueKind::None, "", "", "affiche la version"},
         [](CliOptions &o, const auto &) { o.version = true; }},
    };
    return rules;
}

const OptionRule &findShortOption(char letter)
{
    const auto &rules = optionRules();
    const auto found =
        std::find_if(rules.begin(), rules.end(), [&](const OptionRule &r) { return r.syntax.shortName == letter; });
    if (found == rules.end())
        throw UsageError(unknownOptionText(std::string("-") + letter));
    return *found;
}

// The option a rule parses, whichever of its spellings it is.
std::string_view optionIdentity(const OptionRule &rule)
{
    // "color" for both --color and --colour.
    return rule.synonymOf ? rule.synonymOf : rule.syntax.longName;
}

std::string ambiguousOptionMessage(const std::string &given, const std::vector<const OptionRule *> &candidates)
{
    std::string names;
    for (const OptionRule *candidate : candidates)
        names += (names.empty() ? "--" : ", --") + std::string(candidate->syntax.longName);
    return ambiguousOptionText(given, names);
}

// "--rec" is --recursive, as getopt_long reads a prefix of one option only;
// a prefix of several is refused with their names. A full name wins over
// the longer names it begins (--output over --output-dir).
const OptionRule &findLongOption(const std::string &given)
{
    // The caller passes an argument that starts with "--", already cut at its "=", so dropping two
    // characters is always possible.
    const std::string_view name = std::string_view(given).substr(2);
    std::vector<const OptionRule *> candidates;
    for (const OptionRule &rule : optionRules()) {
        const std::string_view longName = rule.syntax.longName;
        // Returns at once even when earlier rules were collected as candidates, so the place of a
        // full name in the table does not matter.
        if (longName == name)
            return rule;
        // An empty name, as in "--=x", would be a prefix of every option; skipping it makes it an
        // unknown option instead.
        if (name.empty() || !longName.starts_with(name))
            continue;
        // Spellings of one option count once: "--colo" begins both --color and --colour but leaves
        // one candidate and is accepted, while "--out" leaves --output and --output-dir and is
        // refused.
        if (std::none_of(candidates.begin(), candidates.end(),
                         [&](const OptionRule *c) { return optionIdentity(*c) == optionIdentity(rule); }))
            candidates.push_back(&rule);
    }
    if (candidates.empty())
        throw UsageError(unknownOptionText(given));
    if (candidates.size() > 1)
        throw UsageError(ambiguousOptionMessage(given, candidates));
    return *candidates.front();
}

// A lone "-" is not an option but a file argument, the standard stream.
bool isOption(const std::string &argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

// Reads the options and collects the other arguments as files.
class ArgumentReader
{
public:
    // Keeps a reference, not a copy: the arguments must outlive the reader.
    explicit ArgumentReader(const std::vector<std::string> &arguments)
        : m_arguments(arguments)
    {
    }

    // Options and files may be mixed in any order; after the first "--" that is not an option's
    // value, everything is a file, even "-r".
    std::vector<std::string> read(CliOptions &options)
    {
        std::vector<std::string> files;
        bool optionsEnded = false;
        for (m_next = 0; m_next < m_arguments.size();) {
            // m_next moves on before the argument is handled, so that nextArgument finds the one
            // after it and a value taken there is not read again as a file or an option.
            const std::string &argument = m_arguments[m_next++];
            if (optionsEnded || !isOption(argument))
                files.push_back(argument);
            else if (argument == "--")
                optionsEnded = true;
            else if (argument.starts_with("--"))
                readLong(argument, options);
            else
                readShortBundle(argument, options);
        }
        return files;
    }

private:
    void readLong(const std::string &argument, CliOptions &options)
    {
        // Only the first "=" separates: "--filter=a=b" has the value "a=b".
        const size_t equals = argument.find('=');
        const OptionRule &option = findLongOption(argument.substr(0, equals));
        // The full name from the table, so that a message about "--outp" speaks of the option it
        // was taken for.
        const std::string name = "--" + std::string(option.syntax.longName);
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            if (option.syntax.value == ValueUse::None)
                throw UsageError(valueNotTakenText(name));
            // May be empty: "--output=" gets this far with an empty file name, which placeFiles
            // refuses.
            value = argument.substr(equals + 1);
        } else if (option.syntax.value == ValueUse::Required) {
            // Only a Required option reaches for the next argument. In "--stats json" the option
            // has no value and json is a file.
            value = nextArgument(name, option);
        }
        option.apply(options, value);
    }

    // "-rqj4": flags one after the other; an option taking a value takes the
    // rest of the bundle, or the next argument.
    void readShortBundle(const std::string &argument, CliOptions &options)
    {
        for (size_t at = 1; at < argument.size(); ++at) {
            const OptionRule &option = findShortOption(argument[at]);
            if (option.syntax.value != ValueUse::Required) {
                option.apply(options, std::nullopt);
                continue;
            }
            // Traced on "-rqj4": r and q are applied as flags, then j takes "4". With "-rqj"
            // nothing is left, so the next argument is the value. An "=" is not skipped here:
            // "-j=4" gives "=4", which jobCount refuses.
            option.apply(options, at + 1 < argument.size() ? argument.substr(at + 1)
                                                           : nextArgument(std::string("-") + argument[at], option));
            // The rest of the bundle was the value; going on would read its characters as options.
            return;
        }
    }

    // Takes the next argument whatever it looks like, so that "--output -" works; a value
    // beginning with "-" is not mistaken for an option. The name in given serves only the message.
    std::string nextArgument(const std::string &given, const OptionRule &option)
    {
        if (m_next == m_arguments.size())
            throw UsageError(valueMissingText(given, option.syntax.valueWords));
        return m_arguments[m_next++];
    }

    const std::vector<std::string> &m_arguments;
    // Index of the first argument not yet consumed, shared by read and nextArgument.
    size_t m_next = 0;
};

// An option --preview leaves no room for: its names, and why.
struct PreviewClash
{
    // A plain function pointer: the tests in the table capture nothing.
    bool (*given)(const CliOptions &);
    const char *option;
    // A second option that sets the same fields, or "" when there is none.
    const char *otherOption;
    PreviewClashReason reason;
};

void checkPreviewCombinations(const CliOptions &options)
{
    using enum PreviewClashReason;
    // The first row that applies gives the message, so the order of the rows decides which clash
    // is named. The --backup row tests both fields: backupChosen catches --backup=none, and backup
    // catches a suffix given alone.
    static const PreviewClash kClashes[] = {
        {[](const CliOptions &o) { return o.output.has_value(); }, "--output", "", WritesNothing},
        {[](const CliOptions &o) { return !o.outputFolder.empty(); }, "--output-dir", "", WritesNothing},
        {[](const CliOptions &o) { return o.inPlace; }, "--in-place", "", WritesNothing},
        {[](const CliOptions &o) { return o.backupChosen || o.backup != platform::BackupControl::None; }, "--backup",
         "--suffix", WritesNothing},
        {[](const CliOptions &o) { return o.keepTimes; }, "--keep-times", "--preserve", WritesNothing},
        {[](const CliOptions &o) { return o.dropAfterCtrlZ; }, "--drop-after-ctrl-z", "", WritesNothing},
        {[](const CliOptions &o) { return o.dryRun; }, "--dry-run", "", None},
        {[](const CliOptions &o) { return o.jobs != 0; }, "--jobs", "", ReadsOneAtATime},
        {[](const CliOptions &o) { return o.quiet; }, "--quiet", "", None},
    };
    if (!options.preview) {
        if (options.color)
            throw UsageError(usageClashText(UsageClash::ColorWithoutPreview));
        return;
    }
    for (const PreviewClash &clash : kClashes) {
        if (clash.given(options))
            throw UsageError(previewClashText(clash.option, clash.otherOption, clash.reason));
    }
}

// Refuses options that contradict each other, whatever the files are. The first clash found is the
// one reported.
void checkCombinations(const CliOptions &options)
{
    checkPreviewCombinations(options);
    if (!options.keywordsFile.empty() && !options.iniFile.empty())
        throw UsageError(usageClashText(UsageClash::KeywordsWithIni));
    if (options.inPlace && !options.outputFolder.empty())
        throw UsageError(usageClashText(UsageClash::InPlaceWithOutputDir));
    if (options.output && hasBatchOption(options))
        throw UsageError(usageClashText(UsageClash::OutputWithBatch));
    // A suffix without --in-place ends here too, since it set backup to Simple; --backup=none
    // passes, as it asks for nothing.
    if (options.backup != platform::BackupControl::None && !options.inPlace)
        throw UsageError(usageClashText(UsageClash::BackupWithoutInPlace));
    if (options.filter && !options.recursive)
        throw UsageError(usageClashText(UsageClash::FilterWithoutRecursive));
    if (options.hidden && !options.recursive)
        throw UsageError(usageClashText(UsageClash::HiddenWithoutRecursive));
    if (options.quiet && options.stats != StatsFormat::None)
        throw UsageError(usageClashText(UsageClash::QuietWithStats));
    if (options.nullSeparated && options.filesFrom.empty())
        throw UsageError(usageClashText(UsageClash::NullWithoutFilesFrom));
    // False when no --output was given, since an empty optional equals no name.
    if (options.keepTimes && options.output == jobs::kStandardStream)
        throw UsageError(usageClashText(UsageClash::KeepTimesToStandardOutput));
}

// Checks the files against the options and stores them. The list must not be empty, as front() is
// read below; both callers see to that. The options change only after the last check has passed.
void placeFiles(std::vector<std::string> files, CliOptions &options)
{
    if (options.output && files.size() > 1)
        throw UsageError(outputWithSourcesText(files.size()));
    if (options.output && options.output->empty())
        throw UsageError(usageClashText(UsageClash::OutputWithoutFile));
    // A preview writes nothing: standard input is one more source to read,
    // once.
    if (options.preview) {
        // The stream can be read through only once, so a second "-" would have nothing left to
        // show.
        if (std::count(files.begin(), files.end(), jobs::kStandardStream) > 1)
            throw UsageError(usageClashText(UsageClash::StandardInputTwice));
        options.sources = std::move(files);
        return;
    }
    // "- FILE" was standard input into FILE once: say how to write that now.
    if (files.size() == 2 && files.front() == jobs::kStandardStream && options.filesFrom.empty() && !options.output &&
        !hasBatchOption(options))
        throw UsageError(standardInputIntoFileText(files.back()));
    if (files.size() > 1 && std::find(files.begin(), files.end(), jobs::kStandardStream) != files.end())
        throw UsageError(usageClashText(UsageClash::StandardInputWithOthers));
    // Looking at the front is enough from here on: "-" among several files was refused above, so
    // if it is present it is the only one.
    if (hasBatchOption(options) && files.front() == jobs::kStandardStream)
        throw UsageError(usageClashText(UsageClash::StandardInputInBatch));
    if (options.keepTimes && files.front() == jobs::kStandardStream)
        throw UsageError(usageClashText(UsageClash::KeepTimesFromStandardInput));
    options.sources = std::move(files);
}

// Splits at the separator and drops empty names, so blank lines and a final separator add nothing:
// "a\n\nb\n" gives a and b.
std::vector<std::string> namesIn(std::string_view list, char separator)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(separator, start), list.size());
        if (end > start)
            names.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

} // namespace

// Copies of the syntaxes without their functions, the synonym --colour included.
std::vector<OptionSyntax> optionSyntaxes()
{
    std::vector<OptionSyntax> syntaxes;
    for (const OptionRule &rule : optionRules())
        syntaxes.push_back(rule.syntax);
    return syntaxes;
}

// True when an option is set that can deal with many sources, each with its own result. An empty
// outputFolder counts as not given.
bool hasBatchOption(const CliOptions &options)
{
    return options.recursive || options.inPlace || !options.outputFolder.empty();
}

CliOptions parseArguments(const std::vector<std::string> &arguments)
{
    CliOptions options;
    std::vector<std::string> files = ArgumentReader(arguments).read(options);
    // Before the checks, so that --help still answers beside options that clash. An unknown option
    // or a refused value has already thrown while reading.
    if (options.help || options.version)
        return options;
    checkCombinations(options);
    if (options.filesFrom.empty()) {
        if (files.empty())
            throw UsageError(usageClashText(UsageClash::NoSource));
        placeFiles(std::move(files), options);
    } else if (options.filesFrom == jobs::kStandardStream &&
               std::find(files.begin(), files.end(), jobs::kStandardStream) != files.end()) {
        throw UsageError(usageClashText(UsageClash::StandardInputListAndSource));
    } else {
        // Stored unchecked, and possibly empty: the rules about the number of files can only be
        // applied to the full set, in addListedSources.
        options.sources = std::move(files);
    }
    return options;
}

// Call it after parseArguments, with the content of the --files-from file. The sources of the
// command line come first, then those of the list in its order.
void addListedSources(CliOptions &options, std::string_view list)
{
    // Works on a copy, so a UsageError leaves options.sources as it was.
    std::vector<std::string> files = options.sources;
    for (std::string &name : namesIn(list, options.nullSeparated ? '\0' : '\n')) {
        if (name == jobs::kStandardStream)
            throw UsageError(usageClashText(UsageClash::StandardInputInList));
        files.push_back(std::move(name));
    }
    // With no file from either place, options.sources stays empty and no error is raised here;
    // placeFiles could not take an empty list.
    if (!files.empty())
        placeFiles(std::move(files), options);
}

} // namespace kova::cli
