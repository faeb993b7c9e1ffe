/*
 * Folds the journal's records into one row per known reader, plus totals and the series for the
 * charts. gatherHandover() first makes the rows from the last states, then finds them again by
 * name to add firmware, writes, drift and reports. Later records overwrite earlier ones, so their
 * order matters. Sorting and counting come last, when the rows are complete.
 */
#include "site/handover.h"

#include "protocol/conversions.h"
#include "protocol/fields.h"
#include "site/fieldvalues.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace site
{

namespace
{

QString shown(const char *field, const proto::ParameterBlock &block)
{
    return QString::fromStdString(shownValue(*proto::findField(field), block));
}

QString networkOf(const proto::ParameterBlock &block)
{
    const quint32 ip = block.u32(proto::field::ip);
    const quint32 mask = block.u32(proto::field::netmask);
    int bits = 0;
    for (quint32 m = mask; m & 0x80000000u; m <<= 1)
        ++bits;
    return QStringLiteral("%1/%2")
        .arg(QString::fromStdString(proto::ipv4ToText(ip & mask)))
        .arg(bits);
}

quint32 addressValue(const QString &text)
{
    const auto a = proto::ipv4FromText(text.toStdString());
    return a ? *a : 0;
}

QVector<QPair<QString, int>> counted(const QMap<QString, int> &m)
{
    QVector<QPair<QString, int>> out;
    // The map yields its keys in order, and the stable sort keeps that order among equal counts.
    for (auto it = m.begin(); it != m.end(); ++it)
        out.append({it.key(), it.value()});
    // Most readers first; equal counts by name.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    return out;
}

} // namespace

QString handoverTime(const QDateTime &t)
{
    return t.isValid() ? t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm'Z'")) : QString();
}

HandoverData gatherHandover(const Journal &journal, const QDateTime &since, const QDateTime &now)
{
    HandoverData d;
    d.generated = now;
    d.since = since;
    d.journalPath = journal.path();
    JournalFilter period;
    period.since = since;
    d.journal = readerHistory(journal, period);

    QHash<QString, int> index;
    // Last states aren't limited to the period, so a reader untouched since then still gets a row,
    // with lastResult empty.
    for (const SnapshotRecord &s : journal.lastStates()) {
        HandoverReader r;
        r.name = s.readerName;
        r.address = QString::fromStdString(proto::ipv4ToText(s.block.u32(proto::field::ip)));
        r.network = networkOf(s.block);
        r.mode = shown("dhcp", s.block);
        r.output = shown("output_type", s.block);
        r.server = shown("server_addr", s.block) + QLatin1Char(':') + shown("server_port", s.block);
        index.insert(r.name, d.readers.size());
        d.readers.append(r);
    }
    // The firmware a reader last said it runs.
    for (const SnapshotRecord &s : journal.reads())
        if (!s.version.isEmpty() && index.contains(s.readerName))
            d.readers[index[s.readerName]].firmware = s.version;
    // A write overrules an earlier drift. Only a verified one replaces lastWrite, so after a
    // failed attempt the row shows the failure in lastResult next to the older verified write.
    for (const HistoryEntry &e : d.journal) {
        const auto it = index.constFind(e.readerName);
        if (it == index.constEnd())
            continue;
        HandoverReader &r = d.readers[*it];
        if (e.write) {
            r.lastResult = e.result;
            r.drifted = false;
            r.driftedFields.clear();
            if (e.result == QLatin1String("verified")) {
                r.lastWriteTime = e.time;
                r.lastWrite = QStringLiteral("%1 by %2@%3 (%4)")
                                  .arg(handoverTime(e.time), e.user, e.host, e.tool);
            }
        } else if (e.result == QLatin1String("changed")) {
            r.drifted = true;
            r.driftedFields.clear();
            for (const FieldRecord &f : e.fields)
                r.driftedFields << f.field;
        }
    }
    for (const AcceptanceReportRecord &a : journal.acceptanceReports(period)) {
        // Taken before the name lookup, so reports from readers without a row still reach the time
        // chart.
        d.reportTimes.append(a.time);
        const auto it = index.constFind(a.readerName);
        if (it == index.constEnd())
            continue;
        HandoverReader &r = d.readers[*it];
        if (!r.firstReport.isValid())
            r.firstReport = a.time;
        r.lastReport = a.time;
        ++r.reports;
    }
    std::stable_sort(d.readers.begin(), d.readers.end(),
                     [](const HandoverReader &a, const HandoverReader &b) {
                         return addressValue(a.address) < addressValue(b.address);
                     });
    QMap<QString, int> networks, firmware;
    for (const HandoverReader &r : d.readers) {
        ++networks[r.network];
        ++firmware[r.firmware];
        // A reader without a write in the period counts as neither verified nor failed.
        if (r.lastResult == QLatin1String("verified"))
            ++d.verified;
        else if (!r.lastResult.isEmpty())
            ++d.failed;
        if (r.drifted)
            ++d.drifted;
    }
    d.networks = counted(networks);
    d.firmware = counted(firmware);
    return d;
}

} // namespace site
