#include "app/programentry.h"

#include "text/exceptions.h"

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

} // namespace kova::app
