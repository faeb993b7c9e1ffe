/*
 * Turns typed text into checked field values, writes them into a parameter block and prints a
 * block's fields back as text. Input goes through checkValue(), which picks its rules by the
 * field's kind; storeValue() then picks the write by the field's storage. parseAssignment() and
 * checkAssignments() store nothing in a block, while applyAssignments() checks again against a
 * real block and stores as it goes. An affix can't be judged alone: a second field says whether
 * its text is hex or characters, so that type has to be known first.
 */
#include "site/fieldvalues.h"

#include "protocol/conversions.h"
#include "site/addresssense.h"

#include <cctype>

namespace site
{

using proto::FieldInfo;
using proto::FieldKind;
using proto::ParameterBlock;
using proto::Storage;

namespace
{

// Lower case without blanks, '-' and '_': "USB virtual keyboard" matches
// "usb_virtual_keyboard".
std::string folded(const std::string &s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '-' && c != '_')
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes digits only: a sign, a blank or an empty text gives nullopt, and so does a number that
// needs more than 32 bits. Leading zeros pass, so "007" is 7.
std::optional<uint32_t> decimal(const std::string &s)
{
    // The largest 32-bit number, 4294967295, has ten digits. Stopping there keeps the 64-bit sum
    // from overflowing, so one range check after the loop is enough.
    if (s.empty() || s.size() > 10)
        return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(v);
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
// below 0x20 and be taken for a control character.
bool hasControl(const std::string &s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

std::string allowedList(const FieldInfo &f)
{
    std::string out;
    for (const proto::FieldValueName &v : f.values) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(v.value);
        if (*v.name)
            out += std::string(" ") + v.name;
    }
    return out;
}

ValueCheck refused(std::string reason)
{
    ValueCheck c;
    c.reason = std::move(reason);
    return c;
}

// The result points at f and doesn't copy it, so the field description has to outlive the check.
ValueCheck accepted(const FieldInfo &f, uint32_t number, std::vector<uint8_t> bytes = {})
{
    ValueCheck c;
    c.ok = true;
    c.value.field = &f;
    c.value.number = number;
    c.value.bytes = std::move(bytes);
    return c;
}

ValueCheck checkAffix(const FieldInfo &f, const std::string &text, std::optional<uint32_t> type)
{
    const size_t width = f.range.width;
    const bool couldBeText = text.size() <= width && !hasControl(text);
    // An untyped affix is accepted without bytes, so that result is a verdict and nothing to
    // store. applyAssignments() passes a type whenever it is going to store one.
    if (!type)
        return couldBeText ? accepted(f, 0)
                           : refused("longer than " + std::to_string(width) +
                                     " bytes or holds a control character");
    // Zeroed at full width, so a shorter value is padded with 00 bytes.
    std::vector<uint8_t> bytes(width, 0);
    if (*type != proto::AFFIX_HEX) {
        if (text.size() > width)
            return refused("text longer than " + std::to_string(width) + " bytes");
        if (hasControl(text))
            return refused("holds a control character");
        for (size_t i = 0; i < text.size(); ++i)
            bytes[i] = uint8_t(text[i]);
        return accepted(f, 0, bytes);
    }
    if (text.size() % 2 != 0)
        return refused("hex bytes are pairs of digits, \"" + text + "\" has an odd count");
    if (text.size() / 2 > width)
        return refused("more than " + std::to_string(width) + " bytes");
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = proto::hexValue(text[i]);
        const int lo = proto::hexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return refused("\"" + text + "\" is not hexadecimal (the type is hex)");
        if (hi == 0 && lo == 0)
            return refused("a 00 byte would end the bytes early");
        // Two digits make one byte: in "0A1F" the pair at i = 2 gives (1 << 4) | 15, which is
        // 0x1F, in bytes[1].
        bytes[i / 2] = uint8_t((hi << 4) | lo);
    }
    return accepted(f, 0, bytes);
}

} // namespace

// The first broken rule ends the check. The reason doesn't name the field, because the callers put
// the name in front.
ValueCheck checkValue(const FieldInfo &f, const std::string &text,
                      std::optional<uint32_t> affixType)
{
    switch (f.kind) {
    case FieldKind::Integer: {
        const auto v = decimal(text);
        if (!v)
            return refused("\"" + text + "\" is not a whole number");
        if (*v < f.min || *v > f.max)
            return refused(text + " is outside " + std::to_string(f.min) + " to " +
                           std::to_string(f.max));
        return accepted(f, *v);
    }
    case FieldKind::Choice:
    case FieldKind::Flag: {
        // The text may be a number or a name, so both readings are tried: "06" matches the value
        // 6, and a name matches once folded. The test for an empty key keeps a text of blanks and
        // dashes from matching a name that folds to nothing.
        const auto v = decimal(text);
        const std::string key = folded(text);
        for (const proto::FieldValueName &n : f.values) {
            if ((v && *v == n.value) || (*n.name && !key.empty() && key == folded(n.name)))
                return accepted(f, n.value);
        }
        // Tried after the table, so a flag whose own value names include one of these words is
        // settled by the table.
        if (f.kind == FieldKind::Flag) {
            if (key == "yes" || key == "true")
                return accepted(f, 1);
            if (key == "no" || key == "false")
                return accepted(f, 0);
        }
        return refused("\"" + text + "\" is not one of: " + allowedList(f));
    }
    case FieldKind::Ipv4: {
        const auto ip = proto::ipv4FromText(text);
        if (!ip)
            return refused("\"" + text + "\" is not an IPv4 address (a.b.c.d, each 0 to 255)");
        const std::string why = addressValueProblem(f, *ip);
        if (!why.empty())
            return refused(why);
        return accepted(f, *ip);
    }
    case FieldKind::Text: {
        // One byte is kept for the closing NUL: a field 16 bytes wide takes 15.
        const size_t room = f.range.width - 1;
        if (text.size() > room)
            return refused("longer than " + std::to_string(room) + " bytes");
        if (hasControl(text))
            return refused("holds a control character");
        if (f.range.offset == proto::field::server_addr.offset) {
            const std::string why = hostNameProblem(text);
            if (!why.empty())
                return refused(why);
        }
        std::vector<uint8_t> bytes(f.range.width, 0);
        for (size_t i = 0; i < text.size(); ++i)
            bytes[i] = uint8_t(text[i]);
        return accepted(f, 0, bytes);
    }
    case FieldKind::Affix:
        return checkAffix(f, text, affixType);
    }
    return refused("unknown kind");
}

// The first '=' splits, so "a=b=c" is the name "a" with the text "b=c". out is filled before the
// value is checked, so its content counts only when true is returned.
bool parseAssignment(const std::string &text, Assignment &out, std::string &error)
{
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "\"" + text + "\" is not FIELD=VALUE";
        return false;
    }
    const std::string name = text.substr(0, eq);
    const FieldInfo *f = proto::findField(name);
    if (!f) {
        error = name + ": no such field (readerctl fields lists them)";
        return false;
    }
    out.field = f;
    out.text = text.substr(eq + 1);
    const ValueCheck c = checkValue(*f, out.text);
    if (!c.ok) {
        error = name + ": " + c.reason;
        return false;
    }
    return true;
}

namespace
{

const Assignment *given(const std::vector<Assignment> &assignments, const char *name)
{
    for (const Assignment &a : assignments)
        if (a.field && std::string(a.field->name) == name)
            return &a;
    return nullptr;
}

} // namespace

bool checkAssignments(const std::vector<Assignment> &assignments, std::string &error)
{
    for (size_t i = 0; i < assignments.size(); ++i) {
        const Assignment &a = assignments[i];
        if (!a.field) {
            error = "no such field";
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if (assignments[j].field == a.field) {
                error = std::string(a.field->name) + ": given twice";
                return false;
            }
        }
        std::optional<uint32_t> type;
        if (a.field->kind == FieldKind::Affix) {
            if (const Assignment *t = given(assignments, a.field->affixType)) {
                const ValueCheck tc = checkValue(*t->field, t->text);
                // A refused type leaves the affix with no known type here; the refusal itself
                // belongs to the type's own entry in the list.
                if (tc.ok)
                    type = tc.value.number;
            }
        }
        const ValueCheck c = checkValue(*a.field, a.text, type);
        if (!c.ok) {
            error = std::string(a.field->name) + ": " + c.reason;
            return false;
        }
    }
    return true;
}

std::optional<ParameterBlock> applyAssignments(const ParameterBlock &current,
                                               const std::vector<Assignment> &assignments,
                                               std::string &error)
{
    // Works on a copy, so a value refused halfway leaves no partly changed block behind.
    ParameterBlock next = current;
    // Types first, so that an affix is read by the type it will have.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Assignment &a : assignments) {
            // Pass 0 skips the affixes and pass 1 takes nothing else. If the type changes from hex
            // to text together with an affix "AB", pass 1 already sees the text type and stores
            // the two characters 41 42, not the one byte AB.
            if (!a.field || (a.field->kind == FieldKind::Affix) != (pass == 1))
                continue;
            std::optional<uint32_t> type;
            if (a.field->kind == FieldKind::Affix)
                type = next.u32(proto::findField(a.field->affixType)->range);
            const ValueCheck c = checkValue(*a.field, a.text, type);
            if (!c.ok) {
                error = std::string(a.field->name) + ": " + c.reason;
                return std::nullopt;
            }
            storeValue(next, c.value);
        }
    }
    return next;
}

// Relies on a value that passed its check: the field set, the number in range and, for
// Storage::Bytes, the bytes filled. Slot and Byte keep the low 8 bits, so an unchecked 300 would
// be stored as 44.
void storeValue(ParameterBlock &block, const FieldValue &value)
{
    const FieldInfo &f = *value.field;
    switch (f.storage) {
    case Storage::U32:
        block.setU32(f.range, value.number);
        break;
    case Storage::Slot:
        block.setSlot(f.range, uint8_t(value.number));
        break;
    case Storage::Byte:
        block.setU8(f.range, uint8_t(value.number));
        break;
    case Storage::Bytes:
        block.setBytes(f.range, value.bytes.data(), value.bytes.size());
        break;
    }
}

// A field stored as Bytes has no number and gives 0, which looks the same as a stored 0.
uint32_t numberOf(const FieldInfo &f, const ParameterBlock &block)
{
    switch (f.storage) {
    case Storage::U32:
        return block.u32(f.range);
    case Storage::Slot:
    case Storage::Byte:
        return block.u8(f.range);
    case Storage::Bytes:
        break;
    }
    return 0;
}

bool isNumeric(const FieldInfo &f)
{
    return f.kind == FieldKind::Integer || f.kind == FieldKind::Choice || f.kind == FieldKind::Flag;
}

std::string valueText(const FieldInfo &f, const ParameterBlock &block)
{
    switch (f.kind) {
    case FieldKind::Integer:
    case FieldKind::Choice:
    case FieldKind::Flag:
        return std::to_string(numberOf(f, block));
    case FieldKind::Ipv4:
        return proto::ipv4ToText(block.u32(f.range));
    case FieldKind::Text:
        return block.text(f.range);
    case FieldKind::Affix: {
        // The type comes from the same block as the affix, so the text always fits the block being
        // shown.
        const uint32_t type = block.u32(proto::findField(f.affixType)->range);
        return proto::affixToText(block.pointer(f.range.offset), type);
    }
    }
    return {};
}

std::string shownValue(const FieldInfo &f, const ParameterBlock &block)
{
    std::string text = valueText(f, block);
    if (f.kind == FieldKind::Choice || f.kind == FieldKind::Flag) {
        // A number without a name is marked "(unknown)" only for a Choice whose first listed value
        // has a name; otherwise the bare number stands.
        const std::string name = proto::valueName(f, numberOf(f, block));
        if (!name.empty())
            text += " (" + name + ")";
        else if (f.kind == FieldKind::Choice && !f.values.empty() && *f.values.front().name)
            text += " (unknown)";
    }
    return text;
}

bool sameValue(const FieldInfo &f, const ParameterBlock &a, const ParameterBlock &b)
{
    // Both tests are needed: equal bytes read differently under another type, as 41 in hex is "A"
    // in text, and equal texts alone wouldn't prove equal bytes.
    if (f.kind == FieldKind::Affix)
        return valueText(f, a) == valueText(f, b) && a.bytes(f.range) == b.bytes(f.range);
    if (f.storage == Storage::Bytes)
        return a.bytes(f.range) == b.bytes(f.range);
    return numberOf(f, a) == numberOf(f, b);
}

} // namespace site
