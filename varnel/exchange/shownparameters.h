// A reader's parameter block as the dialog shows it: one value per control.
// Controls that stay as they are have none (the code options of an older
// reader; a serial value no list item begins with).
#pragma once

#include "protocol/parameters.h"
#include "varnel/exchange/formvalues.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ShownParameters {
    // Items of the drop-downs whose selection is found by text, by control id.
    using SerialItems = std::map<int, std::vector<std::string>>;

    // One value per control to fill; a control without one stays as it is.
    FormValues controls;

    // The values of `block` for a reader of `clientVersion` (1: the newer
    // variant); `items` are the lists of the drop-downs read by their text.
    static ShownParameters fromBlock(const proto::ParameterBlock &block, int clientVersion,
                                     const SerialItems &items);

    // The output types the dialog's list offers, in its order: the field
    // table's, without RS485, for which the list has no item.
    static const std::vector<uint32_t> &outputTypes();
    // Selection of the output-type list for a block value: RS485 (8) shows as
    // WG34 (7) does.
    static int outputTypeSelection(int value);
    // Index of the first item that begins with `prefix`, ignoring ASCII case; -1 if none.
    static int findPrefix(const std::vector<std::string> &items, const std::string &prefix);
};
