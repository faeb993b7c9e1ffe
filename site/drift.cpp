/*
 * Compares the recorded snapshots of readers with what was found now, matching them by name. The
 * readers found come first and are sorted into unchanged, changed, new or unread; the records that
 * nobody matched then become missing, provided their address was searched. The merged list is
 * ordered by address.
 */
#include "site/drift.h"

#include "protocol/conversions.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace site
{

namespace
{

QString ipText(quint32 a)
{
    return QString::fromStdString(proto::ipv4ToText(a));
}

quint32 ipValue(const QString &text)
{
    const auto a = proto::ipv4FromText(text.toStdString());
    // Text that is no address gives 0, so such an entry sorts to the front.
    return a ? *a : 0;
}

void setKnown(DriftEntry &e, const SnapshotRecord &s)
{
    e.knownAddress = s.address;
    e.knownAt = s.time;
    e.knownSource = s.source;
    e.knownBy = QStringLiteral("%1@%2 (%3)").arg(s.user, s.host, s.tool);
}

} // namespace

const char *driftKindName(DriftEntry::Kind kind)
{
    switch (kind) {
    case DriftEntry::Kind::Unchanged:
        return "unchanged";
    case DriftEntry::Kind::Changed:
        return "changed";
    case DriftEntry::Kind::New:
        return "new";
    case DriftEntry::Kind::Missing:
        return "missing";
    case DriftEntry::Kind::Unread:
        return "unread";
    }
    return "?";
}

QVector<DriftEntry> findDrift(const QVector<SnapshotRecord> &known, const QVector<ReaderNow> &now,
                              const std::function<bool(quint32)> &searched)
{
    QHash<QString, int> byName;
    // A later record replaces an earlier one of the same name, so the last in the list is the one
    // compared.
    for (int i = 0; i < known.size(); ++i)
        byName.insert(known[i].readerName, i);
    QVector<DriftEntry> out;
    QSet<QString> seen;
    for (const ReaderNow &r : now) {
        DriftEntry e;
        e.name = r.name;
        e.address = ipText(r.address);
        // Noted even if the block could not be read: an unread reader was found and must not be
        // listed as missing too.
        seen.insert(r.name);
        const auto it = byName.constFind(r.name);
        if (it != byName.constEnd())
            setKnown(e, known[*it]);
        if (!r.block) {
            e.kind = DriftEntry::Kind::Unread;
            e.error = r.error;
        } else if (it == byName.constEnd()) {
            e.kind = DriftEntry::Kind::New;
        } else {
            e.fields = diffBlocks(known[*it].block, *r.block);
            e.unnamedBytes = unnamedBytesDiffering(known[*it].block, *r.block);
            // Bytes outside the named fields count as well, so an entry can be changed with an
            // empty field list.
            e.kind = e.fields.empty() && e.unnamedBytes == 0 ? DriftEntry::Kind::Unchanged
                                                             : DriftEntry::Kind::Changed;
        }
        out.append(e);
    }
    for (const SnapshotRecord &s : known) {
        // A record whose address was not searched is left out, since its absence proves nothing.
        if (seen.contains(s.readerName) || !searched(ipValue(s.address)))
            continue;
        DriftEntry e;
        e.kind = DriftEntry::Kind::Missing;
        e.name = s.readerName;
        e.address = s.address;
        setKnown(e, s);
        out.append(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const DriftEntry &a, const DriftEntry &b) {
        const quint32 x = ipValue(a.address), y = ipValue(b.address);
        return x != y ? x < y : a.name < b.name;
    });
    return out;
}

bool anyDrift(const QVector<DriftEntry> &entries)
{
    // An unread reader is not drift, because nothing could be compared.
    return std::any_of(entries.begin(), entries.end(), [](const DriftEntry &e) {
        return e.kind == DriftEntry::Kind::Changed || e.kind == DriftEntry::Kind::New ||
               e.kind == DriftEntry::Kind::Missing;
    });
}

} // namespace site
