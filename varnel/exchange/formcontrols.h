// One row per control of the dialog's parameter form: its id, the kind of
// control that holds it, the block field it stands for and how the two
// convert. Reading the form, showing a block and building each Set command
// walk this table.
#pragma once

#include "protocol/parameters.h"
#include "varnel/exchange/formvalues.h"

#include <vector>

namespace varnelform
{

enum class ControlKind {
    Selection,    // drop-down list: the selected index, -1 when none
    SerialText,   // drop-down list read by its text, shown by the item the value begins with
    Address,      // address field
    Text,         // edit
    DialogInteger // edit exchanged with an integer member of the dialog
};

// How a control's value and its field's bytes convert into each other.
enum class Conversion {
    Int32,      // the field's 32 bits as a signed number, both ways
    SignedByte, // the first byte, shown signed; written as that one byte
    Byte,       // the first byte, unsigned; written as that one byte
    OutputType, // the output-type list's position of the first byte
    CardInput,  // the card-input list's position of the first byte
    Address,    // 32 bits
    Text,       // a text of at most width - 1 bytes, never ending inside a character
    Pulse,      // hundreds of microseconds in the block, microseconds in the form
    Serial,     // a number shown as its decimal text, written as the text reads (atoi)
    Affix       // a prefix or suffix, in the form the affix type gives it
};

struct FormControl {
    int id;
    ControlKind kind;
    proto::Field field;
    Conversion conversion;
    // Shown only for a reader of the newer variant; otherwise left as it is.
    bool newerOnly = false;
    // A second field written with the same value (the one type of both code affixes).
    proto::Field alsoSets{};
    // Affix: the field that says how the block holds it, and the control that
    // says how the form's text is written.
    proto::Field affixType{};
    int affixTypeControl = 0;
};

// Every control of the form, in the order the dialog fills it.
const std::vector<FormControl> &formControls();

// The value control `c` shows for `block`. A serial control's is its text;
// which item that selects is the list's business.
ControlValue valueFromBlock(const FormControl &c, const proto::ParameterBlock &block);

} // namespace varnelform
