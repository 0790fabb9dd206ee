/*
 * Prepares the process, then runs runCli on the arguments without the program's name, and turns
 * its status into the way the process ends. The preparation comes first so that it holds for the
 * whole run.
 */
#include "app/cli/clirun.h"
#include "app/programentry.h"
#include "platform/process.h"
#include "platform/signalstop.h"
#include "platform/standardstreams.h"
#include "platform/temporaryfiles.h"

#include <clocale>
#include <iostream>

int main(int argc, char **argv)
{
    kova::platform::reserveClosedStandardDescriptors();
    kova::platform::raiseDescriptorLimit();
    kova::platform::recordStandardOutputErrors();
    // The system's reasons for file errors in the user's language.
    std::setlocale(LC_ALL, "");
    kova::platform::ignoreFileSizeLimitSignal();
    const int status = kova::app::withStandardStreamsChecked(
        kova::cli::kProgramName, kova::app::runProgramEntry(kova::cli::kProgramName, std::cerr, [&] {
            return kova::cli::runCli({argv + 1, argv + argc}, std::cout, std::cerr);
        }));
    // A status of 130 passes on signal 2; 128 itself is returned as a plain status.
    if (status > kova::cli::kSignalBase)
        kova::platform::endBySignal(status - kova::cli::kSignalBase);
    return status;
}
