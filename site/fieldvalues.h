// Field values as people type and read them: checking a value against its
// field's kind, storing it into a block, and showing a field of a block. Plain
// C++; the field table is protocol's.
#pragma once

#include "protocol/fields.h"
#include "protocol/parameters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace site
{

// FIELD=VALUE as given on a command line or in a plan cell.
struct Assignment {
    const proto::FieldInfo *field = nullptr;
    std::string text;
};

// A value checked against its field, ready to be stored.
struct FieldValue {
    const proto::FieldInfo *field = nullptr;
    uint32_t number = 0;        // Integer, Choice, Flag, Ipv4
    std::vector<uint8_t> bytes; // Text and Affix: exactly the field's width, NUL-padded
};

struct ValueCheck {
    bool ok = false;
    std::string reason; // why the value is refused, for a message "FIELD: reason"
    FieldValue value;
};

// Checks `text` for field `f`. Numbers are decimal; a Choice or Flag also takes
// the name of a value (case, blanks, '-' and '_' ignored). An Affix is read as
// hexadecimal digit pairs or as text according to `affixType` (0 hex, other
// values text); without it only what holds for both forms is checked.
ValueCheck checkValue(const proto::FieldInfo &f, const std::string &text,
                      std::optional<uint32_t> affixType = std::nullopt);

// "name=value": the field must exist and the value pass checkValue (affixes as
// far as they can be checked without the type). False with "name: reason".
bool parseAssignment(const std::string &text, Assignment &out, std::string &error);

// Checks a whole set of assignments before anything is read or sent: each value,
// and no field given twice. An affix whose type field is also given is checked
// fully. False with the first problem.
bool checkAssignments(const std::vector<Assignment> &assignments, std::string &error);

// Applies assignments to a copy of `current`. Affixes are read by their type as
// it will be after the write (the type given with them, else the block's).
// nullopt with "field: reason" when a value does not fit.
std::optional<proto::ParameterBlock> applyAssignments(const proto::ParameterBlock &current,
                                                      const std::vector<Assignment> &assignments,
                                                      std::string &error);

void storeValue(proto::ParameterBlock &block, const FieldValue &value);

// The field's number (Integer, Choice, Flag, Ipv4 fields).
uint32_t numberOf(const proto::FieldInfo &f, const proto::ParameterBlock &block);
// True for the kinds whose value is a number (Integer, Choice, Flag).
bool isNumeric(const proto::FieldInfo &f);

// The value as `set` takes it back: a number, a dotted address, the text, or
// the affix as hex pairs or text by its type.
std::string valueText(const proto::FieldInfo &f, const proto::ParameterBlock &block);
// For people: valueText plus the value's name in brackets, "6 (WG26)".
std::string shownValue(const proto::FieldInfo &f, const proto::ParameterBlock &block);

// True when the field holds the same value in both blocks (a slot by its first
// byte, an affix also by how its type shows it).
bool sameValue(const proto::FieldInfo &f, const proto::ParameterBlock &a,
               const proto::ParameterBlock &b);

} // namespace site
