#pragma once
// The process's standard streams as the rest of the program meets them: block
// ends on standard input and output, whether a stream is a terminal, and the
// system's reason when a write to standard output failed.

#include "platform/blockfiles.h"

#include <functional>
#include <optional>
#include <string>

namespace kova::platform {

enum class StandardStream { Input, Output, Error };

// Reads standard input, which stays open; errors call it name.
BlockReader standardInputReader(std::string name);
// The same, calling whileWaiting every kWaitSliceMs while no byte comes (see
// waitingReader).
BlockReader waitingStandardInputReader(std::string name, std::function<void()> whileWaiting);
// Writes standard output, which stays open; errors call it name.
BlockWriter standardOutputWriter(std::string name);

// Whether stream is a terminal, where a person reads or types.
bool isTerminal(StandardStream stream);

// Makes std::cout remember the system's reason for its first write that
// failed: once stdio has dropped what it could not write, the last flush may
// succeed and say nothing. Called first thing in main.
void recordStandardOutputErrors();

// Flushes std::cout and stdout. When a write to them failed, the system's
// reason for the first that failed (else the last flush's; empty when the
// system gave none); none when everything was written.
std::optional<std::string> flushStandardOutput();
// Flushes std::cerr and stderr; false when a write to them failed.
bool flushStandardError();

} // namespace kova::platform
