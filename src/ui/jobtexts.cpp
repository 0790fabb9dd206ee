/*
 * Words a job's progress and issues for the window, falling back on issueText() where a problem
 * has no wording of its own here.
 */
#include "ui/jobtexts.h"

#include "reports/issuetext.h"

namespace kova::ui {

using jobs::Problem;

std::string progressText(int percent)
{
    return "Traitement en cours : " + std::to_string(percent) + " %";
}

std::string statusTextOf(const jobs::Issue &issue)
{
    // A folder given as source reads the same as a missing file.
    switch (issue.problem) {
    case Problem::MissingSource:
    case Problem::SourceIsFolder:
        return kMissingSourceText;
    case Problem::UnreadableSource:
        return "Fichier source illisible : " + issue.reason;
    case Problem::DestinationIsSource:
        return "La destination est la source";
    default:
        return issueText(issue);
    }
}

std::string failureText(const jobs::Issue &issue)
{
    // Only this text adds the way round; statusTextOf() gives the same problem as issueText()
    // words it.
    if (issue.problem == Problem::CtrlZInPlace)
        return issueText(issue) + " ; pour couper le texte au Ctrl-Z, écrivez le résultat dans un autre fichier";
    return issueText(issue);
}

} // namespace kova::ui
