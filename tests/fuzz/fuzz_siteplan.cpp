// What readerctl reads from files: a site plan (CSV) with its values applied to
// a block, and a block file of arbitrary bytes shown, compared and planned.
#include "site/siteplan.h"
#include "site/writeplan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const site::SitePlan plan =
        site::parseSitePlan(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!plan.ok && !plan.rows.isEmpty())
        abort(); // a refused plan gives no rows
    const bool isBlock = size >= proto::PARAMETER_BLOCK_LEN;
    proto::ParameterBlock block;
    if (isBlock)
        block = proto::ParameterBlock::fromBytes(data, size);
    for (const site::PlanRow &row : plan.rows) {
        if (row.reader.isEmpty())
            abort();
        std::string error;
        if (const auto target = site::applyAssignments(block, row.assignments, error)) {
            const site::WritePlan p = site::planWrite(block, *target, site::NameField{}, {});
            if (!site::verifyWrite(p, p.after).verified)
                abort(); // the planned block verifies itself
        }
    }
    // Any block as a saved file against a factory-empty reader, both ways
    // (shorter inputs would only compare the empty block with itself).
    if (!isBlock)
        return 0;
    const proto::ParameterBlock empty;
    site::diffBlocks(block, empty);
    const proto::ParameterBlock target = site::restoreTarget(empty, block, true);
    const site::WritePlan p =
        site::planWrite(empty, target, site::NameField{}, site::fieldsWrittenBy({}));
    site::verifyWrite(p, block);
    return 0;
}
