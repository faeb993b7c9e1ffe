// The named fields of the parameter block: for each one its name, where it
// sits, how its bytes are stored, what kind of value it holds, the values it
// may take and the set command that writes it. Offsets and widths come from
// the field constants of parameters.h; the writing command from the command
// table of commands.h. Every tool that shows, checks or writes a field by name reads it
// from this one table.
#pragma once

#include "protocol/parameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace proto
{

// How a field's value is laid out in its bytes.
enum class Storage {
    U32,   // unsigned 32-bit little-endian
    Slot,  // value in the first byte of 4; the upper three bytes are kept as they are
    Byte,  // one unsigned byte
    Bytes, // the field's bytes as they are (text, affix)
};

enum class FieldKind {
    Integer, // a number within [min, max]
    Choice,  // one of `values` (named, or plain numbers when the names are empty)
    Flag,    // 0 off, 1 on
    Ipv4,    // dotted address, 0.0.0.0 for none
    Text,    // NUL-terminated text of at most width - 1 bytes
    Affix,   // prefix or suffix bytes, shown and entered by the type in `affixType`
};

struct FieldValueName {
    uint32_t value;
    const char *name; // empty: the value is shown as its number only
};

struct FieldInfo {
    const char *name = "";
    Field range{0, 0};
    Storage storage = Storage::U32;
    FieldKind kind = FieldKind::Integer;
    uint32_t min = 0; // Integer only
    uint32_t max = 0;
    std::vector<FieldValueName> values; // Choice and Flag
    // Affix: the name of the field that says whether the bytes are hex or text.
    const char *affixType = "";
    const char *description = "";
};

// Every named field, in block order. Reserved areas are not listed.
const std::vector<FieldInfo> &parameterFields();
// nullptr when no field has this name.
const FieldInfo *findField(const std::string &name);
// The field at exactly these bytes; nullptr when none is.
const FieldInfo *findField(const Field &range);

// The set command whose data holds the field (from the command table): the
// network group is written by set network, every other field by the command of
// the slice around it. 0 when no command writes it.
uint32_t writingCommand(const FieldInfo &f);

// The name of a value of a Choice or Flag field; empty when it has none.
std::string valueName(const FieldInfo &f, uint32_t value);

// A Choice or Flag field's values as the tools' lists offer them, in table
// order: list position i holds the value at i. Outside the list a position
// follows on from the first value, as the wire values of the windows' boxes
// always have; -1 is then no item.
//
// The list position of `value`; outside the list `value` minus the first
// value, or -1 when that is no int.
int valuePosition(const FieldInfo &f, int64_t value);
// The value at list position `position`; outside the list the first value
// plus `position`, modulo 2^32.
uint32_t valueAtPosition(const FieldInfo &f, int position);

const char *toString(FieldKind k);

} // namespace proto
