/*
 * Builds a list of awaited readers and credits incoming reports to them. add() fills the list and
 * two hashes that hold list indexes, one by address and one by name; match() looks a sender up
 * through them, and note() counts the hit. Entries are appended and never removed, so the stored
 * indexes stay valid.
 */
#include "site/expectedreaders.h"

#include "site/readerdiscovery.h"
#include "site/siteplan.h"

namespace site
{

ExpectedReaders ExpectedReaders::fromPlan(const SitePlan &plan)
{
    ExpectedReaders e;
    for (const PlanRow &row : plan.rows) {
        QHostAddress a;
        if (a.setAddress(row.reader) && a.protocol() == QAbstractSocket::IPv4Protocol)
            e.add(row.reader, a.toIPv4Address(), QString());
        else
            e.add(row.reader, 0, row.reader);
    }
    return e;
}

ExpectedReaders ExpectedReaders::fromDiscovery(const QList<ReaderInfo> &readers,
                                               const QStringList &conflicts)
{
    ExpectedReaders e;
    for (int i = 0; i < readers.size(); ++i) {
        const QString conflict = conflicts.value(i);
        const ReaderInfo &r = readers[i];
        // A reader in conflict is added with address 0, which keeps it out of byAddress_. Its real
        // address is put back in the record afterwards, so the record shows it but match() can't
        // find it that way.
        e.add(r.name, conflict.isEmpty() ? r.address : 0, r.name);
        e.readers_.last().address = r.address;
        e.readers_.last().conflict = conflict;
    }
    return e;
}

void ExpectedReaders::resolveNames(const QList<ReaderInfo> &found)
{
    for (int i = 0; i < readers_.size(); ++i) {
        ExpectedReader &r = readers_[i];
        if (r.address != 0 || r.name.isEmpty())
            continue;
        const ReaderInfo *hit = findByName(found, r.name, nullptr);
        if (!hit || !identityConflict(found, *hit).isEmpty())
            continue;
        r.address = hit->address;
        // An address already in the hash keeps its first holder; this reader then still matches by
        // name.
        if (!byAddress_.contains(r.address))
            byAddress_.insert(r.address, i);
    }
}

bool ExpectedReaders::hasNamesOnly() const
{
    for (const ExpectedReader &r : readers_)
        if (r.address == 0)
            return true;
    return false;
}

void ExpectedReaders::add(const QString &label, quint32 address, const QString &name)
{
    const int i = readers_.size();
    ExpectedReader r;
    r.label = label;
    r.address = address;
    r.name = name;
    readers_.append(r);
    if (address)
        byAddress_.insert(address, i);
    if (!name.isEmpty())
        byName_.insert(name, i);
}

int ExpectedReaders::match(const QHostAddress &from, const QString &sn) const
{
    bool ok = false;
    const quint32 v4 = from.toIPv4Address(&ok);
    if (ok) {
        const auto it = byAddress_.constFind(v4);
        if (it != byAddress_.constEnd())
            return it.value();
    }
    if (!sn.isEmpty())
        return byName_.value(sn, -1);
    return -1;
}

int ExpectedReaders::note(const ReportEvent &event)
{
    const int i = match(event.address, event.sn());
    if (i < 0)
        return -1;
    ExpectedReader &r = readers_[i];
    // Raises reported_ on a reader's first report only: three reports from one reader add 1, so
    // allReported() compares readers with readers.
    if (r.count++ == 0)
        ++reported_;
    r.lastMsecs = event.msecs;
    r.lastCard = event.card();
    return i;
}

} // namespace site
