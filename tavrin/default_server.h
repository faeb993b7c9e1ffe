// The server host that readers carry from the factory. A reader still set to it
// is shown, and written back, with the local default server address instead.
#pragma once

// Host name tested (case-sensitively, as a part of the reader's server address)
// when a reader's parameters are read.
constexpr const char DEFAULT_SERVER_HOST[] = "cloud.orvanta.example";
// Address shown and stored in its place (12 characters and their NUL).
constexpr const char DEFAULT_SERVER_ADDRESS[] = "192.168.1.10";
