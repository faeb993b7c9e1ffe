// A reader's history as people read it: the journal's write attempts and
// reads in time order, each read that found the reader changed since its
// last known state with the fields that changed.
#pragma once

#include "site/journal.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

namespace site
{

struct HistoryEntry {
    QDateTime time;
    QString readerName;
    QString address;
    // set, restore, apply (a write attempt); read, backup, drift (a block read)
    QString kind;
    bool write = false;
    QString result;  // a write's outcome; a read: "changed" or "unchanged" or "first"
    QString changed; // a write: "true", "false", "unknown"
    QString reason;
    QStringList warnings;
    QString user, host, tool, toolVersion;
    // A write: each field with sent/acknowledged/verified. A read: each field
    // that differs from the last known state (before) to what it read (after).
    QVector<FieldRecord> fields;
};

// Entries whose time is at or after `filter.since`, of the reader named or
// at the address given (every reader when empty). A read is compared with
// the state before it, also when that lies before `since`.
QVector<HistoryEntry> readerHistory(const Journal &journal, const JournalFilter &filter);

// "2026-12-01", "2026-12-01T08:00" (local time), "...Z" or with an offset,
// or a span back from `now`: "7d", "12h", "30m".
std::optional<QDateTime> parseSince(const QString &text, const QDateTime &now);

} // namespace site
