#pragma once
// The French words both programs say about their own command line and
// streams, whatever they were asked to do.

#include <string>

namespace kova {

// An option a program does not take: "option inconnue « --foo »".
std::string unknownOptionText(const std::string &option);

// The line of a usage error: the message, then where the right usage is told.
std::string usageErrorText(const std::string &message);

// Standard output could not be written; reason: the system's, worded, or
// empty when unknown.
std::string standardOutputWriteErrorText(const std::string &reason);

} // namespace kova
