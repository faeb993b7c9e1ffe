// The 17-byte packet header, the data checksum, framing a request into its
// datagrams, and validation of a received datagram by each tool's rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace proto
{

constexpr uint32_t SYNC_CODE = 0x58585858; // "XXXX"
constexpr size_t PACKAGE_HEADER_LEN = 17;
// The sending buffer holds the header and at most this many data bytes.
constexpr size_t MAX_SEND_DATA_LEN = 1024;

// Header offsets.
constexpr size_t HDR_SYNC = 0;
constexpr size_t HDR_AUX = 4;
constexpr size_t HDR_CMD_ID = 8;
constexpr size_t HDR_DATA_LEN = 12;
constexpr size_t HDR_CHECKSUM = 16;

struct MspSendCmd_t {
    uint32_t syncCode = SYNC_CODE;
    uint32_t cmdAux = 0;
    uint32_t cmdId = 0;
    uint32_t cmdData_len = 0;
    uint8_t cmdData_checksum = 0xFF;
};

using HeaderBytes = std::array<uint8_t, PACKAGE_HEADER_LEN>;

// 255 minus the 8-bit sum of the bytes; 0xFF for no data.
uint8_t dataChecksum(const uint8_t *data, size_t len);

// Header for a request carrying `len` bytes of `data`.
MspSendCmd_t buildHeader(uint32_t cmdId, const uint8_t *data, size_t len, uint32_t cmdAux = 0);

HeaderBytes encodeHeader(const MspSendCmd_t &h);
// Decodes the first 17 bytes; the caller guarantees they exist.
MspSendCmd_t decodeHeader(const uint8_t *p);

// A request as it goes on the wire: the header datagram, then, when there is
// data, the data as a second datagram.
struct FramedRequest {
    HeaderBytes header{};
    std::vector<uint8_t> data;
};

// Refuses (nullopt) data longer than MAX_SEND_DATA_LEN.
std::optional<FramedRequest> frameRequest(uint32_t cmdId, const uint8_t *data, size_t len,
                                          uint32_t cmdAux = 0);

// A reply as the readers send it: header and data in one datagram.
std::vector<uint8_t> frameReply(uint32_t cmdId, const uint8_t *data, size_t len,
                                uint32_t cmdAux = 0);

enum class RecvStatus {
    Ok,
    Short,       // fewer than 17 bytes
    BadLength,   // the declared data length runs past the bytes received
    BadChecksum, // checksum of the declared data differs
    BadSync,     // sync word is not "XXXX" (varnel's rule only)
};

const char *toString(RecvStatus s);

// Result of validating one datagram. `data` points into the caller's buffer and
// holds exactly `header.cmdData_len` bytes when the status is Ok; otherwise
// only the fields that could be read are meaningful.
struct Received {
    RecvStatus status = RecvStatus::Short;
    MspSendCmd_t header;
    const uint8_t *data = nullptr;
    size_t dataLen = 0;
    uint8_t computedChecksum = 0; // set when the checksum was computed
};

// tavrin: length and checksum (also when the data length is 0); sync not tested.
Received validateTavrin(const uint8_t *buf, size_t n);
// varnel: length, sync word, checksum only when the data length is not 0; a
// declared length past the received bytes is dropped instead of being read.
Received validateVarnel(const uint8_t *buf, size_t n);

} // namespace proto
