// Parameter blocks kept in files: exactly the 720 bytes of the block, as a
// reader holds them, so that a file can be inspected with any hex viewer.
// Backups of readerctl and the Site tab, and the simulator's --block,
// --save-default and --state-dir, all use this one format.
#pragma once

#include "protocol/files.h"
#include "protocol/parameters.h"

#include <string>

namespace proto
{

// Reads a block file: a regular file of exactly 720 bytes. `block` is left as
// it was when the file cannot be read or has another size.
FileResult loadBlockFile(const std::string &path, ParameterBlock &block);

// Writes the 720 bytes through writeFileSafely. A new block file is readable
// by its owner only: a block may hold the credentials of a cloud service.
FileResult saveBlockFile(const std::string &path, const ParameterBlock &block, bool replace);

} // namespace proto
