/*
 * Merges two journal queries into one timeline: the write attempts, copied over, and the block
 * reads, turned into entries by comparing each with the last known block of the same reader name.
 * The two groups are appended one after the other and sorted by time at the end. The second
 * function turns typed text into the moment that such a query can start from.
 */
#include "site/history.h"

#include "site/writeplan.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace site
{

QVector<HistoryEntry> readerHistory(const Journal &journal, const JournalFilter &filter)
{
    QVector<HistoryEntry> out;
    for (const AttemptRecord &a : journal.attempts(filter)) {
        HistoryEntry e;
        e.time = a.started;
        e.readerName = a.readerName;
        e.address = a.address;
        e.kind = a.kind;
        e.write = true;
        e.result = a.result;
        e.changed = a.changed;
        e.reason = a.reason;
        e.warnings = a.warnings;
        e.user = a.user;
        e.host = a.host;
        e.tool = a.tool;
        e.toolVersion = a.toolVersion;
        e.fields = a.fields;
        out.append(e);
    }
    // Every read of the reader(s), so that the first one of the period has the
    // state before it to compare with.
    JournalFilter all = filter;
    // An invalid time makes the journal leave out its time condition, while the reader condition
    // of the filter stays.
    all.since = QDateTime();
    QHash<QString, proto::ParameterBlock> last;
    for (const SnapshotRecord &s : journal.reads(all, true)) {
        const auto it = last.constFind(s.readerName);
        const bool had = it != last.constEnd();
        // A copy is needed, because the insert below replaces the very value that the iterator
        // points to.
        const proto::ParameterBlock before = had ? *it : proto::ParameterBlock();
        // Done before the skips below, so that blocks seen by writes and reads older than the
        // period still move the state to compare with.
        if (s.source != QLatin1String("read-back"))
            last.insert(s.readerName, s.block);
        // A write's own reads are shown by the write.
        if (s.source == QLatin1String("write") || s.source == QLatin1String("verified") ||
            s.source == QLatin1String("read-back"))
            continue;
        if (filter.since.isValid() && s.time < filter.since)
            continue;
        HistoryEntry e;
        e.time = s.time;
        e.readerName = s.readerName;
        e.address = s.address;
        e.kind = s.source;
        e.user = s.user;
        e.host = s.host;
        e.tool = s.tool;
        if (!had) {
            e.result = QStringLiteral("first");
        } else {
            for (const FieldDifference &d : diffBlocks(before, s.block)) {
                FieldRecord f;
                f.field = QString::fromLatin1(d.field->name);
                f.before = QString::fromStdString(d.a);
                f.after = QString::fromStdString(d.b);
                e.fields.append(f);
            }
            e.result = e.fields.isEmpty() ? QStringLiteral("unchanged") : QStringLiteral("changed");
        }
        out.append(e);
    }
    // Stable, so at equal times a write stays before a read and reads keep the order of their ids.
    std::stable_sort(out.begin(), out.end(),
                     [](const HistoryEntry &a, const HistoryEntry &b) { return a.time < b.time; });
    return out;
}

std::optional<QDateTime> parseSince(const QString &text, const QDateTime &now)
{
    static const QRegularExpression span(QStringLiteral("^(\\d{1,6})([dhm])$"));
    const QRegularExpressionMatch m = span.match(text.trimmed());
    if (m.hasMatch()) {
        const qint64 n = m.captured(1).toLongLong();
        const qint64 unit = m.captured(2) == QLatin1String("d")   ? 86400
                            : m.captured(2) == QLatin1String("h") ? 3600
                                                                  : 60;
        // "7d" gives 7 * 86400 = 604800 seconds back. Six digits at most keep the product far
        // inside 64 bits.
        return now.addSecs(-n * unit);
    }
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        // A plain date counts from local midnight.
        t = QDateTime(d, QTime(0, 0), Qt::LocalTime);
    }
    return t;
}

} // namespace site
