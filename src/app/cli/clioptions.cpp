#include "app/cli/clioptions.h"

#include "app/programentry.h"
#include "jobs/listingnames.h"
#include "jobs/plan.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace kova::cli {

namespace {

struct OptionRule
{
    OptionSyntax syntax;
    std::function<void(CliOptions &, const std::optional<std::string> &)> apply;
    // The long name of the option this one is another spelling of.
    const char *synonymOf = nullptr;
};

unsigned jobCount(const std::string &text)
{
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count == 0 || count > kMostJobs)
        throw UsageError("l'option --jobs attend un nombre de 1 à " + std::to_string(kMostJobs) + ", pas « " + text +
                         " »");
    return count;
}

StatsFormat statsFormat(const std::optional<std::string> &value)
{
    if (!value)
        return StatsFormat::Text;
    if (*value == "json")
        return StatsFormat::Json;
    throw UsageError("l'option --stats prend json ou rien, pas « " + *value + " »");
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
    throw UsageError("l'option --color prend auto, always ou never, pas « " + *value + " »");
}

// GNU cp's words for its version control, each with its synonym.
platform::BackupControl backupControl(const std::optional<std::string> &value)
{
    using platform::BackupControl;
    if (!value)
        return BackupControl::Simple;
    static const std::pair<const char *, BackupControl> kWords[] = {
        {"none", BackupControl::None},         {"off", BackupControl::None},
        {"simple", BackupControl::Simple},     {"never", BackupControl::Simple},
        {"numbered", BackupControl::Numbered}, {"t", BackupControl::Numbered},
        {"existing", BackupControl::Existing}, {"nil", BackupControl::Existing}};
    for (const auto &[word, control] : kWords) {
        if (*value == word)
            return control;
    }
    throw UsageError("--backup=" + *value +
                     " : le contrôle des sauvegardes est none, simple, numbered ou existing ; un suffixe se "
                     "donne par --suffix=" +
                     *value);
}

// -S implies a backup, as in GNU cp; --backup=none still turns it off.
void setBackupSuffix(CliOptions &options, const std::string &suffix)
{
    if (suffix.empty() || suffix.find('/') != std::string::npos)
        throw UsageError("--suffix attend un suffixe sans « / », pas « " + suffix + " »");
    options.backupSuffix = suffix;
    if (!options.backupChosen)
        options.backup = platform::BackupControl::Simple;
}

// GNU cp's attribute list; of its attributes, results keep only their times.
void checkPreserved(const std::string &attributes)
{
    std::size_t start = 0;
    for (std::size_t end; start <= attributes.size(); start = end + 1) {
        end = std::min(attributes.find(',', start), attributes.size());
        if (attributes.compare(start, end - start, "timestamps") != 0)
            throw UsageError("--preserve ne garde que timestamps, pas « " + attributes.substr(start, end - start) +
                             " »");
    }
}

// The option under another long name, as grep also reads --colour.
OptionRule synonym(const char *longName, const OptionRule &rule)
{
    OptionRule other = rule;
    other.syntax.longName = longName;
    other.syntax.shortName = '\0';
    other.synonymOf = rule.syntax.longName;
    return other;
}

OptionRule colorRule()
{
    return {{"color", '\0', ValueUse::AfterEqualsOnly, ValueKind::Words, "", "auto always never",
             "avec --preview, colore la partie coupée et le mot-clé"},
            [](CliOptions &o, const auto &v) { o.color = colorChoice(v); }};
}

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
        throw UsageError(app::unknownOptionMessage(std::string("-") + letter));
    return *found;
}

// The option a rule parses, whichever of its spellings it is.
std::string_view optionIdentity(const OptionRule &rule)
{
    return rule.synonymOf ? rule.synonymOf : rule.syntax.longName;
}

std::string ambiguousOptionMessage(const std::string &given, const std::vector<const OptionRule *> &candidates)
{
    std::string names;
    for (const OptionRule *candidate : candidates)
        names += (names.empty() ? "--" : ", --") + std::string(candidate->syntax.longName);
    return "option ambiguë « " + given + " » : " + names;
}

// "--rec" is --recursive, as getopt_long reads a prefix of one option only;
// a prefix of several is refused with their names. A full name wins over
// the longer names it begins (--output over --output-dir).
const OptionRule &findLongOption(const std::string &given)
{
    const std::string_view name = std::string_view(given).substr(2);
    std::vector<const OptionRule *> candidates;
    for (const OptionRule &rule : optionRules()) {
        const std::string_view longName = rule.syntax.longName;
        if (longName == name)
            return rule;
        if (name.empty() || !longName.starts_with(name))
            continue;
        if (std::none_of(candidates.begin(), candidates.end(),
                         [&](const OptionRule *c) { return optionIdentity(*c) == optionIdentity(rule); }))
            candidates.push_back(&rule);
    }
    if (candidates.empty())
        throw UsageError(app::unknownOptionMessage(given));
    if (candidates.size() > 1)
        throw UsageError(ambiguousOptionMessage(given, candidates));
    return *candidates.front();
}

bool isOption(const std::string &argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

// Reads the options and collects the other arguments as files.
class ArgumentReader
{
public:
    explicit ArgumentReader(const std::vector<std::string> &arguments)
        : m_arguments(arguments)
    {
    }

    std::vector<std::string> read(CliOptions &options)
    {
        std::vector<std::string> files;
        bool optionsEnded = false;
        for (m_next = 0; m_next < m_arguments.size();) {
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
        const size_t equals = argument.find('=');
        const OptionRule &option = findLongOption(argument.substr(0, equals));
        const std::string name = "--" + std::string(option.syntax.longName);
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            if (option.syntax.value == ValueUse::None)
                throw UsageError("l'option " + name + " ne prend pas de valeur");
            value = argument.substr(equals + 1);
        } else if (option.syntax.value == ValueUse::Required) {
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
            option.apply(options, at + 1 < argument.size() ? argument.substr(at + 1)
                                                           : nextArgument(std::string("-") + argument[at], option));
            return;
        }
    }

    std::string nextArgument(const std::string &given, const OptionRule &option)
    {
        if (m_next == m_arguments.size())
            throw UsageError("l'option " + given + " attend " + option.syntax.valueWords);
        return m_arguments[m_next++];
    }

    const std::vector<std::string> &m_arguments;
    size_t m_next = 0;
};

// An option --preview leaves no room for: its names with their verb, and why.
struct PreviewClash
{
    bool (*given)(const CliOptions &);
    const char *clash;
    const char *reason;
};

void checkPreviewCombinations(const CliOptions &options)
{
    static const char *const kWritesNothing = ", qui n'écrit aucun fichier";
    static const PreviewClash kClashes[] = {
        {[](const CliOptions &o) { return o.output.has_value(); }, "--output ne va pas", kWritesNothing},
        {[](const CliOptions &o) { return !o.outputFolder.empty(); }, "--output-dir ne va pas", kWritesNothing},
        {[](const CliOptions &o) { return o.inPlace; }, "--in-place ne va pas", kWritesNothing},
        {[](const CliOptions &o) { return o.backupChosen || o.backup != platform::BackupControl::None; },
         "--backup et --suffix ne vont pas", kWritesNothing},
        {[](const CliOptions &o) { return o.keepTimes; }, "--keep-times et --preserve ne vont pas", kWritesNothing},
        {[](const CliOptions &o) { return o.dropAfterCtrlZ; }, "--drop-after-ctrl-z ne va pas", kWritesNothing},
        {[](const CliOptions &o) { return o.dryRun; }, "--dry-run ne va pas", ""},
        {[](const CliOptions &o) { return o.jobs != 0; }, "--jobs ne va pas",
         ", qui lit les fichiers l'un après l'autre"},
        {[](const CliOptions &o) { return o.quiet; }, "--quiet ne va pas", ""},
    };
    if (!options.preview) {
        if (options.color)
            throw UsageError("--color ne va qu'avec --preview");
        return;
    }
    for (const PreviewClash &clash : kClashes) {
        if (clash.given(options))
            throw UsageError(std::string(clash.clash) + " avec --preview" + clash.reason);
    }
}

void checkCombinations(const CliOptions &options)
{
    checkPreviewCombinations(options);
    if (!options.keywordsFile.empty() && !options.iniFile.empty())
        throw UsageError("--keywords et --ini ne vont pas ensemble");
    if (options.inPlace && !options.outputFolder.empty())
        throw UsageError("--in-place et --output-dir ne vont pas ensemble");
    if (options.output && hasBatchOption(options))
        throw UsageError("--output ne va pas avec -r, -o ou --in-place");
    if (options.backup != platform::BackupControl::None && !options.inPlace)
        throw UsageError("--backup et --suffix ne vont qu'avec --in-place");
    if (options.filter && !options.recursive)
        throw UsageError("--filter ne va qu'avec --recursive");
    if (options.hidden && !options.recursive)
        throw UsageError("--hidden ne va qu'avec --recursive");
    if (options.quiet && options.stats != StatsFormat::None)
        throw UsageError("--quiet et --stats ne vont pas ensemble");
    if (options.nullSeparated && options.filesFrom.empty())
        throw UsageError("--null ne va qu'avec --files-from");
    if (options.keepTimes && options.output == jobs::kStandardStream)
        throw UsageError("--keep-times ne va pas avec la sortie standard, qui n'a pas de dates");
}

void placeFiles(std::vector<std::string> files, CliOptions &options)
{
    if (options.output && files.size() > 1)
        throw UsageError("--output nomme la destination d'une seule source, pas de " + std::to_string(files.size()));
    if (options.output && options.output->empty())
        throw UsageError("--output attend un fichier");
    // A preview writes nothing: standard input is one more source to read,
    // once.
    if (options.preview) {
        if (std::count(files.begin(), files.end(), jobs::kStandardStream) > 1)
            throw UsageError("« - » ne se lit qu'une fois");
        options.sources = std::move(files);
        return;
    }
    // "- FILE" was standard input into FILE once: say how to write that now.
    if (files.size() == 2 && files.front() == jobs::kStandardStream && options.filesFrom.empty() && !options.output &&
        !hasBatchOption(options))
        throw UsageError("« - » ne va qu'avec une source seule : pour écrire l'entrée standard dans « " + files.back() +
                         " », utilisez --output=" + files.back());
    if (files.size() > 1 && std::find(files.begin(), files.end(), jobs::kStandardStream) != files.end())
        throw UsageError("« - » ne va qu'avec une source seule");
    if (hasBatchOption(options) && files.front() == jobs::kStandardStream)
        throw UsageError("« - » ne va pas avec -r, -o ou --in-place");
    if (options.keepTimes && files.front() == jobs::kStandardStream)
        throw UsageError("--keep-times ne va pas avec l'entrée standard, qui n'a pas de dates");
    options.sources = std::move(files);
}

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

std::vector<OptionSyntax> optionSyntaxes()
{
    std::vector<OptionSyntax> syntaxes;
    for (const OptionRule &rule : optionRules())
        syntaxes.push_back(rule.syntax);
    return syntaxes;
}

bool hasBatchOption(const CliOptions &options)
{
    return options.recursive || options.inPlace || !options.outputFolder.empty();
}

CliOptions parseArguments(const std::vector<std::string> &arguments)
{
    CliOptions options;
    std::vector<std::string> files = ArgumentReader(arguments).read(options);
    if (options.help || options.version)
        return options;
    checkCombinations(options);
    if (options.filesFrom.empty()) {
        if (files.empty())
            throw UsageError("précisez un fichier source");
        placeFiles(std::move(files), options);
    } else if (options.filesFrom == jobs::kStandardStream &&
               std::find(files.begin(), files.end(), jobs::kStandardStream) != files.end()) {
        throw UsageError("l'entrée standard ne peut être à la fois la liste de --files-from et une source");
    } else {
        options.sources = std::move(files);
    }
    return options;
}

void addListedSources(CliOptions &options, std::string_view list)
{
    std::vector<std::string> files = options.sources;
    for (std::string &name : namesIn(list, options.nullSeparated ? '\0' : '\n')) {
        if (name == jobs::kStandardStream)
            throw UsageError("« - » dans la liste de --files-from : un fichier de ce nom s'écrit ./-");
        files.push_back(std::move(name));
    }
    if (!files.empty())
        placeFiles(std::move(files), options);
}

std::string usageText()
{
    return "Usage : kovafilter-cli [OPTIONS] SOURCE...\n"
           "  ou :  kovafilter-cli [OPTIONS] --output=DESTINATION SOURCE\n"
           "  ou :  kovafilter-cli [OPTIONS] --files-from=LISTE [SOURCE...]\n"
           "  ou :  kovafilter-cli --preview [OPTIONS] SOURCE...\n"
           "\n"
           "Copie chaque SOURCE ligne par ligne ; une ligne qui contient un mot-clé\n"
           "commence à ce mot-clé, ce qui le précède est coupé. Chaque ligne écrite\n"
           "finit par CR LF.\n"
           "\n"
           "Chaque fichier nommé est une source. Son résultat va dans le dossier de la\n"
           "source, sous le nom de la source dont chaque « . » devient « _ », suivi de\n"
           "« " +
        std::string(kDefaultExtension) +
        " » (ou de l'extension et de la règle de nom du fichier de réglages,\n"
        "voir --ini). « - » seul lit l'entrée standard et écrit sur la sortie\n"
        "standard. La source n'est jamais modifiée, sauf avec --in-place.\n"
        "\n"
        "Plusieurs sources sont filtrées chacune comme si elle était seule. Deux\n"
        "sources qui écriraient la même destination, ou une destination qui est\n"
        "aussi une source, arrêtent tout avant la moindre écriture. Un fichier en\n"
        "échec est signalé sur la sortie d'erreur avec son chemin et la raison ;\n"
        "les autres continuent. Un texte UTF-16 ou UTF-32 est refusé, ainsi qu'un\n"
        "fichier dont une ligne dépasse 512 Mio.\n"
        "\n"
        "Options :\n"
        "      --output=FICHIER      écrit le résultat de l'unique SOURCE dans\n"
        "                            FICHIER (« - » : la sortie standard) ; un\n"
        "                            FICHIER égal à la source la remplace\n"
        "      --files-from=LISTE    prend aussi pour sources les noms du fichier\n"
        "                            LISTE, un par ligne (« - » : l'entrée\n"
        "                            standard) ; les lignes vides sont ignorées\n"
        "  -0, --null                avec --files-from, chaque nom finit par un\n"
        "                            octet nul au lieu d'une fin de ligne (find\n"
        "                            -print0), si bien qu'un nom peut en contenir\n"
        "  -r, --recursive           filtre les fichiers des dossiers SOURCE et de\n"
        "                            leurs sous-dossiers que le filtre de recherche\n"
        "                            retient ; les fichiers et dossiers cachés\n"
        "                            (nom commençant par « . ») sont laissés de\n"
        "                            côté, ainsi que les fichiers binaires\n"
        "      --hidden              avec -r, prend aussi les fichiers et dossiers\n"
        "                            cachés\n"
        "      --filter=MOTIFS       le filtre de recherche de -r, motifs séparés\n"
        "                            par « ; » (par défaut celui des réglages,\n"
        "                            " +
        std::string(kSourceFilePattern) +
        ")\n"
        "  -o, --output-dir=DOSSIER  écrit les résultats dans DOSSIER, en y gardant\n"
        "                            les sous-dossiers parcourus par -r\n"
        "  -i, --in-place            remplace chaque source par son texte filtré ;\n"
        "                            le remplacement se fait par renommage, si bien\n"
        "                            que les autres liens physiques du fichier\n"
        "                            gardent l'ancien texte\n"
        "      --backup[=CONTRÔLE]   avec --in-place, garde d'abord l'original ;\n"
        "                            CONTRÔLE : simple (par défaut) NOM.bak, jamais\n"
        "                            par-dessus une sauvegarde existante (le\n"
        "                            fichier est alors refusé) ; numbered NOM.~N~\n"
        "                            à chaque passage ; existing numbered s'il y en\n"
        "                            a déjà, sinon simple ; none aucune\n"
        "  -S, --suffix=SUFFIXE      le suffixe des sauvegardes simples (par\n"
        "                            défaut .bak) ; implique --backup\n"
        "      --drop-after-ctrl-z   remplace aussi une source dont le texte finit\n"
        "                            au Ctrl-Z avant d'autres octets que du\n"
        "                            remplissage (octets nuls, CR, LF, Ctrl-Z,\n"
        "                            espaces), qui sont alors perdus ; sans elle,\n"
        "                            une telle source est refusée et reste telle\n"
        "                            quelle\n"
        "      --keep-times          chaque résultat garde les dates de modification\n"
        "                            et d'accès de sa source, pour les outils de\n"
        "                            construction qui comparent les dates\n"
        "      --preserve=timestamps\n"
        "                            la même chose, comme l'écrit cp\n"
        "  -n, --dry-run             fait les vérifications du traitement (chaque\n"
        "                            source est lue) et donne son verdict et son\n"
        "                            code de sortie, sans rien écrire ; avec\n"
        "                            --stats=json, le plan en JSON\n"
        "  -j, --jobs=N              filtre N fichiers à la fois (par défaut, autant\n"
        "                            que de processeurs)\n"
        "      --keywords=FICHIER    les mots-clés de FICHIER, un par ligne\n"
        "      --ini=FICHIER         les réglages de FICHIER, lus comme la fenêtre\n"
        "                            les lit et jamais modifiés : mots-clés de la\n"
        "                            section KEYWORD, extension (New file ext), nom\n"
        "                            gardé (Dest name modified) et filtre de\n"
        "                            recherche (Filter)\n"
        "      --stats[=json]        affiche le résumé de chaque fichier et le\n"
        "                            total, en clair ou en JSON (schéma et codes :\n"
        "                            voir le manuel)\n"
        "      --preview             n'écrit aucun fichier : affiche les lignes\n"
        "                            que le filtre couperait, comme grep, sous la\n"
        "                            forme [SOURCE:]LIGNE:COLONNE:texte (SOURCE\n"
        "                            quand il y a plusieurs sources ou avec -r,\n"
        "                            COLONNE l'octet de la ligne, CR ôtés, où\n"
        "                            commence le texte gardé), puis le résumé, où\n"
        "                            chaque mot-clé a son compte ou « jamais\n"
        "                            retenu » ; avec --stats, le résumé seul.\n"
        "                            Ne va pas avec --output, -o, -i, --backup,\n"
        "                            -S, --drop-after-ctrl-z, --keep-times,\n"
        "                            --preserve, -n, -j, -q\n"
        "      --color[=QUAND]       avec --preview, grise et barre la partie\n"
        "                            coupée et met le mot-clé en rouge gras ;\n"
        "                            QUAND : auto (par défaut, ou --color seul) si\n"
        "                            la sortie est un terminal et NO_COLOR vide ou\n"
        "                            absente, always toujours, never jamais\n"
        "      --colour[=QUAND]      la même chose, comme l'écrit grep\n"
        "  -q, --quiet               n'affiche que les erreurs\n"
        "  -h, --help                affiche cette aide\n"
        "  -V, --version             affiche la version\n"
        "\n"
        "Une option longue s'abrège tant que le début donné n'appartient qu'à\n"
        "elle : --rec pour --recursive, --keyw=FICHIER pour --keywords=FICHIER.\n"
        "\n"
        "Sans --keywords ni --ini, les 26 mots-clés par défaut (\\TITRE;, \\ROUT:, ...).\n"
        "Le résumé va sur la sortie standard, ou sur la sortie d'erreur quand le\n"
        "texte filtré y va. Une ligne de progression s'affiche sur la sortie\n"
        "d'erreur quand c'est un terminal et que le travail dure. Un texte qui finit\n"
        "au Ctrl-Z avec des octets après lui donne un avertissement ; remplacer sa\n"
        "source (--in-place, ou --output égal à la source) est refusé quand ces\n"
        "octets ne sont pas que du remplissage, sauf avec --drop-after-ctrl-z.\n"
        "\n"
        "Code de sortie :\n"
        "  0      tout est fait (avertissements compris)\n"
        "  1      un fichier en échec ou refusé, ou un dossier que -r n'a pas pu\n"
        "         lire (les autres fichiers sont faits), ou une LISTE de\n"
        "         --files-from illisible (rien n'est fait)\n"
        "  2      mauvais usage (rien n'est fait)\n"
        "  128+N  arrêt par le signal N\n";
}

} // namespace kova::cli
