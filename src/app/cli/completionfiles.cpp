// Writes the shell completions of kovafilter-cli into a folder, for the
// build: kovafilter-cli (bash), _kovafilter-cli (zsh), kovafilter-cli.fish.
#include "app/cli/completions.h"
#include "platform/filesystem.h"
#include "text/exceptions.h"

#include <iostream>

// Makes the three scripts from a single option table, so that they offer the same options. The one
// argument is the folder; any other count returns 2 before anything is written. A failed write
// prints its message and returns 1, and the scripts written before it stay.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    using namespace kova::cli;
    const std::string folder = argv[1];
    const std::vector<OptionSyntax> options = optionSyntaxes();
    try {
        kova::platform::writeWholeFileAtomically(folder + "/kovafilter-cli", bashCompletion(options));
        kova::platform::writeWholeFileAtomically(folder + "/_kovafilter-cli", zshCompletion(options));
        kova::platform::writeWholeFileAtomically(folder + "/kovafilter-cli.fish", fishCompletion(options));
    } catch (const kova::Exception &failure) {
        std::cerr << failure.message() << '\n';
        return 1;
    }
    return 0;
}
