// readersim's client modes: one search or one parameter read, the answers
// printed, then the program ends with the returned exit status.
#pragma once

#include <QtGlobal>

#include <cstdint>

namespace readersim
{

// --search ADDRESS: one search to ADDRESS, every reply printed; stops after
// `expect` replies when it is above 0.
int runSearch(uint32_t to, quint16 port, int waitMs, int expect);
// --get ADDRESS: version and parameters of one reader.
int runGet(uint32_t to, quint16 port, int waitMs);

} // namespace readersim
