// Drift: what changed on readers since the last state these tools verified
// or read, as plain comparisons of the journal's last states with the blocks
// read now.
#pragma once

#include "site/journal.h"
#include "site/writeplan.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace site
{

// A reader as it answers now.
struct ReaderNow {
    QString name;
    quint32 address = 0;
    std::optional<proto::ParameterBlock> block; // nullopt: the read failed
    QString error;
    QString version;
};

struct DriftEntry {
    enum class Kind {
        Unchanged,
        Changed, // fields differ from the last known state
        New,     // answers now, never recorded before
        Missing, // recorded, in the networks searched, does not answer
        Unread,  // answers a search, its block could not be read
    };
    Kind kind = Kind::Unchanged;
    QString name;
    QString address; // now, or the last known one when missing
    QString knownAddress;
    QDateTime knownAt; // the last known state: when, by what, by whom
    QString knownSource;
    QString knownBy;                     // "user@host (tool)"
    std::vector<FieldDifference> fields; // a: the last known value, b: now
    size_t unnamedBytes = 0;
    QString error;
};

const char *driftKindName(DriftEntry::Kind kind);

// One entry per reader answering now and per known reader that is missing
// (only those whose last known address `searched` says was searched), by name,
// in address order.
QVector<DriftEntry> findDrift(const QVector<SnapshotRecord> &known, const QVector<ReaderNow> &now,
                              const std::function<bool(quint32)> &searched);

// Whether any entry is a change, a new or a missing reader.
bool anyDrift(const QVector<DriftEntry> &entries);

} // namespace site
