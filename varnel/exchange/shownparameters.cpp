/*
 * Decodes a parameter block into control values by walking the form's control table once and
 * choosing the decoding by each entry's conversion. Output types and serial values also need a
 * list position: the first comes from a list derived from the field table, the second from a text
 * search in the drop-down's items. SetCommand uses the same output-type list for the way back, so
 * a change to its order affects both directions.
 */
#include "varnel/exchange/shownparameters.h"

#include "varnel/exchange/formcontrols.h"

#include "protocol/conversions.h"
#include "protocol/fields.h"

#include <algorithm>
#include <cctype>

namespace field = proto::field;
using namespace varnelform;

const std::vector<uint32_t> &ShownParameters::outputTypes()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<uint32_t> offered = [] {
        std::vector<uint32_t> out;
        for (const proto::FieldValueName &v : proto::findField(field::output_type)->values)
            if (std::string(v.name) != "RS485")
                out.push_back(v.value);
        return out;
    }();
    return offered;
}

int ShownParameters::outputTypeSelection(int value)
{
    const std::vector<uint32_t> &offered = outputTypes();
    const auto at = std::find(offered.begin(), offered.end(), uint32_t(value));
    if (value >= 0 && at != offered.end())
        return int(at - offered.begin());
    // Reached only for values the list lacks. With 1 to 7 and 9 to 11 offered, 7 is found at index
    // 6 and 9 at index 7, while 8 falls through to 8 - 2 = 6. A value of 0 gives -1, no selection.
    return value <= 7 ? value - 1 : value - 2;
}

int ShownParameters::findPrefix(const std::vector<std::string> &items, const std::string &prefix)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string &item = items[i];
        // Shorter items are skipped first, so the comparison below never indexes past an item's
        // end.
        if (item.size() < prefix.size())
            continue;
        bool same = true;
        // The casts matter because tolower is undefined for negative char values other than EOF.
        for (size_t k = 0; k < prefix.size() && same; ++k)
            same = std::tolower(uint8_t(item[k])) == std::tolower(uint8_t(prefix[k]));
        if (same)
            return int(i);
    }
    return -1;
}

ShownParameters ShownParameters::fromBlock(const proto::ParameterBlock &b, int clientVersion,
                                           const SerialItems &items)
{
    ShownParameters s;
    for (const FormControl &c : formControls()) {
        if (c.newerOnly && clientVersion != 1)
            continue;
        ControlValue v = valueFromBlock(c, b);
        if (c.conversion == Conversion::Serial) {
            const auto list = items.find(c.id);
            // A missing list and a missing item both give -1, and the control is then left out of
            // the result. A block value of 9600 selects the first item that starts with "9600".
            v.number = list == items.end() ? -1 : findPrefix(list->second, v.text);
            if (v.number < 0)
                continue;
        }
        s.controls[c.id] = v;
    }
    return s;
}

ControlValue varnelform::valueFromBlock(const FormControl &c, const proto::ParameterBlock &b)
{
    ControlValue v;
    const proto::Field &f = c.field;
    switch (c.conversion) {
    case Conversion::Int32:
        v.number = int32_t(b.u32(f));
        break;
    case Conversion::SignedByte:
        v.number = b.slot(f);
        break;
    case Conversion::Byte:
        v.number = b.u8(f);
        break;
    case Conversion::OutputType:
        v.number = ShownParameters::outputTypeSelection(b.slot(f));
        break;
    case Conversion::CardInput:
        v.number = proto::valuePosition(*proto::findField(f), b.slot(f));
        break;
    case Conversion::Address:
        v.address = b.u32(f);
        break;
    case Conversion::Text:
        v.text = b.text(f);
        break;
    case Conversion::Pulse:
        // The inverse of the division by 100 in SetCommand: a stored 5 is shown as 500.
        v.number = int32_t(b.u32(f) * 100u);
        break;
    case Conversion::Serial:
        // Written the way the value is shown: a signed decimal number.
        v.text = std::to_string(int32_t(b.u32(f)));
        break;
    case Conversion::Affix:
        // How the bytes become text depends on a second field of the block, the affix type, not on
        // the affix alone.
        v.text = proto::affixToText(b.pointer(f.offset), b.u32(c.affixType));
        break;
    }
    return v;
}
