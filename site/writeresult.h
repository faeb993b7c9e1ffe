// What a write did to one reader, as every front end tells it (readerctl's
// table, JSON and report, the Site tab, a journal): the overall result, and
// per change whether its command was sent, acknowledged and read back right.
//
// The model, kept stable for everything that stores or shows it:
// - `result`: verified, written, planned, bad value, no reply, not verified,
//   refused, or partial: some set commands were acknowledged and then the
//   write stopped (no reply, or the reader changed by someone else).
// - `changed`: No when no set command reached the reader, Yes once one was
//   acknowledged, Unknown when one was sent and no reply came (it may have
//   been applied, or not).
// - per change (`ChangeResult`): `sent` (its command left this computer),
//   `acknowledged` (the reader answered it), `verified` (the read-back holds
//   the value).
// - `reason` names fields, never command numbers.
#pragma once

#include "site/writeplan.h"

#include <QMetaType>
#include <QString>

#include <string>
#include <vector>

namespace site
{

// How far one planned command got.
enum class CommandState {
    NotSent,
    Unanswered, // sent, and no reply came: it may or may not have been applied
    Acknowledged,
};

// One field the write meant to change, and what became of it.
struct ChangeResult {
    const proto::FieldInfo *field = nullptr;
    std::string before; // shown values
    std::string after;
    bool sent = false;
    bool acknowledged = false;
    bool verified = false; // read back at `after`
};

enum class Changed { No, Yes, Unknown };

struct WriteOutcome {
    enum class Result {
        Verified,    // written and read back as planned (or nothing to write)
        Written,     // written, acknowledged, not read back (verify off)
        Planned,     // dry run
        BadValue,    // a value does not fit the reader's block (affix type); nothing sent
        NoReply,     // a request got no reply before any set command was acknowledged
        NotVerified, // acknowledged, but the read-back differs
        Refused,     // not the reader named, a second reader, an address taken, a move to
                     // an unreachable network, or changed by someone else: nothing sent
        Partial,     // some set commands acknowledged, then the write stopped
    };
    Result result = Result::NoReply;
    QString reason;          // for people: what went wrong, or empty
    bool needsForce = false; // Refused only because the new address needs `force`
    QString name;            // the reader confirmed at the address (empty before that)
    WritePlan plan;
    std::vector<CommandState> commands; // one per plan.commands
    std::vector<ChangeResult> changes;  // one per plan.changes, filled when the job ends
    Verification verification;
    // Said alongside the result, such as a duplicate address that could not be checked.
    std::vector<std::string> warnings;
    quint32 addressBefore = 0;
    quint32 addressAfter = 0;

    bool success() const
    {
        return result == Result::Verified || result == Result::Written || result == Result::Planned;
    }
    Changed changed() const;
    // The planned fields that a command carries ("buzzer", "server_port"), or
    // its name when it carries none of them.
    QString fieldsOf(size_t command) const;
};

const char *outcomeName(WriteOutcome::Result r);
// "true", "false", "unknown".
const char *changedName(Changed c);

// Fills `o.changes` from the plan, the command states and, when the block was
// read back, that block.
void settleChanges(WriteOutcome &o, const proto::ParameterBlock *readBack);

} // namespace site

Q_DECLARE_METATYPE(site::WriteOutcome)
