// The setting tab's form as named values, and the mapping between those values
// and a reader's parameters: one table from each control of the form to the
// block field it shows; a parameter reply to form values and image bytes, and
// form values plus the image to the datagrams of each "Set" button. No widget
// is involved; the window walks the table to copy values in and out.
#pragma once

#include "protocol/commands.h"
#include "protocol/parameters.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace proto
{
struct FieldInfo;
}

// The group box, and so the "Set" button, a control belongs to.
enum class FormGroup { Network, Format, External };

// How a control shows its field.
enum class ControlKind {
    Choice,      // a box whose item i shows the field's value at i (protocol/fields.h)
    NumberItems, // a box whose items are the numbers themselves; written as the text shown
    Flag,        // a check box: 0 off, anything else on
    Number,      // decimal text, `scale` times the field's value
    Address,     // dotted IPv4 text
    Text,        // the server the reader reports to
    Affix,       // hexadecimal pairs or text, by the value of the field's type field
};

// Which output types leave a control enabled (see outputControls()).
enum class OutputUse { Any, Keyboard, Serial, Formats, Affixes, Pulses };

// One control of the form.
struct FormControl {
    const char *field;   // the block field it shows (protocol/fields.h)
    const char *widget;  // its object name in widget.ui
    const char *caption; // the object name of the label that names it, "" for none
    FormGroup group;
    ControlKind kind;
    OutputUse use = OutputUse::Any;
    uint32_t max = 0;          // Number: the largest text accepted
    uint32_t scale = 1;        // Number: shown value per unit of the field
    bool emptyIsZero = false;  // Address: an empty text means 0.0.0.0
    uint32_t fallback = 0;     // NumberItems: shown when the reader's value is no item (0: none)
    const char *alsoSets = ""; // Choice: a second field that takes the same value
};

// Every control of the form, by group in the order its values are checked.
const std::vector<FormControl> &formControls();
// nullptr when no control shows this field.
const FormControl *formControl(const QString &field);
// The controls of one group.
std::vector<const FormControl *> groupControls(FormGroup group);

// What a control holds: a box's current index and text, a line's text, a
// check box's state.
struct ControlValue {
    int index = -1;
    QString text;
    bool checked = false;
    bool operator==(const ControlValue &o) const
    {
        return index == o.index && text == o.text && checked == o.checked;
    }
    bool operator!=(const ControlValue &o) const { return !(*this == o); }
};

// The form: the value of each control, by the name of the field it shows. A
// box set from a reply gets an index (an index outside its items leaves it
// with no current item); a box's text matters only for NumberItems.
using FormValues = QMap<QString, ControlValue>;

// Form values for a parameter block, with the default server host replaced.
FormValues formFromBlock(const proto::ParameterBlock &block);
// Form values for a reader's image, mapped as a parameter reply is: what the
// form showed for that reader after its last read and the Sets since.
FormValues formFromImage(const proto::ParameterImage &image);

// Stores a parameter reply into a reader's image: everything the image holds
// except the cloud group (80 to 407), which keeps its bytes; a server address
// naming the default server host becomes the default server address.
void storeParameterReply(proto::ParameterImage &image, const proto::ParameterBlock &block);

// Which output-dependent control sets the output type at `index` enables; the
// others are disabled. nullopt (no change) for an index that is no output type.
struct OutputControls {
    bool keyboard = false; // the two "last add" check boxes
    bool serial = false;   // baud rate, data bits, stop bits, parity
    bool formats = false;  // code and card output formats
    bool affixes = false;  // both affix types and the four affix texts
    bool pulses = false;   // the two Wiegand pulse widths
    bool enables(OutputUse use) const;
};
std::optional<OutputControls> outputControls(int outputTypeIndex);
// The fields behind the controls the output type at `index` greys out.
std::vector<QString> greyedFields(int outputTypeIndex);

// A request ready for the wire: command id and data.
struct Command {
    uint32_t cmdId;
    std::vector<uint8_t> data;
};

// A group's requests in sending order, or the field (by name) whose text holds
// no valid value, which stopped them.
struct GroupRequests {
    QString invalid;
    std::vector<Command> commands;
};

// Set network: one command 32 carrying the reader's name (16 bytes) and the
// network group. Set format: the format group of the command table's write
// order (6, 8, 10, 38, 12, 14, 44, 28); set external: the external group (40,
// 18, 16, 22); each the image's slice after the form's values are stored in
// it. The image changes only when no value is refused.
GroupRequests groupRequests(FormGroup group, const FormValues &form, proto::ParameterImage &image,
                            const QByteArray &name = QByteArray());

// The image's bytes at their block offsets (the extended options stay zero).
proto::ParameterBlock blockOf(const proto::ParameterImage &image);
// `block` as it is after `commands` (set commands with block slices).
proto::ParameterBlock afterCommands(proto::ParameterBlock block,
                                    const std::vector<Command> &commands);
// "field: was → is" for each field written by `commands` that the reader holds
// at a value neither read before (`before`) nor sent now (`sent`): what a Set
// wrote over that another tool had changed.
QStringList changedSince(const proto::ParameterBlock &before, const proto::ParameterBlock &sent,
                         const proto::ParameterBlock &reader, const std::vector<Command> &commands);
