// The data of each Set button's command, built fresh from the form: every byte
// the form does not supply is 0, and the command table says which bytes of the
// block each command carries. The dialog frames it (header datagram, pause,
// data datagram) and sends it to the selected reader.
#pragma once

#include "formvalues.h"

#include <cstdint>
#include <string>
#include <vector>

struct SetCommand {
    uint32_t cmdId = 0;
    std::vector<uint8_t> data;
    // Wait between the header and the data datagram, in milliseconds, as the
    // command table gives it.
    int pauseMs = 0;
    // Debugger lines made while building (one per decoded hexadecimal byte).
    std::vector<std::string> traces;
    // A hexadecimal prefix or suffix holds a character that is not a hex digit:
    // nothing of this command may be sent.
    bool refused = false;

    // Command ids of the fifteen header-and-data Set buttons (set network, 32,
    // has its own record and port).
    static const std::vector<uint32_t> &ids();
    // Builds the command `cmdId` (one of ids()) from the form.
    static SetCommand build(uint32_t cmdId, const FormValues &form);
    // The 96-byte set-network record: the reader's name, then the network group.
    static std::vector<uint8_t> networkRecord(const FormValues &form, const std::string &name);

    // The way the serial Set reads a combo's text: at most 31 characters, then
    // the C library's atoi (blanks, sign, digits; clamped to 32 bits).
    static int32_t textToInt(const std::string &text);
};
