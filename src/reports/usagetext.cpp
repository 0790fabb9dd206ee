/*
 * Turns a refused usage into one French sentence, returned without a final full stop or line
 * break. Fixed clashes are picked by a switch on the enumerator; the other messages are put
 * together around the option names, values or counts the caller passes. Nothing here judges
 * whether a usage is wrong: the caller has already done so. The functions share no state and can
 * be called in any order.
 */
#include "reports/usagetext.h"

namespace kova {

namespace {

// "…, pas « given »": what was given instead of what is taken.
std::string notGiven(const std::string &given)
{
    // Opens with a comma so that it can be appended straight to a sentence. given goes in
    // unchanged: an empty value shows as quotation marks with only blanks between them.
    return ", pas « " + given + " »";
}

std::string previewClashReasonText(PreviewClashReason reason)
{
    switch (reason) {
    case PreviewClashReason::None:
        // The sentence of previewClashText then ends at "--preview".
        return {};
    case PreviewClashReason::WritesNothing:
        return ", qui n'écrit aucun fichier";
    case PreviewClashReason::ReadsOneAtATime:
        return ", qui lit les fichiers l'un après l'autre";
    }
    return {};
}

} // namespace

std::string usageClashText(UsageClash clash)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // one added to UsageClash without its sentence here.
    switch (clash) {
    case UsageClash::ColorWithoutPreview:
        return "--color ne va qu'avec --preview";
    case UsageClash::KeywordsWithIni:
        return "--keywords et --ini ne vont pas ensemble";
    case UsageClash::InPlaceWithOutputDir:
        return "--in-place et --output-dir ne vont pas ensemble";
    case UsageClash::OutputWithBatch:
        return "--output ne va pas avec -r, -o ou --in-place";
    case UsageClash::BackupWithoutInPlace:
        return "--backup et --suffix ne vont qu'avec --in-place";
    case UsageClash::FilterWithoutRecursive:
        return "--filter ne va qu'avec --recursive";
    case UsageClash::HiddenWithoutRecursive:
        return "--hidden ne va qu'avec --recursive";
    case UsageClash::QuietWithStats:
        return "--quiet et --stats ne vont pas ensemble";
    case UsageClash::NullWithoutFilesFrom:
        return "--null ne va qu'avec --files-from";
    case UsageClash::KeepTimesToStandardOutput:
        return "--keep-times ne va pas avec la sortie standard, qui n'a pas de dates";
    case UsageClash::KeepTimesFromStandardInput:
        return "--keep-times ne va pas avec l'entrée standard, qui n'a pas de dates";
    case UsageClash::OutputWithoutFile:
        return "--output attend un fichier";
    case UsageClash::StandardInputTwice:
        return "« - » ne se lit qu'une fois";
    case UsageClash::StandardInputWithOthers:
        return "« - » ne va qu'avec une source seule";
    case UsageClash::StandardInputInBatch:
        return "« - » ne va pas avec -r, -o ou --in-place";
    case UsageClash::NoSource:
        return "précisez un fichier source";
    case UsageClash::StandardInputListAndSource:
        return "l'entrée standard ne peut être à la fois la liste de --files-from et une source";
    // "./-" names the same file in the current directory, but is no longer the bare "-" that
    // stands for standard input.
    case UsageClash::StandardInputInList:
        return "« - » dans la liste de --files-from : un fichier de ce nom s'écrit ./-";
    }
    // Reached only with a value outside the enumerators, since each of them returns above.
    return {};
}

std::string previewClashText(std::string_view option, std::string_view otherOption, PreviewClashReason reason)
{
    // otherOption sets the verb's number: "--backup" with an empty one gives "--backup ne va pas",
    // with "--suffix" it gives "--backup et --suffix ne vont pas". The views are copied into
    // strings because the pieces are joined with the string operator +.
    const std::string options = otherOption.empty() ? std::string(option) + " ne va pas"
                                                    : std::string(option) + " et " + std::string(otherOption) +
            " ne vont pas";
    return options + " avec --preview" + previewClashReasonText(reason);
}

std::string outputWithSourcesText(std::size_t sources)
{
    return "--output nomme la destination d'une seule source, pas de " + std::to_string(sources);
}

std::string standardInputIntoFileText(const std::string &file)
{
    // The name appears twice: first quoted as a name, then inside the option to type instead.
    return "« - » ne va qu'avec une source seule : pour écrire l'entrée standard dans « " + file +
        " », utilisez --output=" + file;
}

std::string jobCountRefusedText(unsigned most, const std::string &given)
{
    // The upper limit is the caller's and the message follows it; the lower one, 1, is fixed in
    // the words.
    return "l'option --jobs attend un nombre de 1 à " + std::to_string(most) + notGiven(given);
}

std::string statsFormatRefusedText(const std::string &given)
{
    return "l'option --stats prend json ou rien" + notGiven(given);
}

std::string colorChoiceRefusedText(const std::string &given)
{
    return "l'option --color prend auto, always ou never" + notGiven(given);
}

std::string backupControlRefusedText(const std::string &given)
{
    // The refused value comes back as a suffix, for a user who meant one: "--backup=.bak" is
    // answered with "--suffix=.bak" at the end.
    return "--backup=" + given +
        " : le contrôle des sauvegardes est none, simple, numbered ou existing ; un suffixe se donne par --suffix=" +
        given;
}

std::string backupSuffixRefusedText(const std::string &given)
{
    return "--suffix attend un suffixe sans « / »" + notGiven(given);
}

std::string preservedAttributeRefusedText(const std::string &given)
{
    return "--preserve ne garde que timestamps" + notGiven(given);
}

std::string valueNotTakenText(const std::string &option)
{
    return "l'option " + option + " ne prend pas de valeur";
}

std::string valueMissingText(const std::string &option, const std::string &valueWords)
{
    // valueWords must bring its own article, as it directly follows the verb.
    return "l'option " + option + " attend " + valueWords;
}

std::string ambiguousOptionText(const std::string &given, const std::string &names)
{
    return "option ambiguë « " + given + " » : " + names;
}

} // namespace kova
