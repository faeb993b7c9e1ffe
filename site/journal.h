// The site's record: one SQLite file in the user's data folder, shared by
// readerctl and tavrin, that keeps every write attempt (intent before
// anything is sent, each acknowledgement, the outcome), every full block read
// as a snapshot (each distinct block stored once), and every acceptance run
// with the reports it received. Several processes may write it at once: WAL,
// a busy time-out, and every write in an immediate transaction.
#pragma once

#include "protocol/parameters.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <map>
#include <optional>

namespace site
{

struct WritePlan;
struct WriteOutcome;

// Who writes: the tool and its version, the operating-system user, the host.
struct JournalIdentity {
    QString tool;
    QString toolVersion;
    QString user;
    QString host;
};
// The current user and host, for `tool`.
JournalIdentity currentIdentity(const QString &tool, const QString &toolVersion);

// $XDG_DATA_HOME/reader-tools/journal.sqlite (~/.local/share when unset).
QString defaultJournalPath();

// The schema version this build writes; a file of a later one is refused.
constexpr int JOURNAL_SCHEMA_VERSION = 2;

struct FieldRecord {
    QString field;
    QString before;
    QString after;
    bool sent = false;
    bool acknowledged = false;
    bool verified = false;
};

struct AttemptRecord {
    qint64 id = 0;
    QDateTime started; // UTC
    QDateTime finished;
    QString tool, toolVersion, user, host;
    QString kind; // set, restore, apply
    QString readerName;
    QString address;
    QString addressAfter;
    QString result;  // an outcome name; "pending" while none was recorded
    QString changed; // "true", "false", "unknown" (a command sent got no reply)
    QString reason;
    QStringList warnings;
    QVector<FieldRecord> fields;
};

struct SnapshotRecord {
    qint64 id = 0;
    QDateTime time;
    QString readerName;
    QString address;
    QString source; // read, write (the block a write started from), verified, drift
    QString version;
    QString tool, user, host;
    proto::ParameterBlock block;
};

} // namespace site

// Kept in vectors of thousands: moved by copying its bytes.
Q_DECLARE_TYPEINFO(site::SnapshotRecord, Q_MOVABLE_TYPE);

namespace site
{

struct AcceptanceReportRecord {
    qint64 run = 0;
    QDateTime time;
    QString readerName; // the expected reader it belongs to, or empty
    QString address;    // the sender's
    QString sn;
    QString card;
};

struct JournalFilter {
    QString reader; // a name or an address; empty: every reader
    QDateTime since;
};

class Journal
{
public:
    Journal();
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // Opens (or creates) the file and brings its schema up to date. False,
    // with lastError(), when the folder cannot be made, the file is not a
    // journal (or of a later version), or it cannot be written; a file that is
    // there is never replaced. `upTo` stops the migrations early (tests).
    bool open(const QString &path, const JournalIdentity &who, int upTo = JOURNAL_SCHEMA_VERSION);
    void close();
    bool isOpen() const { return open_; }
    QString path() const { return path_; }
    QString lastError() const { return error_; }
    int schemaVersion() const;
    const JournalIdentity &identity() const { return who_; }

    // A write attempt's intent: every change planned, nothing sent yet.
    struct Intent {
        QString kind;
        QString readerName;
        quint32 address = 0;
        const WritePlan *plan = nullptr;
    };
    // An attempt's outcome, each change as it settled, and the block read
    // back (nullptr when there was none).
    struct Outcome {
        qint64 attempt = 0;
        const WriteOutcome *outcome = nullptr;
        const proto::ParameterBlock *readBack = nullptr;
    };
    // Outcomes of earlier attempts and the intents of new ones, in one
    // transaction. `ids` gets the new attempts' ids in the order of `intents`.
    // False when the intents could not be recorded (then nothing of the new
    // attempts may be sent). Outcomes that cannot be recorded do not hold the
    // intents back: they are left out, with the reason in `outcomeError`.
    bool recordAttempts(const QVector<Outcome> &outcomes, const QVector<Intent> &intents,
                        QVector<qint64> *ids, QString *outcomeError);
    // One intent: its id, or nullopt when it could not be recorded.
    std::optional<qint64> beginAttempt(const QString &kind, const QString &readerName,
                                       quint32 address, const WritePlan &plan);
    // One outcome.
    bool finishAttempt(qint64 attempt, const WriteOutcome &outcome,
                       const proto::ParameterBlock *readBack);

    // A full block read, `source` saying by what.
    bool recordRead(const QString &readerName, quint32 address, const proto::ParameterBlock &block,
                    const QString &source, const QString &version = QString());
    struct Read {
        QString readerName;
        quint32 address = 0;
        proto::ParameterBlock block;
        QString version;
    };
    // Many reads in one transaction.
    bool recordReads(const QVector<Read> &reads, const QString &source);

    // An acceptance run and the reports it received.
    std::optional<qint64> beginAcceptance(const QString &transport, int port);
    bool recordReport(qint64 run, const AcceptanceReportRecord &report);
    bool finishAcceptance(qint64 run);

    // Reading, oldest first.
    QVector<AttemptRecord> attempts(const JournalFilter &filter = {}) const;
    QVector<SnapshotRecord> reads(const JournalFilter &filter = {}, bool withBlocks = false) const;
    QVector<AcceptanceReportRecord> acceptanceReports(const JournalFilter &filter = {}) const;
    // The last block read or verified of each reader, by name (the reader's
    // last known state).
    QVector<SnapshotRecord> lastStates() const;

private:
    bool exec(const QString &sql);
    // The statement prepared once per connection and kept for reuse.
    QSqlQuery &statement(const QString &sql);
    bool run(QSqlQuery &q, const QVariantList &values);
    std::optional<qint64> insertAttempt(const Intent &intent, const QString &now);
    bool updateAttempt(const Outcome &o, const QString &now);
    bool begin();
    bool commit();
    void rollback();
    bool checkKind();
    bool migrate(int upTo);
    std::optional<qint64> snapshotId(const proto::ParameterBlock &block);
    bool insertRead(const QString &readerName, quint32 address, qint64 snapshot,
                    const QString &source, const QString &version, const QString &time);
    bool fail(const QString &what, const QString &detail);
    QString startedAt(qint64 attempt);

    std::map<QString, QSqlQuery> statements_; // its nodes stay put: references hold
    QSqlQuery unprepared_;                    // returned when a statement cannot be prepared
    QString connection_;
    QString path_;
    QString error_;
    JournalIdentity who_;
    bool open_ = false;
};

// Outcome names as the journal keeps them.
QString journalTime(const QDateTime &t);

} // namespace site
