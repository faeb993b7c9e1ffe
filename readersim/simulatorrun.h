// readersim's simulator run: the readers the options name, each with its start
// block and version text, put into a Simulator; and --save-default.
#pragma once

#include "options.h"
#include "simulator.h"

namespace readersim
{

// Writes the factory block of the first reader (or of 192.168.1.99/24) to the
// file --save-default names and reports it; the program's exit status.
int saveDefaultBlock(const Options &options);

// Faults, logging, the state directory and every reader of `options`; the
// simulator is not started. False with `error` when a reader cannot be added.
bool prepareSimulator(Simulator &sim, const Options &options, QString &error);

} // namespace readersim
