#pragma once
// kovafilter-cli --help: the usage lines, what the filter does, every option
// and the exit statuses, laid out as help2man reads them for the manual page.

#include <string>

namespace kova {

std::string commandLineHelpText();

} // namespace kova
