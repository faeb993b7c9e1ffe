// Values as people type them for readerctl and in plan cells: checked against
// each field's kind, stored into a block, shown again; FIELD=VALUE assignments
// checked and applied together; --scan address ranges.
//
// Input: [field byte][type byte] value text, then after the first '\n' the
// bytes of a block (zero-filled to its length). The field byte picks a field of
// the table; the type byte gives the affix type the value is checked with
// (0 hex, 1 text, 2 and up none). The value text is also read as blank-
// separated NAME=VALUE assignments and as an address range.
#include "protocol/conversions.h"
#include "protocol/fields.h"
#include "site/fieldvalues.h"
#include "site/readerdiscovery.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace site;

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

uint32_t affixTypeOf(const proto::FieldInfo &f, const proto::ParameterBlock &block)
{
    return block.u32(proto::findField(f.affixType)->range);
}

// A value that was accepted is stored, shown, and taken back as the same value.
void storeAndShow(const proto::FieldInfo &f, const std::string &text, std::optional<uint32_t> type,
                  proto::ParameterBlock block)
{
    const ValueCheck c = checkValue(f, text, type);
    check(c.ok == c.reason.empty());
    if (!c.ok || (f.kind == proto::FieldKind::Affix && !type))
        return; // an affix without its type is only checked, not stored
    check(c.value.field == &f);
    if (f.storage == proto::Storage::Bytes)
        check(c.value.bytes.size() == f.range.width);
    if (f.kind == proto::FieldKind::Affix)
        block.setU32(proto::findField(f.affixType)->range, *type);
    const proto::ParameterBlock before = block;
    storeValue(block, c.value);
    for (size_t i = 0; i < proto::PARAMETER_BLOCK_LEN; ++i)
        check((i >= f.range.offset && i < f.range.end()) || block.data()[i] == before.data()[i]);
    // A number the check let through is the number stored, not a part of it.
    if (isNumeric(f) || f.kind == proto::FieldKind::Ipv4)
        check(numberOf(f, block) == c.value.number);

    // What `get` shows, `set` takes back unchanged.
    const std::string shown = valueText(f, block);
    const ValueCheck again = checkValue(
        f, shown, f.kind == proto::FieldKind::Affix ? std::optional(affixTypeOf(f, block)) : type);
    check(again.ok);
    proto::ParameterBlock copy = block;
    storeValue(copy, again.value);
    check(sameValue(f, copy, block) && valueText(f, copy) == shown);
    check(shownValue(f, block).compare(0, shown.size(), shown) == 0);
}

// Every field of a block as shown is taken back as the number it holds.
void showEveryField(const proto::ParameterBlock &block)
{
    for (const proto::FieldInfo &f : proto::parameterFields()) {
        const std::string shown = valueText(f, block);
        (void)shownValue(f, block);
        const ValueCheck c =
            checkValue(f, shown,
                       f.kind == proto::FieldKind::Affix ? std::optional(affixTypeOf(f, block))
                                                         : std::nullopt);
        if (c.ok && f.storage != proto::Storage::Bytes)
            check(c.value.number == numberOf(f, block));
    }
}

// Blank-separated assignments as on a command line.
void assignments(const std::string &text, const proto::ParameterBlock &block)
{
    std::vector<Assignment> list;
    size_t at = 0;
    while (at < text.size() && list.size() < 16) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        Assignment a;
        std::string error;
        if (parseAssignment(text.substr(at, end - at), a, error)) {
            check(a.field && error.empty());
            list.push_back(a);
        } else {
            check(!error.empty());
        }
        at = end + 1;
    }
    std::string error;
    const bool checked = checkAssignments(list, error);
    const auto next = applyAssignments(block, list, error);
    if (!checked || !next)
        return;
    // Each value given is what the block now holds: storing it again changes nothing.
    for (const Assignment &a : list) {
        const proto::FieldInfo &f = *a.field;
        std::optional<uint32_t> type;
        if (f.kind == proto::FieldKind::Affix)
            type = affixTypeOf(f, *next);
        const ValueCheck c = checkValue(f, a.text, type);
        check(c.ok);
        proto::ParameterBlock copy = *next;
        storeValue(copy, c.value);
        check(copy == *next);
    }
}

void addressRange(const std::string &text)
{
    std::string error;
    const auto r = parseCidr(text, error);
    if (!r) {
        check(!error.empty());
        return;
    }
    check(r->first <= r->last && r->size() <= MAX_SCAN_ADDRESSES);
    if (text.find('/') == std::string::npos)
        check(r->first == r->last && proto::ipv4FromText(text) == r->first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const std::vector<proto::FieldInfo> &fields = proto::parameterFields();
    const proto::FieldInfo &f = fields[data[0] % fields.size()];
    const std::optional<uint32_t> type =
        data[1] < 2 ? std::optional<uint32_t>(data[1]) : std::nullopt;

    const std::string rest(reinterpret_cast<const char *>(data + 2), size - 2);
    const size_t newline = rest.find('\n');
    const std::string text = rest.substr(0, newline);
    const bool blockGiven = newline != std::string::npos;
    proto::ParameterBlock block;
    if (blockGiven)
        block = proto::ParameterBlock::fromBytes(reinterpret_cast<const uint8_t *>(rest.data()) +
                                                     newline + 1,
                                                 rest.size() - newline - 1);

    storeAndShow(f, text, type, block);

    // The same value as FIELD=VALUE agrees with the check without a type.
    Assignment a;
    std::string error;
    check(parseAssignment(std::string(f.name) + "=" + text, a, error) == checkValue(f, text).ok);

    if (blockGiven)
        showEveryField(block);
    assignments(text, block);
    addressRange(text);
    return 0;
}
