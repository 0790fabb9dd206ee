#pragma once
// The command line's French words for a usage it refuses before anything
// is read or written: an option's value, an option it does not know, and
// options or operands that do not go together.

#include <cstddef>
#include <string>
#include <string_view>

namespace kova {

// Options, or an option and operands, that do not go together.
enum class UsageClash {
    ColorWithoutPreview,     // "--color ne va qu'avec --preview"
    KeywordsWithIni,         // "--keywords et --ini ne vont pas ensemble"
    InPlaceWithOutputDir,    // "--in-place et --output-dir ne vont pas ensemble"
    OutputWithBatch,         // "--output ne va pas avec -r, -o ou --in-place"
    BackupWithoutInPlace,    // "--backup et --suffix ne vont qu'avec --in-place"
    FilterWithoutRecursive,  // "--filter ne va qu'avec --recursive"
    HiddenWithoutRecursive,  // "--hidden ne va qu'avec --recursive"
    QuietWithStats,          // "--quiet et --stats ne vont pas ensemble"
    NullWithoutFilesFrom,    // "--null ne va qu'avec --files-from"
    KeepTimesToStandardOutput,
    KeepTimesFromStandardInput,
    OutputWithoutFile,       // "--output attend un fichier"
    StandardInputTwice,      // "« - » ne se lit qu'une fois"
    StandardInputWithOthers, // "« - » ne va qu'avec une source seule"
    StandardInputInBatch,    // "« - » ne va pas avec -r, -o ou --in-place"
    NoSource,                // "précisez un fichier source"
    StandardInputListAndSource,
    StandardInputInList,
};

std::string usageClashText(UsageClash clash);

// Why --preview leaves no room for an option, when it is not plain.
enum class PreviewClashReason { None, WritesNothing, ReadsOneAtATime };

// An option --preview leaves no room for, or two spellings of one choice
// (otherOption: "--suffix" beside "--backup"; empty for one):
// "--backup et --suffix ne vont pas avec --preview, qui n'écrit aucun fichier".
std::string previewClashText(std::string_view option, std::string_view otherOption, PreviewClashReason reason);

// --output given with several sources.
std::string outputWithSourcesText(std::size_t sources);

// "- FILE", once standard input into FILE.
std::string standardInputIntoFileText(const std::string &file);

// A value an option does not take.
std::string jobCountRefusedText(unsigned most, const std::string &given);
std::string statsFormatRefusedText(const std::string &given);
std::string colorChoiceRefusedText(const std::string &given);
std::string backupControlRefusedText(const std::string &given);
std::string backupSuffixRefusedText(const std::string &given);
std::string preservedAttributeRefusedText(const std::string &given);
// An option that takes no value, given one: "l'option --quiet ne prend pas de valeur".
std::string valueNotTakenText(const std::string &option);
// An option without the value it needs; valueWords: "un fichier", "un nombre"…
std::string valueMissingText(const std::string &option, const std::string &valueWords);
// A prefix of several long options; names: theirs, "--output, --output-dir".
std::string ambiguousOptionText(const std::string &given, const std::string &names);

} // namespace kova
