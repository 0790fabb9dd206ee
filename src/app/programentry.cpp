/*
 * Turns whatever happens in a program's body into one exit status. The body runs first with its
 * exceptions caught and reported, and its status then goes through the check of the standard
 * streams, which can turn a success into a failure. The command line questions share one test for
 * the information options, so an option answered by one is not unknown to the other.
 */
#include "app/programentry.h"

#include "reports/programtext.h"
#include "platform/standardstreams.h"
#include "text/exceptions.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace kova::app {

void reportError(std::ostream &error, std::string_view program, std::string_view message)
{
    error << program << " : " << message << std::endl;
}

int runProgramEntry(std::string_view program, std::ostream &error, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const std::exception &failure) {
        reportError(error, program, failureText(failure));
    } catch (...) {
        reportError(error, program, "Erreur inconnue");
    }
    return kFailureStatus;
}

int withStandardStreamsChecked(std::string_view program, int status)
{
    if (const std::optional<std::string> failure = platform::flushStandardOutput()) {
        reportError(std::cerr, program, standardOutputWriteErrorText(*failure));
        // Only a success is changed: a status such as 2 for a usage error stays 2 when the flush
        // fails too.
        status = status == 0 ? kFailureStatus : status;
    }
    // Comes after the report above, so that a failure to write that line counts as well; no
    // message is tried, as its own stream is the one that failed.
    if (!platform::flushStandardError())
        status = status == 0 ? kFailureStatus : status;
    return status;
}

namespace {

bool isInformationOption(const std::string &parameter)
{
    return parameter == "--help" || parameter == "-h" || parameter == "--version";
}

} // namespace

InformationRequest informationRequest(const std::vector<std::string> &parameters)
{
    const auto found = std::find_if(parameters.begin(), parameters.end(), isInformationOption);
    if (found == parameters.end())
        return InformationRequest::None;
    return *found == "--version" ? InformationRequest::Version : InformationRequest::Help;
}

std::optional<std::string> unknownOption(const std::vector<std::string> &parameters)
{
    const auto found = std::find_if(parameters.begin(), parameters.end(), [](const std::string &parameter) {
        // The size test lets "-" through and also keeps front() from being called on an empty
        // parameter.
        return parameter.size() > 1 && parameter.front() == '-' && !isInformationOption(parameter);
    });
    if (found == parameters.end())
        return std::nullopt;
    return *found;
}

} // namespace kova::app
