// Any datagram through varnel's receive decision, and any block through the
// parameter view: no read past the bytes given, no undefined behaviour.
#include "varnel/exchange/receiveaction.h"
#include "varnel/exchange/shownparameters.h"
#include "varnel/resource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ReceiveAction::FormState form;
    form.workMode = size > 0 ? int8_t(data[0]) : 0;
    form.baudText = "9600";
    form.dataBitsText = "8";
    form.stopBitsText = "1";
    const std::vector<uint8_t> copy(data, data + size);
    const ReceiveAction a =
        ReceiveAction::decide(copy.data(), copy.size(), 0x7F000001u, form, 0x7F000001u);
    if (a.kind == ReceiveAction::Kind::Parameters) {
        ShownParameters::SerialItems items;
        items[IDC_BAUD_RATE] = {"110", "9600", "115200", "128000"};
        items[IDC_DATA_BITS] = {"8", "7"};
        items[IDC_STOP_BITS] = {"1", "2"};
        for (int version : {0, 1})
            (void)ShownParameters::fromBlock(a.block, version, items);
    }
    (void)ReceiveAction::hexDump(copy.data(), copy.size());
    return 0;
}
