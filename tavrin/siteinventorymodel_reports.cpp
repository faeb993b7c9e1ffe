// The inventory during a site acceptance: which readers have reported card
// reads, how often and when last, and rows for senders that match no reader.
#include "tavrin/siteinventorymodel.h"

#include <QCoreApplication>

using namespace proto;

namespace
{

QString translated(const char *text)
{
    return QCoreApplication::translate("SiteTab", text);
}

} // namespace

QString SiteInventoryModel::reportText(const Reader &r, int column, bool inFile) const
{
    const ReportTally &t = r.reports;
    switch (column) {
    case Name:
        if (!t.unknown)
            break;
        return t.lastSn.isEmpty()
                   ? translated(QT_TRANSLATE_NOOP("SiteTab", "unknown sender"))
                   : translated(QT_TRANSLATE_NOOP("SiteTab", "unknown sender, SN %1"))
                         .arg(t.lastSn);
    case Address:
        return t.sender.isEmpty() ? dotted(r.ip()) : t.sender;
    case Reports:
        return t.count ? QString::number(t.count) : QString();
    case LastReport:
        if (!t.count)
            return QString();
        return QStringLiteral("%1  %2").arg(timeText(t.last, inFile), t.lastCard);
    default:
        break;
    }
    // An unknown sender has no network group to show.
    return QString();
}

int SiteInventoryModel::unknownRowAt(uint32_t ip) const
{
    for (int row : byIp_.value(ip))
        if (readers_.at(row).reports.unknown)
            return row;
    return -1;
}

int SiteInventoryModel::noteReport(const QHostAddress &from, const QString &sn, const QString &card,
                                   const QDateTime &when, qint64 count, int maxRows)
{
    bool v4 = false;
    const uint32_t ip = from.toIPv4Address(&v4);
    // The readers have IPv4 addresses only: an IPv6 sender is no row's.
    const QString sender = v4 ? QString() : from.toString();
    int row = -1;
    const QList<int> atAddress = v4 ? byIp_.value(ip) : QList<int>();
    for (int r : atAddress)
        if (row < 0 || QString::fromUtf8(readers_.at(r).name()) == sn)
            row = r;
    if (row < 0 && !sn.isEmpty()) {
        const QList<int> named = byName_.value(sn.toUtf8());
        if (!named.isEmpty())
            row = named.first();
    }
    if (row < 0 && !v4)
        row = unknownSenders_.value(sender, -1);
    if (row < 0 && readers_.size() >= maxRows)
        return -1; // the table is full: the caller counts it
    if (row < 0) {
        // A row of its own, kept out of the name index: unknown senders share
        // no name with each other or with a reader.
        row = readers_.size();
        beginInsertRows(QModelIndex(), row, row);
        Reader r;
        r.record.setIp(ip);
        r.reports.unknown = true;
        r.reports.sender = sender;
        readers_.append(r);
        if (v4)
            byIp_[ip].append(row);
        else
            unknownSenders_.insert(sender, row);
        ++unknownRows_;
        endInsertRows();
    }
    ReportTally &t = readers_[row].reports;
    if (t.count == 0 && count > 0 && !t.unknown)
        ++reportedRows_;
    t.count += count;
    t.last = when;
    t.lastCard = card;
    t.lastSn = sn;
    emit dataChanged(createIndex(row, t.unknown ? 0 : int(Reports)),
                     createIndex(row, t.unknown ? ColumnCount - 1 : int(LastReport)));
    return row;
}

int SiteInventoryModel::adoptUnknownRow(const DISCOVER_DEV_T &record, const QDateTime &when)
{
    const int row = unknownRowAt(record.ip());
    if (row < 0)
        return -1;
    Reader &r = readers_[row];
    removeFromIndexes(row);
    r.record = record;
    r.seen = when;
    r.heard = true;
    r.stale = false;
    r.reports.unknown = false;
    --unknownRows_;
    if (r.reports.count > 0)
        ++reportedRows_;
    addToIndexes(row);
    rowsChanged(QList<int>{row} + sharing(row));
    return row;
}

int SiteInventoryModel::readerCount() const
{
    return readers_.size() - unknownRows_;
}

int SiteInventoryModel::reportedCount() const
{
    return reportedRows_;
}
