#include "varnel/exchange/setcommand.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/discovery.h"
#include "protocol/fields.h"
#include "protocol/parameters.h"
#include "varnel/exchange/formcontrols.h"
#include "varnel/exchange/shownparameters.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace
{

using proto::Field;
using proto::ParameterBlock;
namespace field = proto::field;
using namespace varnelform;

// A prefix or suffix as written from the form: whether its text was valid and
// the debugger lines its hexadecimal bytes make. Only the command that carries
// it reports them.
struct AffixWrite {
    Field field{};
    bool valid = false;
    std::vector<std::string> traces;
};

// The whole form written into one block, with 0 in every byte it does not
// supply; each Set command sends its own slice of it.
struct FormBlock {
    ParameterBlock block;
    std::vector<AffixWrite> affixes; // in block order
};

// A text field: at most width - 1 bytes, never ending inside a character.
void setText(ParameterBlock &b, const Field &f, const std::string &s)
{
    b.setText(f, proto::utf8Prefix(s, f.width - 1));
}

// An affix field in the form `selection` chooses; not valid when a hexadecimal
// text holds something other than hex digits.
void setAffix(FormBlock &out, const Field &f, const std::string &s, int selection)
{
    AffixWrite w;
    w.field = f;
    const auto bytes = proto::affixFromTextVarnel(s, uint32_t(selection));
    w.valid = bytes.has_value();
    if (w.valid) {
        out.block.setBytes(f, bytes->data(), bytes->size());
        const size_t decoded = selection == 0 ? std::min<size_t>(s.size(), 31) / 2 : 0;
        for (size_t i = 0; i < decoded; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "data[%d]:0x%02x\n", int(i), (*bytes)[i]);
            w.traces.push_back(line);
        }
    }
    out.affixes.push_back(std::move(w));
}

// Output type values 1 to 7 and 9 to 11: the list has no item for 8.
int outputTypeValue(int selection)
{
    const std::vector<uint32_t> &offered = ShownParameters::outputTypes();
    if (selection >= 0 && size_t(selection) < offered.size())
        return int(offered[size_t(selection)]);
    return selection <= 6 ? selection + 1 : selection + 2;
}

// Control `c`'s value written into its field (and the field it also sets).
void writeControl(FormBlock &out, const FormControl &c, const FormValues &form)
{
    ParameterBlock &b = out.block;
    const ControlValue &v = form[c.id];
    switch (c.conversion) {
    case Conversion::Int32:
        b.setU32(c.field, uint32_t(v.number));
        if (c.alsoSets.width)
            b.setU32(c.alsoSets, uint32_t(v.number));
        break;
    case Conversion::SignedByte:
    case Conversion::Byte:
        b.setU8(c.field, uint8_t(v.number));
        break;
    case Conversion::OutputType:
        b.setU8(c.field, uint8_t(outputTypeValue(v.number)));
        break;
    case Conversion::CardInput:
        b.setU8(c.field, uint8_t(proto::valueAtPosition(*proto::findField(c.field), v.number)));
        break;
    case Conversion::Address:
        b.setU32(c.field, v.address);
        break;
    case Conversion::Text:
        setText(b, c.field, v.text);
        break;
    case Conversion::Pulse:
        b.setU32(c.field, uint32_t(v.number / 100));
        break;
    case Conversion::Serial:
        b.setU32(c.field, uint32_t(SetCommand::textToInt(v.text)));
        break;
    case Conversion::Affix:
        setAffix(out, c.field, v.text, form[c.affixTypeControl].number);
        break;
    }
}

bool inside(const Field &f, const Field &range)
{
    return f.offset >= range.offset && f.end() <= range.end();
}

// The form's controls whose fields lie in `range` written into one block.
FormBlock formBlock(const FormValues &f, const Field &range)
{
    FormBlock out;
    for (const FormControl &c : formControls())
        if (inside(c.field, range))
            writeControl(out, c, f);
    return out;
}

} // namespace

const std::vector<uint32_t> &SetCommand::ids()
{
    static const std::vector<uint32_t> all = [] {
        std::vector<uint32_t> out;
        for (const proto::Slice &s : proto::setCommandSlices())
            out.push_back(s.cmdId);
        return out;
    }();
    return all;
}

int32_t SetCommand::textToInt(const std::string &text)
{
    const std::string t = text.substr(0, 31);
    size_t i = 0;
    while (i < t.size() && std::isspace(uint8_t(t[i])))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    int64_t v = 0;
    for (; i < t.size() && std::isdigit(uint8_t(t[i])); ++i) {
        v = v * 10 + (t[i] - '0');
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            break;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

SetCommand SetCommand::build(uint32_t cmdId, const FormValues &f)
{
    SetCommand c;
    c.cmdId = cmdId;
    const proto::CommandInfo *command = proto::findCommand(cmdId);
    if (!command || command->data != proto::Payload::Slice) {
        c.refused = true;
        return c;
    }
    const FormBlock form = formBlock(f, Field{0, proto::PARAMETER_BLOCK_LEN});
    c.data = form.block.sliceBytes(cmdId);
    c.pauseMs = command->pauseMs;
    // The first invalid affix of the slice stops the command; affixes before it
    // have made their debugger lines already.
    for (const AffixWrite &a : form.affixes) {
        if (!inside(a.field, command->slice))
            continue;
        if (!a.valid) {
            c.refused = true;
            break;
        }
        c.traces.insert(c.traces.end(), a.traces.begin(), a.traces.end());
    }
    return c;
}

std::vector<uint8_t> SetCommand::networkRecord(const FormValues &f, const std::string &name)
{
    const FormBlock group = formBlock(f, field::network_group);
    const proto::DISCOVER_DEV_T rec = proto::DISCOVER_DEV_T::make(name, group.block);
    return std::vector<uint8_t>(rec.bytes.begin(), rec.bytes.end());
}
