/*
 * Builds the French messages that users read when something fails. A file error's message is put
 * together once, at construction, from the operation, the quoted path and a reason; the reason is
 * either given as text or looked up from a system error number. A caught standard exception can
 * also be turned into text, the program's own errors keeping their message unchanged.
 */
#include "text/exceptions.h"

#include "text/namequoting.h"

#include <cerrno>
#include <new>

namespace kova {

namespace {

std::string fileErrorMessage(FileError::Operation operation, const std::string &path,
                             const std::string &reason)
{
    const char *opening = "";
    // There is no default label: an Operation added without a case here would keep the empty
    // opening, and its message would start at the quoted name.
    switch (operation) {
    case FileError::Operation::Open: opening = "Impossible d'ouvrir le fichier "; break;
    case FileError::Operation::Create: opening = "Impossible de créer le fichier "; break;
    case FileError::Operation::Read: opening = "Erreur de lecture du fichier "; break;
    case FileError::Operation::Write: opening = "Erreur d'écriture du fichier "; break;
    case FileError::Operation::Process: opening = "Impossible de traiter le fichier "; break;
    }
    return opening + quotedName(path) + " : " + reason;
}

} // namespace

FileError::FileError(Operation operation, const std::string &path, const std::string &reason)
    : Exception(fileErrorMessage(operation, path, reason)),
      m_operation(operation),
      m_path(path),
      m_reason(reason)
{
}

// Delegates to the text constructor, so both forms share one wording: Open, a.lst and EACCES give
// "Impossible d'ouvrir le fichier « a.lst » : Permission refusée".
FileError::FileError(Operation operation, const std::string &path, int errorNumber)
    : FileError(operation, path, systemReason(errorNumber))
{
    // Set in the body because a delegating constructor cannot initialise members itself; until
    // here the member holds its default 0.
    m_errorNumber = errorNumber;
}

// The errors that file work meets, worded as French users read them ("Permission refusée"). The C
// library's words follow the process's locale, which may be any language.
std::string systemReason(int errorNumber)
{
    // Works from its argument and never reads errno, so a caller must take the value before
    // another call can change it.
    switch (errorNumber) {
    case EACCES: return "Permission refusée";
    case EPERM: return "Opération non permise";
    case ENOENT: return "Aucun fichier ou dossier de ce nom";
    case ENOTDIR: return "Un élément du chemin n'est pas un dossier";
    case EISDIR: return "C'est un dossier";
    case EEXIST: return "Le fichier existe déjà";
    case ENOTEMPTY: return "Le dossier n'est pas vide";
    case ELOOP: return "Trop de niveaux de liens symboliques";
    case ENAMETOOLONG: return "Nom de fichier trop long";
    case ENOSPC: return "Plus de place sur le disque";
    case EDQUOT: return "Quota de disque dépassé";
    case EFBIG: return "Fichier trop gros";
    case EROFS: return "Système de fichiers en lecture seule";
    case EIO: return "Erreur d'entrée-sortie";
    case EBUSY: return "Périphérique ou ressource occupé";
    case ETXTBSY: return "Fichier exécutable en cours d'utilisation";
    case EXDEV: return "Lien entre systèmes de fichiers impossible";
    case EMLINK: return "Trop de liens";
    case EMFILE: return "Trop de fichiers ouverts par le programme";
    case ENFILE: return "Trop de fichiers ouverts sur le système";
    case ENOMEM: return "Mémoire insuffisante";
    case EINVAL: return "Argument invalide";
    case EBADF: return "Descripteur de fichier invalide";
    case EPIPE: return "Tube fermé par le lecteur";
    case ENXIO: return "Aucun périphérique ou adresse";
    case ENODEV: return "Aucun périphérique de ce type";
    case EAGAIN: return "Ressource momentanément indisponible";
    case EINTR: return "Appel système interrompu";
    case ESTALE: return "Fichier réseau périmé";
    case ETIMEDOUT: return "Délai d'attente dépassé";
    case EOVERFLOW: return "Valeur trop grande pour son type";
    // On Linux EOPNOTSUPP has this same value, so it lands here too; a label of its own would be a
    // duplicate case.
    case ENOTSUP: return "Opération non prise en charge";
    case ENOLCK: return "Aucun verrou disponible";
    case ESPIPE: return "Déplacement impossible dans ce fichier";
    default: return "Erreur système n° " + std::to_string(errorNumber);
    }
}

std::string failureText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return "Mémoire insuffisante";
    // A ProgrammingError ends here too, being a std::logic_error and no Exception: one with the
    // text "x" gives "Erreur inattendue (x)".
    return std::string("Erreur inattendue (") + error.what() + ")";
}

} // namespace kova
