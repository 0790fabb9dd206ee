/*
 * Builds the command line's own French sentences around the shared issue wording, quoted names and
 * grouped numbers. Each function only returns its text, without a line end, and leaves the writing
 * to its caller.
 */
#include "reports/commandlinetext.h"

#include "reports/issuetext.h"
#include "reports/summarytext.h"
#include "text/namequoting.h"

namespace kova {

std::string commandLineIssueText(const jobs::Issue &issue)
{
    if (issue.problem == jobs::Problem::CtrlZInPlace)
        return issueText(issue) + " ; --drop-after-ctrl-z accepte cette perte";
    return issueText(issue);
}

std::string planRefusalText(const jobs::Issue &refusal)
{
    std::string text = issueText(refusal) + " ; rien n'est écrit";
    if (refusal.problem == jobs::Problem::DestinationIsSource)
        text += " (pour remplacer la source, utilisez -i)";
    return text;
}

std::string outputIsFolderText(const std::string &output)
{
    return "--output nomme un fichier, et " + quotedName(output) + " est un dossier : pour y écrire, utilisez -o";
}

std::string secondSourceMissingText(const std::string &source, const std::string &missing)
{
    // The name is quoted for reading in the sentence, but shell-escaped in the option, so that the
    // option can be pasted into a shell.
    return quotedName(missing) + " n'existe pas ; chaque fichier nommé est une source, rien n'est écrit : " +
        "pour écrire le résultat de " + quotedName(source) + " dans " + quotedName(missing) +
        ", utilisez --output=" + shellEscapedIfNeeded(missing);
}

std::string plannedJobText(const jobs::Job &job)
{
    std::string text = job.source + " -> " + job.destination;
    // A backup name takes precedence; without one, any control but None is told as numbered.
    if (!job.backupName.empty())
        text += " (sauvegarde : " + job.backupName + ')';
    else if (job.backup != platform::BackupControl::None)
        text += " (sauvegarde numérotée)";
    return text;
}

std::string progressLineText(std::size_t filesDone, std::size_t fileCount, std::uint64_t bytesRead)
{
    // The shift counts whole units of 1048576 bytes, rounded down: 41943039 bytes show as 39.
    return groupedNumber(filesDone) + " / " + countText(fileCount, "fichier", "fichiers") + ", " +
        groupedNumber(bytesRead >> 20) + " Mo lus";
}

} // namespace kova
