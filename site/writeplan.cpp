/*
 * Turns the difference between two parameter blocks into set commands, and judges the block read
 * back afterwards against what those commands should have left. planWrite compares the blocks
 * slice by slice and records the block as it was and as it should become; verifyWrite measures the
 * read-back against both, the second for bytes in the slices sent and the first for the rest.
 * restoreTarget builds a target for planWrite, and slicesChangedSince tests a plan against a newer
 * reading of the block. Findings are kept as values first and worded by findingText last. Fields
 * are passed around as pointers into proto::parameterFields() and compared by address.
 */
#include "site/writeplan.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "site/fieldvalues.h"

#include <algorithm>

namespace site
{

using proto::Field;
using proto::FieldInfo;
using proto::FieldKind;
using proto::ParameterBlock;

namespace
{

// Compares raw bytes, not shown values, over the half-open range from offset to end().
bool sliceDiffers(const ParameterBlock &a, const ParameterBlock &b, const Field &f)
{
    return !std::equal(a.data() + f.offset, a.data() + f.end(), b.data() + f.offset);
}

// Both edges may touch: bytes 8 to 11 lie inside a slice of bytes 8 to 15. A field that only
// overlaps a slice in part does not count.
bool inside(const Field &inner, const Field &outer)
{
    return inner.offset >= outer.offset && inner.end() <= outer.end();
}

} // namespace

bool WritePlan::sends(uint32_t cmdId) const
{
    return std::any_of(commands.begin(), commands.end(),
                       [cmdId](const PlannedCommand &c) { return c.cmdId == cmdId; });
}

// Reads the address from `after`, so a set network sent for another byte of its slice yields the
// `ip` the block already had.
uint32_t WritePlan::addressAfter(uint32_t addressBefore) const
{
    return sends(proto::CMD_SET_NETWORK) ? after.u32(proto::field::ip) : addressBefore;
}

// Starts `after` as a copy of `current` and overwrites only the slices that differ. Bytes of
// `target` that no set command covers therefore never enter the plan, and equal blocks give a plan
// without commands.
WritePlan planWrite(const ParameterBlock &current, const ParameterBlock &target,
                    const NameField &name, std::vector<const FieldInfo *> checked)
{
    WritePlan plan;
    plan.before = current;
    plan.after = current;
    for (uint32_t id : proto::writeOrder()) {
        const Field slice = proto::sliceOf(id);
        if (!sliceDiffers(current, target, slice))
            continue;
        plan.after.setBytes(slice, target.data() + slice.offset, slice.width);
        PlannedCommand c;
        c.cmdId = id;
        c.port = proto::portOf(id);
        // The name goes in front of the slice bytes, so it must be assigned before they are
        // appended. It takes no part in the comparison above: a different name alone plans no
        // command.
        if (id == proto::CMD_SET_NETWORK)
            c.data.assign(name.begin(), name.end());
        const std::vector<uint8_t> bytes = target.sliceBytes(id);
        c.data.insert(c.data.end(), bytes.begin(), bytes.end());
        plan.commands.push_back(std::move(c));
    }
    // Measured against `after`, not `target`, so that a difference no command can write is not
    // announced as a change. Commands follow bytes while this list follows sameValue, so the two
    // need not match one to one.
    for (const FieldInfo &f : proto::parameterFields())
        if (!sameValue(f, current, plan.after))
            plan.changes.push_back({&f, shownValue(f, current), shownValue(f, plan.after)});
    plan.checked = std::move(checked);
    return plan;
}

// Bytes outside every slice, and the network slice when it is left out, stay as in `current`, so
// planWrite finds no difference there and sends nothing for them.
ParameterBlock restoreTarget(const ParameterBlock &current, const ParameterBlock &saved,
                             bool withNetwork)
{
    ParameterBlock target = current;
    for (uint32_t id : proto::writeOrder()) {
        if (id == proto::CMD_SET_NETWORK && !withNetwork)
            continue;
        const Field slice = proto::sliceOf(id);
        target.setBytes(slice, saved.data() + slice.offset, slice.width);
    }
    return target;
}

// The outer loop runs over the fields, so the result keeps the order of parameterFields() whatever
// the order of the commands.
std::vector<const FieldInfo *> fieldsWrittenBy(const std::vector<PlannedCommand> &commands)
{
    std::vector<const FieldInfo *> out;
    for (const FieldInfo &f : proto::parameterFields())
        for (const PlannedCommand &c : commands)
            if (inside(f.range, proto::sliceOf(c.cmdId)))
                out.push_back(&f);
    return out;
}

ValueParts valueParts(const FieldInfo &f, const ParameterBlock &block)
{
    ValueParts parts{valueText(f, block), std::string()};
    if (f.kind == FieldKind::Choice || f.kind == FieldKind::Flag) {
        parts.name = proto::valueName(f, numberOf(f, block));
        // Only a choice whose first listed value has a non-empty name gets "unknown". A flag, or a
        // choice listed without names, keeps an empty name and shows as its bare value.
        if (parts.name.empty() && f.kind == FieldKind::Choice && !f.values.empty() &&
            *f.values.front().name)
            parts.name = "unknown";
    }
    return parts;
}

namespace
{

std::string partsText(const ValueParts &v)
{
    return v.name.empty() ? v.value : v.value + " (" + v.name + ")";
}

} // namespace

// `field` is read only in the kinds that concern a field; the unnamed kinds leave it null and use
// `from` and `to`, both inclusive.
std::string findingText(const Finding &f)
{
    const std::string bytes = "bytes " + std::to_string(f.from) + " to " + std::to_string(f.to);
    const std::string unchanged = f.sentUnchanged ? " (sent unchanged in the same command)" : "";
    switch (f.kind) {
    case Finding::Kind::ReadsOther:
        return std::string(f.field->name) + ": wrote " + partsText(f.before) + ", reads " +
               partsText(f.after) + unchanged;
    case Finding::Kind::BytesReadOther:
        return std::string(f.field->name) + ": its bytes read back other than sent" + unchanged;
    case Finding::Kind::ChangedUnwritten:
        return std::string(f.field->name) +
               " changed although not written: " + partsText(f.before) + " -> " +
               partsText(f.after);
    case Finding::Kind::UnnamedReadOther:
        return bytes + " read back other than sent";
    case Finding::Kind::UnnamedChanged:
        return bytes + " changed although not written";
    }
    return std::string();
}

// With no commands planned, every byte is held against `before`, since nothing counts as sent.
Verification verifyWrite(const WritePlan &plan, const ParameterBlock &readBack)
{
    Verification v;
    std::vector<Field> sent;
    for (const PlannedCommand &c : plan.commands)
        sent.push_back(proto::sliceOf(c.cmdId));
    auto wasSent = [&](const Field &f) {
        return std::any_of(sent.begin(), sent.end(), [&](const Field &s) { return inside(f, s); });
    };
    auto wroteOther = [&](const FieldInfo &f, bool sentUnchanged) {
        Finding finding;
        finding.field = &f;
        finding.before = valueParts(f, plan.after);
        finding.after = valueParts(f, readBack);
        finding.sentUnchanged = sentUnchanged;
        // Bytes that do not show (a slot's upper bytes) differ, the values alike.
        finding.kind = partsText(finding.before) == partsText(finding.after)
                           ? Finding::Kind::BytesReadOther
                           : Finding::Kind::ReadsOther;
        return finding;
    };
    // The fields asked for first; then every other byte of the slices sent,
    // which the reader must hold as sent too.
    for (const FieldInfo *f : plan.checked)
        if (sliceDiffers(plan.after, readBack, f->range))
            v.failureFindings.push_back(wroteOther(*f, false));
    // Marks the bytes that belong to a field. The marking has to come before either `continue` in
    // the loop below, or the byte pass at the end would report a field's bytes a second time as
    // unnamed.
    std::vector<bool> named(ParameterBlock::size(), false);
    for (const FieldInfo &f : proto::parameterFields()) {
        for (size_t i = f.range.offset; i < f.range.end(); ++i)
            named[i] = true;
        // Checked fields were compared in the loop above; skipping them here keeps a failure from
        // being listed twice.
        const bool isChecked =
            std::find(plan.checked.begin(), plan.checked.end(), &f) != plan.checked.end();
        if (wasSent(f.range)) {
            if (!isChecked && sliceDiffers(plan.after, readBack, f.range))
                v.failureFindings.push_back(wroteOther(f, true));
            continue;
        }
        if (!sliceDiffers(plan.before, readBack, f.range))
            continue;
        Finding finding;
        finding.kind = Finding::Kind::ChangedUnwritten;
        finding.field = &f;
        finding.before = valueParts(f, plan.before);
        finding.after = valueParts(f, readBack);
        v.warningFindings.push_back(finding);
    }
    // Bytes outside every named field, in runs: inside a slice sent they must
    // read as sent, elsewhere as they were.
    for (size_t i = 0; i < ParameterBlock::size(); ++i) {
        const bool inSent = wasSent(Field{i, 1});
        const ParameterBlock &expected = inSent ? plan.after : plan.before;
        if (named[i] || expected.data()[i] == readBack.data()[i])
            continue;
        // Extends the run while the next byte is unnamed, differs too and is on the same side of
        // the sent boundary, so `expected` holds for the whole run. If unnamed bytes 41 and 42
        // differ and 43 does not, one finding covers 41 to 42.
        size_t end = i;
        while (end + 1 < ParameterBlock::size() && !named[end + 1] &&
               wasSent(Field{end + 1, 1}) == inSent &&
               expected.data()[end + 1] != readBack.data()[end + 1])
            ++end;
        Finding finding;
        finding.kind = inSent ? Finding::Kind::UnnamedReadOther : Finding::Kind::UnnamedChanged;
        finding.from = i;
        finding.to = end;
        (inSent ? v.failureFindings : v.warningFindings).push_back(finding);
        // Resumes after the run: the loop's own increment steps past `end`.
        i = end;
    }
    for (const Finding &f : v.failureFindings)
        v.failures.push_back(findingText(f));
    for (const Finding &f : v.warningFindings)
        v.warnings.push_back(findingText(f));
    // Warnings do not count here: a write can be verified although bytes outside its slices
    // changed.
    v.verified = v.failures.empty();
    return v;
}

std::string changeText(const FieldChange &change)
{
    return std::string(change.field->name) + ": " + change.before + " \u2192 " + change.after;
}

// A change outside the slices to be sent gives false, as does a plan without commands. `now` has
// to be read before the commands go out, since their own effect would count as a change.
bool slicesChangedSince(const WritePlan &plan, const ParameterBlock &now)
{
    return std::any_of(plan.commands.begin(), plan.commands.end(), [&](const PlannedCommand &c) {
        return sliceDiffers(plan.before, now, proto::sliceOf(c.cmdId));
    });
}

std::vector<FieldDifference> diffBlocks(const ParameterBlock &a, const ParameterBlock &b)
{
    std::vector<FieldDifference> out;
    for (const FieldInfo &f : proto::parameterFields())
        if (!sameValue(f, a, b))
            out.push_back({&f, shownValue(f, a), shownValue(f, b)});
    return out;
}

// Complements diffBlocks, which sees named fields only. A byte inside a field is not counted here
// even when sameValue treats the two values as equal.
size_t unnamedBytesDiffering(const ParameterBlock &a, const ParameterBlock &b)
{
    std::vector<bool> named(ParameterBlock::size(), false);
    for (const FieldInfo &f : proto::parameterFields())
        for (size_t i = f.range.offset; i < f.range.end(); ++i)
            named[i] = true;
    size_t n = 0;
    for (size_t i = 0; i < ParameterBlock::size(); ++i)
        n += !named[i] && a.data()[i] != b.data()[i];
    return n;
}

} // namespace site
