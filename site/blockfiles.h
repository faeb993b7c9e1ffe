// Backups: a reader's block as a file of exactly its 720 raw bytes, the form
// the simulator's --block and --state-dir read.
#pragma once

#include "protocol/parameters.h"

#include <QString>

namespace site
{

// False with a message when the file cannot be read or is not 720 bytes.
bool loadBlock(const QString &path, proto::ParameterBlock &block, QString *error);
// Written whole or not at all (a temporary file renamed over the path).
bool saveBlock(const QString &path, const proto::ParameterBlock &block, QString *error);

} // namespace site
