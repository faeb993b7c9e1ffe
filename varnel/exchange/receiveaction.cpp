/*
 * Turns one received datagram into a decision the dialog can apply. The result starts as Drop,
 * becomes Ignore once the datagram passes its checks, and is raised further only by the branch for
 * its command id, when that branch accepts the data. Debugger lines are collected in the same
 * object along the way, so they stay in the order of the steps that made them. A datagram leads to
 * one outcome at most, and nothing here touches the dialog.
 */
#include "varnel/exchange/receiveaction.h"

#include "protocol/bytes.h"
#include "protocol/commands.h"
#include "varnel/exchange/setcommand.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// Data byte or 32-bit value of an acknowledgement at a block field, the data
// being the command's slice; bytes the reply does not carry read as 0, as from
// a cleared receive buffer.
uint8_t dataByte(const proto::Received &r, size_t i)
{
    return i < r.dataLen ? r.data[i] : 0;
}
int32_t dataInt(const proto::Received &r, const proto::CommandInfo &command, const proto::Field &f)
{
    // Field offsets count from the start of the parameter block, while the reply holds only the
    // command's slice, so the slice's start is subtracted. With a slice at 40, a field at 44 is
    // read from data bytes 4 to 7. The field must not start before the slice, because the
    // difference is unsigned.
    const size_t at = f.offset - command.slice.offset;
    const uint8_t bytes[4] = {dataByte(r, at), dataByte(r, at + 1), dataByte(r, at + 2),
                              dataByte(r, at + 3)};
    return int32_t(proto::readLe32(bytes));
}
int8_t dataSlot(const proto::Received &r, const proto::CommandInfo &command, const proto::Field &f)
{
    // The byte is taken as signed, so 0xff compares equal to a selection of -1.
    return int8_t(dataByte(r, f.offset - command.slice.offset));
}

const char *const FILE_TAG = "VarnelDlg";
const char *const FUNCTION_TAG = "CVarnelDlg::UdpCmdRecv";

} // namespace

void ReceiveAction::trace(const char *fmt, ...)
{
    // Leaving before the formatting keeps untraced calls cheap, but the caller's arguments are
    // still evaluated.
    if (!traced)
        return;
    // Debugger lines are formatted into a 2,048-byte buffer.
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // A longer line is cut to 2,047 characters and still terminated, so text taken from a reply
    // may have any length.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    traces.push_back(buf);
}

std::string ReceiveAction::hexDump(const uint8_t *buf, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    // The string starts as all spaces and the loop fills only the second and third character of
    // each group, which leaves the leading space: 0x0a 0xff gives " 0a ff". With n of 0 the result
    // is empty.
    std::string s(n * 3, ' ');
    char *out = &s[0];
    for (size_t i = 0; i < n; ++i, out += 3) {
        out[1] = digits[buf[i] >> 4];
        out[2] = digits[buf[i] & 15];
    }
    return s;
}

uint32_t ReceiveAction::recordIp(const proto::DISCOVER_DEV_T &record)
{
    // The address is stored most significant byte first: c0 a8 01 05 reads as 0xc0a80105, which is
    // 192.168.1.5.
    return proto::readBe32(record.bytes.data() + proto::DISCOVER_IP_OFFSET);
}

namespace
{

// The checks of a datagram, with their debugger lines; false when it is dropped.
bool accepted(const proto::Received &r, size_t n, ReceiveAction &a)
{
    // The first two failures return before the command id is traced. Length and checksum failures
    // come after that line, so they leave two lines each.
    switch (r.status) {
    case proto::RecvStatus::Short:
        a.trace("\n\n\n %s,%s,%d  recvbytes=%d PACKAGE_HEADER_LEN=%d\n", FILE_TAG, FUNCTION_TAG,
                1000, int(n), int(proto::PACKAGE_HEADER_LEN));
        return false;
    case proto::RecvStatus::BadSync:
        a.trace("sync code error\n");
        return false;
    default:
        break;
    }
    a.trace("%s,%s,%d pNet->cmdId =0x%0x\n", FILE_TAG, FUNCTION_TAG, 1008, r.header.cmdId);
    if (r.status == proto::RecvStatus::BadLength) {
        a.trace("cmdData_len error ,cmdData_len=%u ,recvbytes=%d \n", r.header.cmdData_len, int(n));
        return false;
    }
    if (r.status == proto::RecvStatus::BadChecksum) {
        a.trace("cmdData_checksum error ,retCrc=0x%0x ,cmdData_checksum=0x%0x \n",
                r.computedChecksum, r.header.cmdData_checksum);
        return false;
    }
    return true;
}

// Whether an acknowledgement's echo shows what the dialog shows: the work mode,
// the hidden option, the buzzer and the serial line are compared, every other
// set command's acknowledgement counts as it comes.
bool echoMatches(const proto::Received &r, const proto::CommandInfo &c,
                 const ReceiveAction::FormState &form)
{
    namespace field = proto::field;
    switch (c.id) {
    case proto::CMD_SET_WORK_MODE:
        return dataSlot(r, c, field::work_mode) == form.workMode;
    case proto::CMD_SET_HIDDEN_OPTION:
        return dataSlot(r, c, field::hidden_option) == form.hiddenOption;
    case proto::CMD_SET_BUZZER:
        return dataSlot(r, c, field::buzzer) == form.buzzer;
    case proto::CMD_SET_UART:
        // The combo texts go through the same conversion that the serial Set uses to write these
        // fields, so echo and form are compared as numbers. All three must agree.
        return dataInt(r, c, field::uart_baudrate) == SetCommand::textToInt(form.baudText) &&
               dataInt(r, c, field::uart_databits) == SetCommand::textToInt(form.dataBitsText) &&
               dataInt(r, c, field::uart_stopbits) == SetCommand::textToInt(form.stopBitsText);
    default:
        return true;
    }
}

} // namespace

// Takes the text up to the first zero byte or the end of the data, whichever comes first, so the
// reply needs no terminator. The kind is Version for any text; the flag is 1 only on an exact
// match.
void ReceiveAction::takeVersion(const proto::Received &r)
{
    std::string text;
    for (size_t i = proto::VERSION_TEXT_OFFSET; i < r.dataLen && r.data[i] != 0; ++i)
        text += char(r.data[i]);
    kind = Kind::Version;
    clientVersion = text == proto::CLIENT_VERSION_TEXT ? 1 : 0;
    trace(clientVersion ? "ver_client1_1.0:%s\n" : "ver_common_1.0:%s\n", text.c_str());
}

void ReceiveAction::takeDiscovery(const proto::Received &r, uint32_t sourceIp)
{
    // The whole record is filled whatever the reply's length, with 0 in place of missing bytes.
    for (size_t i = 0; i < proto::DISCOVER_DEV_LEN; ++i)
        record.bytes[i] = dataByte(r, i);
    // This must follow the copy, which would otherwise put the address from the reply back over
    // the sender's.
    proto::writeBe32(record.bytes.data() + proto::DISCOVER_IP_OFFSET, sourceIp);
    kind = Kind::Discovery;
}

// Both refusals return without touching the kind, which decide has already set to Ignore, so a
// refused block leaves only a debugger line.
void ReceiveAction::takeParameters(const proto::Received &r, uint32_t sourceIp,
                                   std::optional<uint32_t> readRequestIp)
{
    if (r.dataLen < proto::PARAMETER_BLOCK_LEN) {
        trace("parameter block too short: %u bytes\n", unsigned(r.dataLen));
        return;
    }
    // An empty request address refuses every block, and testing it first keeps the comparison from
    // reading an empty optional.
    if (!readRequestIp || *readRequestIp != sourceIp) {
        trace("parameter block from %u.%u.%u.%u ignored: not the reader asked\n", sourceIp >> 24,
              (sourceIp >> 16) & 255, (sourceIp >> 8) & 255, sourceIp & 255);
        return;
    }
    block = proto::ParameterBlock::fromBytes(r.data, r.dataLen);
    kind = Kind::Parameters;
}

ReceiveAction ReceiveAction::decide(const uint8_t *buf, size_t n, uint32_t sourceIp,
                                    const FormState &form, std::optional<uint32_t> readRequestIp,
                                    bool withTraces)
{
    // Capturing by reference is enough, since the callback is used only during this call and form
    // outlives it.
    return decide(
        buf, n, sourceIp, [&form] { return form; }, readRequestIp, withTraces);
}

ReceiveAction ReceiveAction::decide(const uint8_t *buf, size_t n, uint32_t sourceIp,
                                    const std::function<FormState()> &readForm,
                                    std::optional<uint32_t> readRequestIp, bool withTraces)
{
    ReceiveAction a;
    a.traced = withTraces;
    const proto::Received r = proto::validateVarnel(buf, n);
    // Set before the checks, so a dropped datagram also reports the id found in its header.
    a.cmdId = r.header.cmdId;
    if (!accepted(r, n, a))
        return a;
    // From here on the datagram is valid, and a branch that declines it simply leaves this value
    // in place.
    a.kind = Kind::Ignore;
    switch (r.header.cmdId) {
    case proto::CMD_VERSION_REPLY:
        a.takeVersion(r);
        break;
    case proto::CMD_SEARCH_REPLY:
        a.takeDiscovery(r, sourceIp);
        break;
    case proto::CMD_PARAMETERS_REPLY:
        a.takeParameters(r, sourceIp, readRequestIp);
        break;
    // The conditions run from left to right, so readForm is called only for a reply the command
    // table knows and whose command carries data. An unknown id or an echo that differs stays
    // Ignore.
    default:
        // The acknowledgement of a set command.
        if (const proto::CommandInfo *c = proto::commandForReply(r.header.cmdId))
            if (c->data != proto::Payload::None && echoMatches(r, *c, readForm()))
                a.kind = Kind::Success;
        break;
    }
    return a;
}
