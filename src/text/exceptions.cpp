#include "text/exceptions.h"

#include <cstring>

namespace kova {

EFOpenError::EFOpenError(const std::string &path, const std::string &reason)
    : EStreamError("Impossible d'ouvrir le fichier « " + path + " » : " + reason)
{
}

EFCreateError::EFCreateError(const std::string &path, const std::string &reason)
    : EStreamError("Impossible de créer le fichier « " + path + " » : " + reason)
{
}

EReadError::EReadError(const std::string &path, const std::string &reason)
    : EStreamError("Erreur de lecture du fichier « " + path + " » : " + reason)
{
}

EWriteError::EWriteError(const std::string &path, const std::string &reason)
    : EStreamError("Erreur d'écriture du fichier « " + path + " » : " + reason)
{
}

std::string systemReason(int errorNumber)
{
    return std::strerror(errorNumber);
}

} // namespace kova
