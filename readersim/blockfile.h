// Parameter blocks kept in files: exactly the 720 bytes of the block, as a
// reader holds them, so that a file can be inspected with any hex viewer.
#pragma once

#include "protocol/parameters.h"

#include <string>

namespace readersim
{

// False with a message in `error` when the file cannot be read or is not
// exactly 720 bytes long; `block` is then left as it was.
bool loadBlockFile(const std::string &path, proto::ParameterBlock &block, std::string &error);
// Writes to a temporary file beside `path` and renames it over `path`, so a
// reader never leaves half a block behind.
bool saveBlockFile(const std::string &path, const proto::ParameterBlock &block, std::string &error);

} // namespace readersim
