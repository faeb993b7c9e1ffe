/*
 * Turns the states of a write's commands into answers about the whole write and about single
 * fields. A field is tied to a command by position: the command's slice of the parameter block
 * must hold it. The plan's commands and the outcome's states are matched by index, so both lists
 * must keep the same order. settleChanges reads the plan and those states, which therefore have to
 * be in place before it runs.
 */
#include "site/writeresult.h"

#include "protocol/commands.h"

#include <QStringList>

namespace site
{

namespace
{

// The field must fit whole, with ends exclusive: for a slice of 10 to 20, a field at 16 to 20 is
// carried, one at 16 to 21 is not.
bool carries(uint32_t cmdId, const proto::FieldInfo &f)
{
    const proto::Field slice = proto::sliceOf(cmdId);
    return f.range.offset >= slice.offset && f.range.end() <= slice.end();
}

} // namespace

Changed WriteOutcome::changed() const
{
    Changed c = Changed::No;
    for (CommandState s : commands) {
        if (s == CommandState::Acknowledged)
            return Changed::Yes;
        // Not returned yet, because a later acknowledgement outweighs it: Unanswered then
        // Acknowledged gives Yes, Unanswered then NotSent gives Unknown.
        if (s == CommandState::Unanswered)
            c = Changed::Unknown;
    }
    return c;
}

QString WriteOutcome::fieldsOf(size_t command) const
{
    if (command >= plan.commands.size())
        return QString();
    const uint32_t id = plan.commands[command].cmdId;
    QStringList fields;
    for (const FieldChange &c : plan.changes)
        if (carries(id, *c.field))
            fields << QString::fromLatin1(c.field->name);
    if (fields.isEmpty())
        return QString::fromLatin1(proto::findCommand(id)->name);
    return fields.join(QStringLiteral(", "));
}

const char *outcomeName(WriteOutcome::Result r)
{
    switch (r) {
    case WriteOutcome::Result::Verified:
        return "verified";
    case WriteOutcome::Result::Written:
        return "written";
    case WriteOutcome::Result::Planned:
        return "planned";
    case WriteOutcome::Result::BadValue:
        return "bad value";
    case WriteOutcome::Result::NoReply:
        return "no reply";
    case WriteOutcome::Result::NotVerified:
        return "not verified";
    case WriteOutcome::Result::Refused:
        return "refused";
    case WriteOutcome::Result::Partial:
        return "partial";
    }
    return "?";
}

const char *changedName(Changed c)
{
    switch (c) {
    case Changed::No:
        return "false";
    case Changed::Yes:
        return "true";
    case Changed::Unknown:
        return "unknown";
    }
    return "?";
}

void settleChanges(WriteOutcome &o, const proto::ParameterBlock *readBack)
{
    // Cleared first so that a second call rebuilds the list instead of appending duplicates.
    o.changes.clear();
    for (const FieldChange &c : o.plan.changes) {
        ChangeResult r;
        r.field = c.field;
        r.before = c.before;
        r.after = c.after;
        // Stops at the shorter list; a command without a state leaves its fields unsent.
        for (size_t i = 0; i < o.plan.commands.size() && i < o.commands.size(); ++i) {
            if (!carries(o.plan.commands[i].cmdId, *c.field))
                continue;
            r.sent = o.commands[i] != CommandState::NotSent;
            r.acknowledged = o.commands[i] == CommandState::Acknowledged;
        }
        const proto::Field f = c.field->range;
        // Compares the block's raw bytes, not the shown texts. The null test comes before any use
        // of readBack, so without a read-back nothing is verified.
        r.verified = r.acknowledged && readBack &&
                     std::equal(readBack->data() + f.offset, readBack->data() + f.end(),
                                o.plan.after.data() + f.offset);
        o.changes.push_back(r);
    }
}

} // namespace site
