// What the window does with a validated reply on its configuration socket,
// chosen by command id (and, for some ids, the data length).
#pragma once

#include <cstddef>
#include <cstdint>

enum class ReplyAction {
    Ignore,
    SearchReply,    // 3 with a 96-byte record: list the reader
    ParameterReply, // 31 with a whole block while a row is selected
    ExternalSetOk,  // the external group's last command (22) was acknowledged
    FormatSetOk,    // the format group's last command (28)
    NetworkSetOk,   // 33: set network
};

ReplyAction dispatchReply(uint32_t cmdId, size_t dataLen, bool rowSelected);
