// The setting tab's writes in the site's journal: the intent before the first
// request of a Set goes out, the acknowledgements as they come, and the block
// read back once the group's last command is acknowledged. The Set itself
// sends what it always sends; the read-back goes through check_client, apart
// from the configuration socket.
#include "tavrin/widget.h"

#include "protocol/commands.h"
#include "site/client.h"
#include "site/fieldvalues.h"
#include "site/readerjob.h"
#include "tavrin/sitejournal.h"
#include "tavrin/sitetab.h"

#include <QHostAddress>
#include <QPointer>

using namespace proto;

namespace
{

// How long the read-back of a journaled Set waits for the reader.
constexpr int READ_BACK_WAIT_MS = 2000;

site::WritePlan setPlan(const DeviceRecord &read, const std::vector<Command> &commands)
{
    site::WritePlan plan;
    plan.before = blockOf(read.parameters);
    plan.after = afterCommands(plan.before, commands);
    for (const Command &c : commands)
        plan.commands.push_back({c.cmdId, portOf(c.cmdId), c.data});
    plan.checked = site::fieldsWrittenBy(plan.commands);
    for (const FieldInfo *f : plan.checked) {
        // A reader never read: what it held before is not known, and every
        // field of the group is written.
        if (read.loaded != 1) {
            plan.changes.push_back({f, std::string(), site::shownValue(*f, plan.after)});
            continue;
        }
        if (!site::sameValue(*f, plan.before, plan.after))
            plan.changes.push_back(
                {f, site::shownValue(*f, plan.before), site::shownValue(*f, plan.after)});
    }
    return plan;
}

} // namespace

bool Widget::journalSet(const DeviceRecord &read, const std::vector<Command> &commands)
{
    // A Set still waiting for its acknowledgement ends as it stands.
    if (journaled_set.attempt)
        finishJournaledSet(nullptr);
    site::WriteOutcome o;
    o.name = QString::fromUtf8(read.name);
    o.addressBefore = read.ip;
    o.plan = setPlan(read, commands);
    o.addressAfter = o.plan.addressAfter(read.ip);
    o.commands.assign(o.plan.commands.size(), site::CommandState::NotSent);
    QString error;
    site::Journal *j = journal ? journal->open(&error) : nullptr;
    std::optional<qint64> attempt;
    if (j) {
        attempt = j->beginAttempt(QStringLiteral("set"), o.name, read.ip, o.plan);
        if (!attempt)
            error = j->lastError();
    }
    if (!attempt) {
        if (!SiteTab::writeWithoutJournal(this, error)) {
            logLine(tr("%1 Nothing was sent: the site journal cannot be written."));
            return false;
        }
        return true;
    }
    // Every command leaves now, back to back.
    o.commands.assign(o.plan.commands.size(), site::CommandState::Unanswered);
    journaled_set.attempt = *attempt;
    journaled_set.outcome = o;
    return true;
}

void Widget::noteSetReply(uint32_t cmdId, const QHostAddress &sender)
{
    if (!journaled_set.attempt)
        return;
    bool ipv4 = false;
    const uint32_t from = sender.toIPv4Address(&ipv4);
    site::WriteOutcome &o = journaled_set.outcome;
    if (!ipv4 || (from != o.addressBefore && from != o.addressAfter))
        return;
    for (size_t i = 0; i < o.plan.commands.size(); ++i)
        if (replyId(o.plan.commands[i].cmdId) == cmdId)
            o.commands[i] = site::CommandState::Acknowledged;
    if (o.commands.back() == site::CommandState::Acknowledged)
        readBackJournaledSet();
}

bool Widget::openCheckClient()
{
    if (check_client)
        return true;
    check_client = new site::Client(this);
    site::ClientOptions options;
    options.retries = 0; // a late repeat could read what a Set wrote
    options.timeoutMs = READ_BACK_WAIT_MS;
    if (check_client->open(options))
        return true;
    delete check_client;
    check_client = nullptr;
    return false;
}

void Widget::readBackJournaledSet()
{
    const qint64 attempt = journaled_set.attempt;
    if (!openCheckClient()) {
        finishJournaledSet(nullptr);
        return;
    }
    QPointer<Widget> self(this);
    site::readBlock(check_client, journaled_set.outcome.addressAfter,
                    [self, attempt](const site::BlockResult &r) {
                        // A newer Set has ended this one meanwhile.
                        if (self && self->journaled_set.attempt == attempt)
                            self->finishJournaledSet(&r);
                    });
}

void Widget::finishJournaledSet(const site::BlockResult *readBack)
{
    site::WriteOutcome o = journaled_set.outcome;
    const qint64 attempt = journaled_set.attempt;
    journaled_set = JournaledSet();
    using R = site::WriteOutcome::Result;
    const bool allAcknowledged =
        std::all_of(o.commands.begin(), o.commands.end(),
                    [](site::CommandState s) { return s == site::CommandState::Acknowledged; });
    const bool someAcknowledged =
        std::any_of(o.commands.begin(), o.commands.end(),
                    [](site::CommandState s) { return s == site::CommandState::Acknowledged; });
    const proto::ParameterBlock *block = readBack && readBack->ok ? &readBack->block : nullptr;
    if (!allAcknowledged) {
        o.result = someAcknowledged ? R::Partial : R::NoReply;
        o.reason =
            QStringLiteral("no acknowledgement of %1").arg(o.fieldsOf(o.commands.size() - 1));
    } else if (block) {
        o.verification = site::verifyWrite(o.plan, *block);
        // Against a block never read, every byte outside the slices "changed".
        if (o.plan.changes.empty() || o.plan.changes.front().before.empty())
            o.verification.warnings.clear();
        o.result = o.verification.verified ? R::Verified : R::NotVerified;
        if (!o.verification.verified) {
            QStringList failures;
            for (const std::string &f : o.verification.failures)
                failures << QString::fromStdString(f);
            o.reason = failures.join(QStringLiteral("; "));
        }
    } else {
        // Acknowledged, but the reader did not answer the read-back.
        o.result = R::Written;
        o.reason = readBack ? readBack->error : QString();
    }
    site::settleChanges(o, block);
    site::Journal *j = journal ? journal->opened() : nullptr;
    if (j && !j->finishAttempt(attempt, o, block))
        logLine(tr("%1 The outcome of the Set was not recorded in the site journal: %2"),
                j->lastError());
}
