// Planning a write to one reader from the block it holds and the block it
// should hold: which set commands to send, in which order, with which data;
// then checking the block read back. Plain C++ over protocol.
#pragma once

#include "protocol/discovery.h"
#include "protocol/fields.h"
#include "protocol/parameters.h"
#include "site/namefield.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace site
{

struct PlannedCommand {
    uint32_t cmdId = 0;
    uint16_t port = 0;
    std::vector<uint8_t> data;
};

struct FieldChange {
    const proto::FieldInfo *field = nullptr;
    std::string before; // shown values
    std::string after;
};

struct WritePlan {
    proto::ParameterBlock before;
    proto::ParameterBlock after;
    // In the command table's write order; set network, when present, is last,
    // so that every other command still reaches the reader at the address it
    // was found at.
    std::vector<PlannedCommand> commands;
    std::vector<FieldChange> changes;
    // Fields the read-back must show at their value in `after`.
    std::vector<const proto::FieldInfo *> checked;

    bool sends(uint32_t cmdId) const;
    // The reader's address once the plan has run (the new `ip` after set network).
    uint32_t addressAfter(uint32_t addressBefore) const;
};

// Commands for every slice that differs between `current` and `target`, the
// data taken from `target` (set network: `name`, then the network group).
// `checked` lists the fields to verify afterwards.
WritePlan planWrite(const proto::ParameterBlock &current, const proto::ParameterBlock &target,
                    const NameField &name, std::vector<const proto::FieldInfo *> checked);

// The block a restore aims at: every slice a set command writes taken from
// `saved`, the network group only when `withNetwork`.
proto::ParameterBlock restoreTarget(const proto::ParameterBlock &current,
                                    const proto::ParameterBlock &saved, bool withNetwork);

// The named fields inside the slices of `commands`.
std::vector<const proto::FieldInfo *> fieldsWrittenBy(const std::vector<PlannedCommand> &commands);

// A field's value in a block as its parts: the value ("6", "192.0.2.1") and,
// for a choice or a flag, the name of that value ("WG26"; "unknown" for a
// number the field does not list), so that a window can word the name in
// its own language.
struct ValueParts {
    std::string value;
    std::string name;
};
ValueParts valueParts(const proto::FieldInfo &f, const proto::ParameterBlock &block);

// One thing a read-back found, as values; findingText() words it in English
// (readerctl, the journal), a window in its language.
struct Finding {
    enum class Kind {
        ReadsOther,       // `field`: wrote `before`, reads `after`
        BytesReadOther,   // `field`'s bytes read back other than sent (the values show alike)
        ChangedUnwritten, // `field` changed although not written: `before` -> `after`
        UnnamedReadOther, // bytes `from` to `to` (in no field) read back other than sent
        UnnamedChanged,   // bytes `from` to `to` (in no field) changed although not written
    };
    Kind kind = Kind::ReadsOther;
    const proto::FieldInfo *field = nullptr;
    ValueParts before, after;
    // The field was not asked for: its command carried it unchanged.
    bool sentUnchanged = false;
    size_t from = 0, to = 0;
};
std::string findingText(const Finding &finding);

struct Verification {
    bool verified = false;
    std::vector<std::string> failures; // "field: wrote X, reads Y"
    std::vector<std::string> warnings; // changes outside the slices sent
    // The same, as values: failures[i] is findingText(failureFindings[i]).
    std::vector<Finding> failureFindings;
    std::vector<Finding> warningFindings;
};

// Compares the block read back after a write with the plan: every checked field
// must hold its planned value, and every other byte of every slice sent must
// read as it was sent (a reader that took the command but changed something
// else in its slice is not verified); any byte that changed against
// `plan.before` outside the slices sent is a warning.
Verification verifyWrite(const WritePlan &plan, const proto::ParameterBlock &readBack);

// "field: before → after", as a dry run and the Site tab's preview list a change.
std::string changeText(const FieldChange &change);

// True when a byte of a slice that `plan` sends differs between `plan.before`
// and `now`: the reader was changed by someone else since the plan was made.
bool slicesChangedSince(const WritePlan &plan, const proto::ParameterBlock &now);

struct FieldDifference {
    const proto::FieldInfo *field = nullptr;
    std::string a; // shown values
    std::string b;
};

// The named fields whose values differ, in block order.
std::vector<FieldDifference> diffBlocks(const proto::ParameterBlock &a,
                                        const proto::ParameterBlock &b);

// Bytes that differ outside every named field (reserved areas).
size_t unnamedBytesDiffering(const proto::ParameterBlock &a, const proto::ParameterBlock &b);

} // namespace site
