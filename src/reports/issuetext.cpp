/*
 * Words issues and warnings as single French sentences, with file names passed through quoted().
 * issueText() picks the sentence by the issue's problem, and that problem also decides what the
 * other fields mean: reason may be a system's cause, an encoding's name or the whole message. The
 * remaining functions word the warnings of a job that was done, from the values handed to them.
 */
#include "reports/issuetext.h"

#include "reports/summarytext.h"
#include "text/namequoting.h"

namespace kova {

using jobs::Problem;

std::string quoted(const std::string &path)
{
    return quotedName(path);
}

std::string issueText(const jobs::Issue &issue)
{
    // Quoted once for nearly every case below; only a file failure leaves it out.
    const std::string path = quoted(issue.path);
    switch (issue.problem) {
    case Problem::MissingSource:
        return "Fichier source inexistant : " + path;
    case Problem::UnreadableSource:
        return "Fichier source illisible : " + path + " : " + issue.reason;
    case Problem::SourceIsFolder:
        return path + " est un dossier ; utilisez -r";
    case Problem::NotRegularSource:
        return path + " n'est pas un fichier ordinaire (tube nommé, périphérique) : refusé";
    case Problem::DestinationIsSource:
        return "La destination est la source : " + path;
    case Problem::TwoSourcesOneDestination:
        // Here path is the destination both sources would write, while source and otherSource are
        // the two that collide.
        return "Deux sources pour une destination : " + quoted(issue.source) + " et " + quoted(issue.otherSource) +
            " écriraient " + path;
    case Problem::DestinationIsAnotherSource:
        // Here path is both the destination of source and the file otherSource reads, so all three
        // fields are needed.
        return path + ", écrit pour " + quoted(issue.source) + ", est aussi la source " + quoted(issue.otherSource);
    case Problem::UnreadableFolder:
        return "Dossier illisible, ignoré : " + path + " : " + issue.reason;
    case Problem::DanglingLink:
        return "Lien symbolique sans cible, ignoré : " + path;
    case Problem::LinkedFolder:
        return "Lien vers un dossier, non suivi : " + path;
    case Problem::NotRegularFile:
        return "Pas un fichier ordinaire, ignoré : " + path;
    case Problem::BinaryFile:
        return "Fichier binaire, ignoré : " + path;
    case Problem::WideText:
        // The reason stands in the middle of the sentence as the encoding's name, so it has to be
        // a bare name such as UTF-32, which issueCode() also compares.
        return "Texte " + issue.reason + " refusé (le filtre lit du texte sur 8 bits) : " + path;
    case Problem::MarkWithoutWideText:
        return "Marque d'ordre des octets " + issue.reason + " sans texte UTF-16 à sa suite, refusé : " + path;
    case Problem::CtrlZInPlace:
        // The byte count goes through countText(), which is given both the singular and the
        // plural.
        return path + " : le texte finit au Ctrl-Z, suivi de " + countText(issue.bytes, "octet", "octets") +
            " (pas seulement du remplissage) que le remplacement perdrait ; fichier inchangé";
    case Problem::BackupExists:
        return "La sauvegarde " + path + " existe déjà : " + quoted(issue.source) + " n'est pas remplacé";
    case Problem::BackupIsLinkOfFile:
        return "La sauvegarde " + path + " est déjà un lien de " + quoted(issue.source) + " : " +
            quoted(issue.source) + " n'est pas remplacé";
    case Problem::UnsafeLink:
        return "Lien symbolique refusé : " + path +
            " appartient à un autre utilisateur dans un dossier partagé ; rien n'est écrit";
    case Problem::ChangedDuringJob:
        return path + " modifié pendant le traitement par un autre programme : rien n'est remplacé";
    case Problem::FileFailure:
        // The reason is the whole line: path is not added, so the file is named only if the reason
        // names it.
        return issue.reason;
    }
    return issue.reason;
}

std::string bytesAfterEndText(const std::string &source, std::uint64_t bytes)
{
    return quoted(source) + " : fin du texte au Ctrl-Z, " + countText(bytes, "octet", "octets") +
        " après lui non copiés";
}

std::string attributesNotKeptText(const std::string &destination, const platform::AttributesNotKept &notKept)
{
    // Stays empty when no attribute is named, and the sentence then has no parentheses. Names a
    // and b give " (a", then " (a, b", then " (a, b)".
    std::string names;
    for (const std::string &name : notKept.names)
        names += (names.empty() ? " (" : ", ") + name;
    // Closes only a parenthesis that the loop opened.
    if (!names.empty())
        names += ')';
    return quoted(destination) + " remplacé sans ses attributs étendus" + names + " : " + notKept.reason;
}

std::string replacedDespiteStopText(const std::string &destination)
{
    return quoted(destination) + " déjà remplacé : l'arrêt est venu trop tard";
}

} // namespace kova
