// What the dialog does with one received datagram: the checks and the dispatch
// by command id, decided from the bytes, the sender and the few control values
// the acknowledgements are compared with. The dialog applies the result.
#pragma once

#include "protocol/discovery.h"
#include "protocol/packet.h"
#include "protocol/parameters.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ReceiveAction {
    enum class Kind {
        Drop,       // malformed: too short, wrong sync word, length or checksum
        Ignore,     // valid, but nothing to do
        Version,    // set the reader-variant flag to `clientVersion`
        Discovery,  // append `record` and list its name at the top
        Success,    // show the acknowledgement text
        Parameters, // show `block`
    };

    // Control values the acknowledgements 19, 21, 23 and 39 are compared with.
    struct FormState {
        int workMode = 0;                                 // selection of 1029
        int hiddenOption = 0;                             // selection of 1031
        int buzzer = 0;                                   // selection of 1033
        std::string baudText, dataBitsText, stopBitsText; // texts of 1036, 1034, 1041
    };

    Kind kind = Kind::Drop;
    uint32_t cmdId = 0;
    // Debugger lines, in the order they are written; none unless `traced`.
    std::vector<std::string> traces;
    bool traced = true;
    int clientVersion = 0;
    // The discovery record with its address (bytes 20 to 23) replaced by the
    // sender's, first octet first.
    proto::DISCOVER_DEV_T record;
    proto::ParameterBlock block;

    // `sourceIp` is the sender, host order. `readRequestIp` is the reader the
    // last parameter read went to (none before the first read): a parameter
    // block from anyone else is not shown. Without `withTraces` no debugger
    // line is formatted (nobody would read them).
    static ReceiveAction decide(const uint8_t *buf, size_t n, uint32_t sourceIp,
                                const FormState &form, std::optional<uint32_t> readRequestIp,
                                bool withTraces = true);
    // The same, with the control values read only when an acknowledgement is
    // compared with them (a burst of search replies never reads the controls).
    static ReceiveAction decide(const uint8_t *buf, size_t n, uint32_t sourceIp,
                                const std::function<FormState()> &readForm,
                                std::optional<uint32_t> readRequestIp, bool withTraces = true);

    // " %02x" per byte, concatenated.
    static std::string hexDump(const uint8_t *buf, size_t n);
    // Address of a record as varnel keeps it (first octet in byte 20), host order.
    static uint32_t recordIp(const proto::DISCOVER_DEV_T &record);

    // Adds a debugger line (printf-style) when `traced`.
    void trace(const char *fmt, ...) __attribute__((format(printf, 2, 3)));

private:
    void takeVersion(const proto::Received &r);
    void takeDiscovery(const proto::Received &r, uint32_t sourceIp);
    void takeParameters(const proto::Received &r, uint32_t sourceIp,
                        std::optional<uint32_t> readRequestIp);
};
