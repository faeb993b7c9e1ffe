// Which readers to emulate, as given on the command line: "NAME@ADDRESS[/PREFIX]"
// for one reader, or a count of readers at consecutive addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace readersim
{

struct ReaderSpec {
    std::string name;
    uint32_t ip = 0;      // host order
    uint32_t netmask = 0; // host order
};

// Prefix length used when a spec gives none.
constexpr int DEFAULT_PREFIX = 24;

// "R1@192.0.2.10/24". The name is 1 to 16 bytes; the prefix 1 to 32.
std::optional<ReaderSpec> parseReaderSpec(const std::string &text, std::string &error);

// `count` readers named SIM-0001, SIM-0002, ... at `first`, first + 1, ...
// Empty with a message when the range would leave the address space.
std::vector<ReaderSpec> readerRange(unsigned count, uint32_t first, int prefix, std::string &error);

uint32_t netmaskOf(int prefix);

} // namespace readersim
