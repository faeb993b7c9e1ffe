// The handover report's content, gathered from the journal as plain data:
// the summary, one row per reader, the journal of the period and the series
// its pictures show. Rendering it (HTML, PDF, charts) is handoverreport's.
#pragma once

#include "site/history.h"
#include "site/journal.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVector>

namespace site
{

struct HandoverReader {
    QString name;
    QString address;
    QString network; // "192.0.2.0/24"
    QString firmware;
    // The settings that matter, as shown values.
    QString mode;      // dhcp
    QString output;    // output_type
    QString server;    // server_addr:server_port
    QString lastWrite; // the last verified write: "2026-12-01 10:00Z by user@host (tool)"
    QDateTime lastWriteTime;
    QString lastResult;        // of the last write attempt in the period, empty when none
    bool drifted = false;      // its last read found it changed, no write since
    QStringList driftedFields; // those fields
    QDateTime firstReport, lastReport;
    int reports = 0;
};

struct HandoverData {
    QDateTime generated;
    QDateTime since; // invalid: the whole journal
    QString journalPath;
    QVector<HandoverReader> readers; // by address
    int verified = 0;                // readers whose last write in the period was verified
    int failed = 0;                  // ... was not
    int drifted = 0;
    QVector<QPair<QString, int>> networks; // readers per network
    QVector<QPair<QString, int>> firmware; // readers per firmware version ("" unknown)
    QVector<HistoryEntry> journal;         // of the period, oldest first
    QVector<QDateTime> reportTimes;        // acceptance reports of the period
};

HandoverData gatherHandover(const Journal &journal, const QDateTime &since,
                            const QDateTime &now = QDateTime::currentDateTimeUtc());

// "2026-12-18 09:41Z"
QString handoverTime(const QDateTime &t);

} // namespace site
