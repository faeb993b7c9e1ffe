// A reader's name as the protocol carries it.
#pragma once

#include "protocol/discovery.h"

#include <array>
#include <cstdint>

namespace site
{

// The 16 name bytes of a reader exactly as its search reply carried them; set
// network sends them back unchanged.
using NameField = std::array<uint8_t, proto::DEVICE_NAME_LEN>;

} // namespace site
