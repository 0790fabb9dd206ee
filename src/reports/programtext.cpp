/*
 * Sets the caller's option, message or reason into fixed French wording.
 */
#include "reports/programtext.h"

namespace kova {

std::string unknownOptionText(const std::string &option)
{
    return "option inconnue « " + option + " »";
}

std::string usageErrorText(const std::string &message)
{
    return message + " (voir --help)";
}

std::string standardOutputWriteErrorText(const std::string &reason)
{
    // An empty reason drops the colon too, so the sentence still ends properly.
    return "erreur d'écriture sur la sortie standard" + (reason.empty() ? std::string() : " : " + reason);
}

} // namespace kova
