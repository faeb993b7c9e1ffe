// Received datagrams under both tools' rules, and the decoding of what they
// carry: the discovery record, the parameter block and its image, and the
// affix and IPv4 text conversions fed from the same bytes.
#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/discovery.h"
#include "protocol/packet.h"
#include "protocol/parameters.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace proto;

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkReceived(const Received &r, const uint8_t *buf, size_t n)
{
    if (r.status != RecvStatus::Ok)
        return;
    check(n >= PACKAGE_HEADER_LEN);
    check(r.data == buf + PACKAGE_HEADER_LEN);
    check(r.dataLen == r.header.cmdData_len && r.dataLen <= n - PACKAGE_HEADER_LEN);
}

void decodeBlock(const uint8_t *p, size_t n)
{
    const ParameterBlock block = ParameterBlock::fromBytes(p, n);
    ParameterImage image;
    image.copyFrom(block, Field{0, PARAMETER_BLOCK_LEN});
    for (const Field &f : {field::server_addr, field::ntp_addr, field::backup_addr,
                           field::cloud_text(0), field::cloud_text(5)}) {
        check(block.text(f).size() <= f.width);
        check(image.text(f).size() <= f.width);
    }
    for (const Slice &s : setCommandSlices()) {
        check(block.sliceBytes(s.cmdId).size() == s.range.width);
        const auto fromImage = image.sliceBytes(s.cmdId);
        check(fromImage.empty() || fromImage == block.sliceBytes(s.cmdId));
    }
    (void)block.u32(field::uart_baudrate);
    (void)block.slot(field::output_type);

    // Affix fields as each tool shows them; tavrin's hex form stores back
    // to what was shown.
    for (const Field &f :
         {field::tavrin_prefix, field::tavrin_suffix, field::card_prefix, field::card_suffix}) {
        const uint8_t *field = block.data() + f.offset;
        const std::string hex = affixToText(field, AFFIX_HEX);
        check(hex.size() <= 2 * AFFIX_LEN);
        check(affixToText(affixFromTextTavrin(hex, AFFIX_HEX).data(), AFFIX_HEX) == hex);
        check(affixToText(field, AFFIX_TEXT).size() <= AFFIX_LEN);
    }
    const uint32_t ip = block.u32(field::ip);
    check(ipv4FromText(ipv4ToText(ip)) == ip);
}

void convertText(const uint8_t *p, size_t n)
{
    const std::string text(reinterpret_cast<const char *>(p), n);
    if (const auto ip = ipv4FromText(text))
        check(ipv4FromText(ipv4ToText(*ip)) == ip);
    for (uint32_t type : {AFFIX_HEX, AFFIX_TEXT}) {
        (void)affixFromTextTavrin(text, type);
        (void)affixFromTextVarnel(text, type);
    }
    const std::string cut = utf8Prefix(text, AFFIX_LEN - 1);
    check(cut.size() <= AFFIX_LEN - 1 && text.compare(0, cut.size(), cut) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Received t = validateTavrin(data, size);
    const Received v = validateVarnel(data, size);
    checkReceived(t, data, size);
    checkReceived(v, data, size);
    // With a good sync word the two rules differ only on a header-only packet
    // whose checksum byte is not 0xFF.
    if (t.status == RecvStatus::Ok && v.status != RecvStatus::BadSync)
        check(v.status == RecvStatus::Ok);

    for (const Received *r : {&t, &v}) {
        if (r->status != RecvStatus::Ok)
            continue;
        if (r->header.cmdId == CMD_SEARCH_REPLY) {
            const DISCOVER_DEV_T d = DISCOVER_DEV_T::fromBytes(r->data, r->dataLen);
            check(d.name().size() <= DEVICE_NAME_LEN);
            (void)d.ip();
        } else if (r->header.cmdId == CMD_PARAMETERS_REPLY) {
            decodeBlock(r->data, r->dataLen);
        } else if (isSetCommand(r->header.cmdId)) {
            ParameterBlock block;
            (void)block.applySlice(r->header.cmdId, r->data, r->dataLen);
        }
    }

    // The raw bytes as records and texts, whatever the header says.
    const DISCOVER_DEV_T d = DISCOVER_DEV_T::fromBytes(data, size);
    check(d.name().size() <= DEVICE_NAME_LEN);
    decodeBlock(data, size);
    convertText(data, size);
    return 0;
}
