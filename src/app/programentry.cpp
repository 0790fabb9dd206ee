#include "app/programentry.h"

#include "text/exceptions.h"

#include <algorithm>
#include <exception>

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
        reportError(error, program, FailureText(failure));
    } catch (...) {
        reportError(error, program, "Erreur inconnue");
    }
    return kFailureStatus;
}

InformationRequest informationRequest(const std::vector<std::string> &parameters)
{
    const auto found = std::find_if(parameters.begin(), parameters.end(), [](const std::string &parameter) {
        return parameter == "--help" || parameter == "-h" || parameter == "--version";
    });
    if (found == parameters.end())
        return InformationRequest::None;
    return *found == "--version" ? InformationRequest::Version : InformationRequest::Help;
}

} // namespace kova::app
