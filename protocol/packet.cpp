/*
 * Builds and checks the datagrams that carry commands to readers and replies back. frameRequest
 * and frameReply both go through buildHeader, which computes the checksum, and encodeHeader, which
 * lays the fields out as bytes; a request keeps header and data apart, a reply joins them.
 * validateTavrin and validateVarnel go the other way, decoding the header before they test the
 * declared length and the checksum. The data pointer they return refers to the caller's buffer, so
 * that buffer must outlive the result.
 */
#include "protocol/packet.h"

#include "protocol/bytes.h"

#include <cstring>

namespace proto
{

static_assert(PACKAGE_HEADER_LEN == 17, "the header is packed to 17 bytes");

// The sum wraps at 8 bits: the bytes FF 02 add up to 01, which gives FE.
uint8_t dataChecksum(const uint8_t *data, size_t len)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < len; ++i)
        sum = uint8_t(sum + data[i]);
    return uint8_t(0xFF - sum);
}

MspSendCmd_t buildHeader(uint32_t cmdId, const uint8_t *data, size_t len, uint32_t cmdAux)
{
    MspSendCmd_t h;
    h.syncCode = SYNC_CODE;
    h.cmdAux = cmdAux;
    h.cmdId = cmdId;
    h.cmdData_len = uint32_t(len);
    h.cmdData_checksum = dataChecksum(data, len);
    return h;
}

// Fields are written one by one at their offsets, so neither padding in the struct nor the byte
// order of the machine reaches the wire.
HeaderBytes encodeHeader(const MspSendCmd_t &h)
{
    HeaderBytes b{};
    writeLe32(b.data() + HDR_SYNC, h.syncCode);
    writeLe32(b.data() + HDR_AUX, h.cmdAux);
    writeLe32(b.data() + HDR_CMD_ID, h.cmdId);
    writeLe32(b.data() + HDR_DATA_LEN, h.cmdData_len);
    b[HDR_CHECKSUM] = h.cmdData_checksum;
    return b;
}

MspSendCmd_t decodeHeader(const uint8_t *p)
{
    MspSendCmd_t h;
    h.syncCode = readLe32(p + HDR_SYNC);
    h.cmdAux = readLe32(p + HDR_AUX);
    h.cmdId = readLe32(p + HDR_CMD_ID);
    h.cmdData_len = readLe32(p + HDR_DATA_LEN);
    h.cmdData_checksum = p[HDR_CHECKSUM];
    return h;
}

std::optional<FramedRequest> frameRequest(uint32_t cmdId, const uint8_t *data, size_t len,
                                          uint32_t cmdAux)
{
    // Checked before buildHeader narrows the length to 32 bits; exactly 1024 bytes still pass.
    if (len > MAX_SEND_DATA_LEN)
        return std::nullopt;
    FramedRequest r;
    r.header = encodeHeader(buildHeader(cmdId, data, len, cmdAux));
    if (len)
        r.data.assign(data, data + len);
    return r;
}

std::vector<uint8_t> frameReply(uint32_t cmdId, const uint8_t *data, size_t len, uint32_t cmdAux)
{
    const HeaderBytes h = encodeHeader(buildHeader(cmdId, data, len, cmdAux));
    std::vector<uint8_t> out(PACKAGE_HEADER_LEN + len);
    std::memcpy(out.data(), h.data(), PACKAGE_HEADER_LEN);
    if (len)
        std::memcpy(out.data() + PACKAGE_HEADER_LEN, data, len);
    return out;
}

const char *toString(RecvStatus s)
{
    switch (s) {
    case RecvStatus::Ok:
        return "ok";
    case RecvStatus::Short:
        return "short";
    case RecvStatus::BadLength:
        return "declared length past the end";
    case RecvStatus::BadChecksum:
        return "bad checksum";
    case RecvStatus::BadSync:
        return "bad sync code";
    }
    // Reached only by a value outside the enum, since every enumerator returns above.
    return "?";
}

namespace
{

// Common part: header present and the declared data inside the datagram.
// The length test is written so that a huge declared length cannot overflow.
bool readHeaderAndBounds(const uint8_t *buf, size_t n, Received &r)
{
    if (!buf || n < PACKAGE_HEADER_LEN) {
        r.status = RecvStatus::Short;
        return false;
    }
    r.header = decodeHeader(buf);
    return true;
}

// Needs readHeaderAndBounds to have passed, else the subtraction would wrap. With n = 20 a
// declared length of 3 fits and 4 does not; surplus bytes are allowed.
bool declaredDataFits(const Received &r, size_t n)
{
    return r.header.cmdData_len <= n - PACKAGE_HEADER_LEN;
}

} // namespace

Received validateTavrin(const uint8_t *buf, size_t n)
{
    Received r;
    if (!readHeaderAndBounds(buf, n, r))
        return r;
    if (!declaredDataFits(r, n)) {
        r.status = RecvStatus::BadLength;
        return r;
    }
    r.data = buf + PACKAGE_HEADER_LEN;
    r.dataLen = r.header.cmdData_len;
    // Computed for empty data too, so a datagram without data must carry FF to pass.
    r.computedChecksum = dataChecksum(r.data, r.dataLen);
    r.status =
        r.computedChecksum == r.header.cmdData_checksum ? RecvStatus::Ok : RecvStatus::BadChecksum;
    return r;
}

Received validateVarnel(const uint8_t *buf, size_t n)
{
    Received r;
    if (!readHeaderAndBounds(buf, n, r))
        return r;
    // Tested before the length, so a datagram wrong in both is reported as BadSync.
    if (r.header.syncCode != SYNC_CODE) {
        r.status = RecvStatus::BadSync;
        return r;
    }
    if (!declaredDataFits(r, n)) {
        r.status = RecvStatus::BadLength;
        return r;
    }
    r.data = buf + PACKAGE_HEADER_LEN;
    r.dataLen = r.header.cmdData_len;
    // For empty data computedChecksum stays 0 and the header's checksum byte is not looked at.
    if (r.dataLen != 0) {
        r.computedChecksum = dataChecksum(r.data, r.dataLen);
        if (r.computedChecksum != r.header.cmdData_checksum) {
            r.status = RecvStatus::BadChecksum;
            return r;
        }
    }
    r.status = RecvStatus::Ok;
    return r;
}

} // namespace proto
