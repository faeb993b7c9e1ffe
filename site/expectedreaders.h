// The readers a site acceptance waits to hear from, each known by its address,
// by its name or by both, and which of them have reported. A report belongs to
// the reader at its sender's address, else to the reader its SN names.
#pragma once

#include "site/reportreceiver.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace site
{

struct SitePlan;
struct ReaderInfo;

struct ExpectedReader {
    QString label;        // as the plan or the search gave it
    quint32 address = 0;  // 0 when known by name only
    QString name;         // empty when known by address only
    qint64 count = 0;     // reports heard
    qint64 lastMsecs = 0; // the last one's arrival
    QString lastCard;
    // Why its reports cannot be told apart from another reader's by address
    // (two readers hold it); empty when they can.
    QString conflict;
};

class ExpectedReaders
{
public:
    // A reader cell is an IPv4 address or a reader's name.
    static ExpectedReaders fromPlan(const SitePlan &plan);
    // Readers that share an address with another (by `conflicts`, one text
    // per reader, empty for none) are marked, and a report from that address
    // is credited to neither: only its SN can tell.
    static ExpectedReaders fromDiscovery(const QList<ReaderInfo> &readers,
                                         const QStringList &conflicts = {});
    // Gives every reader known by name only the address a search found it at,
    // so that its reports count by their sender as well as by their SN.
    void resolveNames(const QList<ReaderInfo> &found);
    bool hasNamesOnly() const;

    void add(const QString &label, quint32 address, const QString &name);
    // The expected reader a report is from, or -1.
    int match(const QHostAddress &from, const QString &sn) const;
    // Counts the report to its reader; returns the reader or -1.
    int note(const ReportEvent &event);

    const QVector<ExpectedReader> &readers() const { return readers_; }
    int size() const { return readers_.size(); }
    int reported() const { return reported_; }
    bool allReported() const { return reported_ == readers_.size(); }

private:
    QVector<ExpectedReader> readers_;
    QHash<quint32, int> byAddress_;
    QHash<QString, int> byName_;
    int reported_ = 0;
};

} // namespace site
