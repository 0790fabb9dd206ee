#include "text/exceptions.h"

#include <cstring>
#include <new>

namespace kova {

namespace {

std::string fileErrorMessage(FileError::Operation operation, const std::string &path,
                             const std::string &reason)
{
    const char *opening = "";
    switch (operation) {
    case FileError::Operation::Open: opening = "Impossible d'ouvrir le fichier « "; break;
    case FileError::Operation::Create: opening = "Impossible de créer le fichier « "; break;
    case FileError::Operation::Read: opening = "Erreur de lecture du fichier « "; break;
    case FileError::Operation::Write: opening = "Erreur d'écriture du fichier « "; break;
    case FileError::Operation::Process: opening = "Impossible de traiter le fichier « "; break;
    }
    return opening + path + " » : " + reason;
}

} // namespace

FileError::FileError(Operation operation, const std::string &path, const std::string &reason)
    : EStreamError(fileErrorMessage(operation, path, reason)),
      m_operation(operation),
      m_path(path),
      m_reason(reason)
{
}

std::string systemReason(int errorNumber)
{
    return std::strerror(errorNumber);
}

std::string FailureText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return "Mémoire insuffisante";
    return std::string("Erreur inattendue (") + error.what() + ")";
}

} // namespace kova
