#include "receiveaction.h"

#include "commands.h"
#include "packet.h"
#include "setcommand.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// Debugger lines are formatted into a 2,048-byte buffer.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...)
{
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Data byte or 32-bit value of an acknowledgement; bytes the reply does not
// carry read as 0, as from a cleared receive buffer.
uint8_t dataByte(const proto::Received &r, size_t i)
{
    return i < r.dataLen ? r.data[i] : 0;
}
int32_t dataInt(const proto::Received &r, size_t offset)
{
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v |= uint32_t(dataByte(r, offset + k)) << (8 * k);
    return int32_t(v);
}

const char *const FILE_TAG = "VarnelDlg";
const char *const FUNCTION_TAG = "CVarnelDlg::UdpCmdRecv";

} // namespace

std::string ReceiveAction::hexDump(const uint8_t *buf, size_t n)
{
    std::string s;
    s.reserve(n * 3);
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        s += ' ';
        s += digits[buf[i] >> 4];
        s += digits[buf[i] & 15];
    }
    return s;
}

uint32_t ReceiveAction::recordIp(const proto::DISCOVER_DEV_T &record)
{
    const uint8_t *p = record.bytes.data() + proto::DISCOVER_IP_OFFSET;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

ReceiveAction ReceiveAction::decide(const uint8_t *buf, size_t n, uint32_t sourceIp,
                                    const FormState &form, std::optional<uint32_t> readRequestIp)
{
    ReceiveAction a;
    const proto::Received r = proto::validateVarnel(buf, n);
    a.cmdId = r.header.cmdId;
    switch (r.status) {
    case proto::RecvStatus::Short:
        a.traces.push_back(format("\n\n\n %s,%s,%d  recvbytes=%d PACKAGE_HEADER_LEN=%d\n", FILE_TAG,
                                  FUNCTION_TAG, 1000, int(n), int(proto::PACKAGE_HEADER_LEN)));
        return a;
    case proto::RecvStatus::BadSync:
        a.traces.push_back("sync code error\n");
        return a;
    default:
        break;
    }
    a.traces.push_back(
        format("%s,%s,%d pNet->cmdId =0x%0x\n", FILE_TAG, FUNCTION_TAG, 1008, r.header.cmdId));
    if (r.status == proto::RecvStatus::BadLength) {
        a.traces.push_back(format("cmdData_len error ,cmdData_len=%u ,recvbytes=%d \n",
                                  r.header.cmdData_len, int(n)));
        return a;
    }
    if (r.status == proto::RecvStatus::BadChecksum) {
        a.traces.push_back(format("cmdData_checksum error ,retCrc=0x%0x ,cmdData_checksum=0x%0x \n",
                                  r.computedChecksum, r.header.cmdData_checksum));
        return a;
    }

    a.kind = Kind::Ignore;
    const auto successIf = [&a](bool same) { a.kind = same ? Kind::Success : Kind::Ignore; };
    switch (r.header.cmdId) {
    case proto::CMD_VERSION_REPLY: {
        std::string text;
        for (size_t i = proto::VERSION_TEXT_OFFSET; i < r.dataLen && r.data[i] != 0; ++i)
            text += char(r.data[i]);
        a.kind = Kind::Version;
        a.clientVersion = text == proto::CLIENT_VERSION_TEXT ? 1 : 0;
        a.traces.push_back(
            format(a.clientVersion ? "ver_client1_1.0:%s\n" : "ver_common_1.0:%s\n", text.c_str()));
        break;
    }
    case proto::CMD_SEARCH_REPLY: {
        for (size_t i = 0; i < proto::DISCOVER_DEV_LEN; ++i)
            a.record.bytes[i] = dataByte(r, i);
        uint8_t *addr = a.record.bytes.data() + proto::DISCOVER_IP_OFFSET;
        addr[0] = uint8_t(sourceIp >> 24);
        addr[1] = uint8_t(sourceIp >> 16);
        addr[2] = uint8_t(sourceIp >> 8);
        addr[3] = uint8_t(sourceIp);
        a.kind = Kind::Discovery;
        break;
    }
    case 7:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17:
    case 25:
    case 29:
    case 33:
    case 41:
    case 43:
    case 45:
        a.kind = Kind::Success;
        break;
    case 19:
        successIf(int8_t(dataByte(r, 0)) == form.workMode);
        break;
    case 21:
        successIf(int8_t(dataByte(r, 0)) == form.hiddenOption);
        break;
    case 23:
        successIf(int8_t(dataByte(r, 0)) == form.buzzer);
        break;
    case 39:
        successIf(dataInt(r, 0) == SetCommand::textToInt(form.baudText) &&
                  dataInt(r, 4) == SetCommand::textToInt(form.dataBitsText) &&
                  dataInt(r, 8) == SetCommand::textToInt(form.stopBitsText));
        break;
    case proto::CMD_PARAMETERS_REPLY:
        if (r.dataLen < proto::PARAMETER_BLOCK_LEN) {
            a.traces.push_back(
                format("parameter block too short: %u bytes\n", unsigned(r.dataLen)));
            break;
        }
        if (!readRequestIp || *readRequestIp != sourceIp) {
            a.traces.push_back(format(
                "parameter block from %u.%u.%u.%u ignored: not the reader asked\n", sourceIp >> 24,
                (sourceIp >> 16) & 255, (sourceIp >> 8) & 255, sourceIp & 255));
            break;
        }
        a.block = proto::ParameterBlock::fromBytes(r.data, r.dataLen);
        a.kind = Kind::Parameters;
        break;
    default:
        break;
    }
    return a;
}
