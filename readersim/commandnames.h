// Readable names of the command ids, for the simulator's log, and the reader
// port each request is expected on.
#pragma once

#include <cstdint>
#include <string>

namespace readersim
{

// "search", "get parameters", "set output type", ...; "reply to ..." for odd
// ids that answer a known request; "unknown" otherwise.
std::string commandName(uint32_t cmdId);

// The reader port a request with this id is sent to; the command port for an
// id no tool sends.
uint16_t expectedPort(uint32_t cmdId);

} // namespace readersim
