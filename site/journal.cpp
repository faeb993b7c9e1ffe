/*
 * Keeps write attempts, block reads and acceptance runs in an SQLite file. open() checks what the
 * file is before it changes anything, then switches it to WAL and brings the schema up to date.
 * Attempts and reads are recorded in immediate transactions: an attempt is inserted as pending,
 * later updated with its outcome, and the blocks seen are stored once by hash and referred to by
 * rows in reads. Prepared statements are cached for the connection and dropped in close().
 * Recording failures leave a text in error_, while the const queries just return what they have
 * gathered.
 */
#include "site/journal.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "site/readerjob.h"
#include "site/writeplan.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVariant>

#include <pwd.h>
#include <unistd.h>

namespace site
{

namespace
{

// Each step brings the schema from the version before it to its own.
const char *const MIGRATIONS[][8] = {
    // 1: write attempts with their fields, block snapshots and the reads that
    // saw them.
    {"CREATE TABLE attempts(id INTEGER PRIMARY KEY, started TEXT NOT NULL, finished TEXT, "
     "tool TEXT, tool_version TEXT, os_user TEXT, host TEXT, kind TEXT, reader_name TEXT, "
     "address TEXT, address_after TEXT, result TEXT NOT NULL DEFAULT 'pending', "
     "changed TEXT NOT NULL DEFAULT 'false', reason TEXT, warnings TEXT)",
     "CREATE TABLE attempt_fields(attempt INTEGER NOT NULL REFERENCES attempts(id), "
     "position INTEGER NOT NULL, field TEXT NOT NULL, cmd INTEGER NOT NULL, before TEXT, "
     "after TEXT, sent INTEGER NOT NULL DEFAULT 0, acknowledged INTEGER NOT NULL DEFAULT 0, "
     "verified INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(attempt, position))",
     "CREATE TABLE snapshots(id INTEGER PRIMARY KEY, sha256 TEXT NOT NULL UNIQUE, "
     "block BLOB NOT NULL)",
     "CREATE TABLE reads(id INTEGER PRIMARY KEY, time TEXT NOT NULL, reader_name TEXT, "
     "address TEXT, snapshot INTEGER NOT NULL REFERENCES snapshots(id), source TEXT, "
     "version TEXT, tool TEXT, tool_version TEXT, os_user TEXT, host TEXT)",
     "CREATE INDEX attempts_reader ON attempts(reader_name, started)",
     "CREATE INDEX reads_reader ON reads(reader_name, id)", nullptr},
    // 2: acceptance runs and the reports they received.
    {"CREATE TABLE acceptance_runs(id INTEGER PRIMARY KEY, started TEXT NOT NULL, "
     "finished TEXT, transport TEXT, port INTEGER, tool TEXT, tool_version TEXT, os_user TEXT, "
     "host TEXT)",
     "CREATE TABLE acceptance_reports(id INTEGER PRIMARY KEY, run INTEGER NOT NULL "
     "REFERENCES acceptance_runs(id), time TEXT NOT NULL, reader_name TEXT, address TEXT, "
     "sn TEXT, card TEXT)",
     "CREATE INDEX acceptance_reader ON acceptance_reports(reader_name, time)", nullptr},
};
// Row v - 1 holds the step to version v, so raising the version without adding its step stops the
// build. A row has eight slots and must end in nullptr, which leaves room for seven statements.
static_assert(sizeof(MIGRATIONS) / sizeof(MIGRATIONS[0]) == JOURNAL_SCHEMA_VERSION,
              "one migration per schema version");

// How long SQLite keeps retrying on a locked database before the statement fails.
constexpr int BUSY_TIMEOUT_MS = 15000;

QString nowText()
{
    return journalTime(QDateTime::currentDateTimeUtc());
}

// NULL, as in the finish time of an attempt still pending, becomes an invalid time.
QDateTime parseTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    // Sets the zone without moving the clock digits, so text without a zone mark also counts as
    // UTC.
    t.setTimeSpec(Qt::UTC);
    return t;
}

// Zero stands for no address and gives a null string, which the database stores as NULL.
QString ipText(quint32 a)
{
    return a ? QString::fromStdString(proto::ipv4ToText(a)) : QString();
}

QString readerName(const WriteOutcome &o)
{
    return o.name;
}

// "WHERE ..." for a reader (by name or address) and a time, on the given columns.
QString whereClause(const JournalFilter &f, const QString &timeColumn, const QStringList &columns,
                    QVariantList &values)
{
    // The values are appended in the order of their question marks, and callers must bind them in
    // that order. Reader "gate" on two columns with a time gives " WHERE (reader_name = ? OR
    // address = ?) AND time >= ?" and the values gate, gate, time. An empty filter gives an empty
    // string, so the query returns all rows.
    QStringList parts;
    if (!f.reader.isEmpty()) {
        QStringList any;
        for (const QString &c : columns) {
            any << c + QStringLiteral(" = ?");
            values << f.reader;
        }
        // Without the parentheses AND would bind tighter than OR, and the time would limit just
        // the last column.
        parts << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (f.since.isValid()) {
        // Times are compared as text. That works because journalTime() writes them in one UTC form
        // of fixed width, where alphabetical order is time order.
        parts << timeColumn + QStringLiteral(" >= ?");
        values << journalTime(f.since);
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
}

bool sqliteHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The length is given because the signature ends in a zero byte, which belongs to the 16
    // bytes. A shorter file compares unequal.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

QString journalTime(const QDateTime &t)
{
    // The conversion comes first, so 08:00 at an offset of +02:00 is stored as 06:00:00.000Z.
    // Changing this format would break the text comparison in whereClause() and the sorting by
    // time.
    return t.toUTC().toString(Qt::ISODateWithMs);
}

JournalIdentity currentIdentity(const QString &tool, const QString &toolVersion)
{
    JournalIdentity who;
    who.tool = tool;
    who.toolVersion = toolVersion;
    // The effective user is the one recorded. An id without an account entry is written as its
    // number.
    if (const passwd *pw = ::getpwuid(::geteuid()))
        who.user = QString::fromLocal8Bit(pw->pw_name);
    else
        who.user = QString::number(::geteuid());
    who.host = QSysInfo::machineHostName();
    return who;
}

QString defaultJournalPath()
{
    // GenericDataLocation follows XDG_DATA_HOME and falls back to ~/.local/share.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/reader-tools/journal.sqlite");
}

Journal::Journal()
{
    // Qt keeps connections in a registry of the whole process, by name, so each journal object
    // needs a name of its own. The counter is atomic so that objects made in different threads
    // don't share one.
    static QAtomicInteger<int> count;
    connection_ = QStringLiteral("site-journal-%1").arg(count.fetchAndAddRelaxed(1));
}

Journal::~Journal()
{
    close();
}

void Journal::close()
{
    // Queries have to be gone before the connection is removed, since Qt expects none to be using
    // it by then. This also makes references obtained from statement() invalid.
    statements_.clear();
    unprepared_ = QSqlQuery();
    if (QSqlDatabase::contains(connection_)) {
        {
            // The handle lives in a scope of its own for the same reason: it must be destroyed
            // before removeDatabase(). The false argument keeps the lookup from opening a closed
            // connection again.
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    open_ = false;
}

// Returns false in every case, so that a caller can set the text and leave in one statement. A
// later failure replaces the text of an earlier one.
bool Journal::fail(const QString &what, const QString &detail)
{
    error_ = detail.isEmpty() ? QStringLiteral("the journal %1: %2").arg(path_, what)
                              : QStringLiteral("the journal %1: %2 (%3)").arg(path_, what, detail);
    return false;
}

bool Journal::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(sql))
        return true;
    return fail(QStringLiteral("cannot be written"), q.lastError().text());
}

// The SQL text is the key, so the same text gives back the same prepared query, still carrying the
// bindings and state of its last use.
QSqlQuery &Journal::statement(const QString &sql)
{
    const auto it = statements_.find(sql);
    if (it != statements_.end())
        return it->second;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.prepare(sql)) {
        fail(QStringLiteral("cannot be written"), q.lastError().text());
        // A failed prepare isn't cached, so the next call tries again. The caller gets a reference
        // to this member, which run() and snapshotId() recognise by its address.
        unprepared_ = QSqlQuery();
        return unprepared_;
    }
    return statements_.emplace(sql, q).first->second;
}

bool Journal::run(QSqlQuery &q, const QVariantList &values)
{
    // Why the statement could not be prepared is said already.
    if (&q == &unprepared_)
        return false;
    // Binding goes by position from 0, so the list needs one value for each question mark, in
    // order. A full list also overwrites what the cached query kept from its last use.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (q.exec())
        return true;
    return fail(QStringLiteral("cannot be written"), q.lastError().text());
}

bool Journal::begin()
{
    // Immediate: the write lock is taken (waiting up to the busy time-out)
    // before anything is read, so two writers never deadlock on an upgrade.
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Journal::commit()
{
    if (exec(QStringLiteral("COMMIT")))
        return true;
    // A failed COMMIT can leave the transaction open, and then the next BEGIN would fail.
    rollback();
    return false;
}

void Journal::rollback()
{
    // Doesn't go through exec(), so that a failing rollback can't overwrite the error text that
    // led here.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.exec(QStringLiteral("ROLLBACK"));
}

// The steps go from harmless to lasting: path checks, the signature, a look at the contents, then
// WAL and the migration. An object already open is closed first, so it can be used again for
// another path. `upTo` caps the schema version that the migration aims for.
bool Journal::open(const QString &path, const JournalIdentity &who, int upTo)
{
    close();
    path_ = path;
    who_ = who;
    error_.clear();
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot be made: the folder %1 cannot be created").arg(folder),
                    {});
    // Asked before the database is opened, because opening creates a missing file. An existing
    // file of zero bytes skips the signature check and is taken as a new journal, having neither
    // tables nor a version.
    const bool existed = info.exists();
    if (existed && !info.isFile())
        return fail(QStringLiteral("is not a regular file"), {});
    // A file of another kind is left exactly as it is.
    if (existed && info.size() > 0 && !sqliteHeader(path))
        return fail(QStringLiteral("is not a journal of these tools (not an SQLite file); it "
                                   "was left as it is, move it away to start a new one"),
                    {});
    {
        // The scope ends this handle before close() may have to remove the connection further
        // down.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        if (!db.isValid())
            return fail(QStringLiteral("cannot be opened: the SQLite driver of Qt is missing "
                                       "(Debian package libqt5sql5-sqlite)"),
                        {});
        db.setDatabaseName(path);
        // The driver reads its options when it opens the database, so they have to be set before
        // open().
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BUSY_TIMEOUT_MS));
        if (!db.open())
            return fail(QStringLiteral("cannot be opened"), db.lastError().text());
    }
    // Just a file made here is narrowed to its owner; an existing journal keeps the permissions it
    // has.
    if (!existed)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // What the file is, before anything may change it (the switch to WAL
    // rewrites its header).
    if (!checkKind()) {
        const QString e = error_;
        close();
        error_ = e;
        return false;
    }
    {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()) {
            fail(QStringLiteral("cannot be opened"), q.lastError().text());
            q.finish();
            close();
            return false;
        }
    }
    // In WAL mode this syncs at checkpoints and not at each commit: a power cut may lose the
    // latest commits but doesn't corrupt the file.
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // SQLite keeps this setting per connection, so it is needed at every open. It has no effect
    // inside a transaction and therefore has to come before migrate().
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (!migrate(upTo)) {
        const QString e = error_;
        close();
        error_ = e;
        return false;
    }
    // Set last, because recordAttempts(), recordReads() and beginAcceptance() take it as the sign
    // that the schema is in place.
    open_ = true;
    return true;
}

// A database that never had the number set reports 0, so -1 is free to mean that the query failed.
int Journal::schemaVersion() const
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return -1;
    const int v = q.value(0).toInt();
    q.finish();
    return v;
}

bool Journal::checkKind()
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // SQLite opens a file lazily, so this first query is what makes it read the contents and
    // notice a damaged file.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
        return fail(QStringLiteral("cannot be read; it was left as it is"), q.lastError().text());
    const int tables = q.value(0).toInt();
    q.finish();
    const int version = schemaVersion();
    if (version < 0)
        return fail(QStringLiteral("cannot be read; it was left as it is"), {});
    // From here on the version decides: above the known one is refused, 0 without tables is a new
    // file, 0 with tables belongs to something else, and 1 up to the known version goes on to
    // migrate().
    if (version > JOURNAL_SCHEMA_VERSION)
        return fail(QStringLiteral("was made by a later version of these tools (schema %1, this "
                                   "one knows up to %2); it was left as it is")
                        .arg(version)
                        .arg(JOURNAL_SCHEMA_VERSION),
                    {});
    if (version == 0 && tables > 0)
        return fail(QStringLiteral("is an SQLite file of something else, not a journal of "
                                   "these tools; it was left as it is"),
                    {});
    return true;
}

// All steps share one transaction, and SQLite's version number is part of it, so a failure at any
// step leaves the schema and its number as they were.
bool Journal::migrate(int upTo)
{
    // Also the check that the file can be written at all.
    if (!begin())
        return false;
    // Read again under the lock: another process may have migrated meanwhile.
    const int version = schemaVersion();
    // The upper limit is tested again because a later version of the tools may have migrated the
    // file since checkKind() looked.
    if (version < 0 || version > JOURNAL_SCHEMA_VERSION) {
        rollback();
        return fail(QStringLiteral("cannot be read"), {});
    }
    // A file at version 1 with `upTo` 2 runs MIGRATIONS[1] and is then marked 2. A file already up
    // to date skips the loop, and just the empty transaction is committed.
    for (int v = version + 1; v <= upTo && v <= JOURNAL_SCHEMA_VERSION; ++v) {
        for (const char *const *sql = MIGRATIONS[v - 1]; *sql; ++sql)
            if (!exec(QString::fromLatin1(*sql))) {
                rollback();
                return false;
            }
        if (!exec(QStringLiteral("PRAGMA user_version=%1").arg(v))) {
            rollback();
            return false;
        }
    }
    return commit();
}

// Stores equal blocks once. The hash column is unique, so inserting a known block is ignored
// without an error, and the row already there supplies the id.
std::optional<qint64> Journal::snapshotId(const proto::ParameterBlock &block)
{
    const QByteArray bytes(reinterpret_cast<const char *>(block.data()), int(block.size()));
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QSqlQuery &q =
        statement(QStringLiteral("INSERT OR IGNORE INTO snapshots(sha256, block) VALUES(?, ?)"));
    if (!run(q, {hash, bytes}))
        return std::nullopt;
    // One affected row means the block was new. After an ignored insert the last insert id would
    // belong to some earlier row, so the id has to be looked up by hash.
    if (q.numRowsAffected() == 1)
        return q.lastInsertId().toLongLong();
    QSqlQuery &s = statement(QStringLiteral("SELECT id FROM snapshots WHERE sha256 = ?"));
    // This query doesn't go through run(), whose error text speaks of writing, so the unprepared
    // case is tested here.
    if (&s == &unprepared_)
        return std::nullopt;
    s.bindValue(0, hash);
    if (!s.exec() || !s.next()) {
        fail(QStringLiteral("cannot be read"), s.lastError().text());
        s.finish();
        return std::nullopt;
    }
    const qint64 id = s.value(0).toLongLong();
    // The query stays cached, so it must be reset by hand; left on its row it would keep a read
    // open beyond the commit.
    s.finish();
    return id;
}

// Relies on the caller's transaction, so that a snapshot and the read pointing to it are kept or
// dropped together. The user, host and tool come from the identity given to open().
bool Journal::insertRead(const QString &readerName, quint32 address, qint64 snapshot,
                         const QString &source, const QString &version, const QString &time)
{
    QSqlQuery &q =
        statement(QStringLiteral("INSERT INTO reads(time, reader_name, address, snapshot, source, "
                                 "version, tool, tool_version, os_user, host) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    return run(q, {time, readerName, ipText(address), snapshot, source, version, who_.tool,
                   who_.toolVersion, who_.user, who_.host});
}

std::optional<qint64> Journal::insertAttempt(const Intent &intent, const QString &now)
{
    // The intent just points to the plan, which must be set and stay alive during the call.
    const WritePlan &plan = *intent.plan;
    // The result and changed columns are left out, so the schema's defaults, "pending" and
    // "false", stand until updateAttempt() replaces them.
    QSqlQuery &q =
        statement(QStringLiteral("INSERT INTO attempts(started, tool, tool_version, os_user, "
                                 "host, kind, reader_name, address, address_after) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!run(q, {now, who_.tool, who_.toolVersion, who_.user, who_.host, intent.kind,
                 intent.readerName, ipText(intent.address),
                 ipText(plan.addressAfter(intent.address))}))
        return std::nullopt;
    // Has to be read before the fields are inserted, since SQLite keeps one last insert id per
    // connection and those rows would change it.
    const qint64 id = q.lastInsertId().toLongLong();
    QSqlQuery &f =
        statement(QStringLiteral("INSERT INTO attempt_fields(attempt, position, field, cmd, "
                                 "before, after) VALUES(?, ?, ?, ?, ?, ?)"));
    // Positions count from 0 in plan order, so the third change gets 2. updateAttempt() finds the
    // rows again by the index in the outcome's changes, so both lists must keep the same order.
    int position = 0;
    for (const FieldChange &c : plan.changes)
        if (!run(f, {id, position++, QString::fromLatin1(c.field->name),
                     proto::writingCommand(*c.field), QString::fromStdString(c.before),
                     QString::fromStdString(c.after)}))
            return std::nullopt;
    return id;
}

QString Journal::startedAt(qint64 attempt)
{
    QSqlQuery &q = statement(QStringLiteral("SELECT started FROM attempts WHERE id = ?"));
    q.bindValue(0, attempt);
    // The fallback when the attempt can't be found or read.
    QString t = nowText();
    if (q.exec() && q.next())
        t = q.value(0).toString();
    q.finish();
    return t;
}

bool Journal::updateAttempt(const Outcome &o, const QString &now)
{
    const WriteOutcome &outcome = *o.outcome;
    // Warnings of the write and of its verification become one text joined by newlines. attempts()
    // splits it at the newlines, so a warning has to stay on one line.
    QStringList warnings;
    for (const std::string &w : outcome.warnings)
        warnings << QString::fromStdString(w);
    for (const std::string &w : outcome.verification.warnings)
        warnings << QString::fromStdString(w);
    // The name given with the intent is kept; the outcome's name fills in just when that one is
    // empty or NULL.
    QSqlQuery &q =
        statement(QStringLiteral("UPDATE attempts SET finished = ?, result = ?, changed = ?, "
                                 "reason = ?, warnings = ?, address_after = ?, reader_name = "
                                 "coalesce(nullif(reader_name, ''), ?) WHERE id = ?"));
    if (!run(q, {now, QString::fromLatin1(outcomeName(outcome.result)),
                 QString::fromLatin1(changedName(outcome.changed())), outcome.reason,
                 warnings.join(QLatin1Char('\n')), ipText(outcome.addressAfter),
                 readerName(outcome), o.attempt}))
        return false;
    // Each change as the write settled it.
    QSqlQuery &f = statement(QStringLiteral("UPDATE attempt_fields SET sent = ?, acknowledged = ?, "
                                            "verified = ? WHERE attempt = ? AND position = ?"));
    for (size_t i = 0; i < outcome.changes.size(); ++i) {
        const ChangeResult &c = outcome.changes[i];
        if (!run(f, {int(c.sent), int(c.acknowledged), int(c.verified), o.attempt, int(i)}))
            return false;
    }
    // The block the write started from is a read of its own (kept with the
    // outcome, so that the intent before the first command is small).
    const auto before = snapshotId(outcome.plan.before);
    // Dated with the start of the attempt, not with the time of recording. It is inserted before
    // the block read back, so in id order the state before the write precedes the state after it.
    if (!before || !insertRead(readerName(outcome), outcome.addressBefore, *before,
                               QStringLiteral("write"), {}, startedAt(o.attempt)))
        return false;
    // A null pointer means that no block was read back, and then just the starting block is
    // recorded.
    if (o.readBack) {
        const auto snapshot = snapshotId(*o.readBack);
        // The source decides whether the block counts later: lastStates() and the comparison in
        // readerHistory() pass over "read-back" but accept "verified".
        const QString source = outcome.result == WriteOutcome::Result::Verified
                                   ? QStringLiteral("verified")
                                   : QStringLiteral("read-back");
        if (!snapshot ||
            !insertRead(readerName(outcome), outcome.addressAfter, *snapshot, source, {}, now))
            return false;
    }
    return true;
}

// Finishes earlier attempts and starts new ones in a single commit. A failure among the outcomes
// is reported through `outcomeError` and doesn't fail the call, whereas a failing intent or commit
// undoes everything, the outcomes included.
bool Journal::recordAttempts(const QVector<Outcome> &outcomes, const QVector<Intent> &intents,
                             QVector<qint64> *ids, QString *outcomeError)
{
    if (outcomeError)
        outcomeError->clear();
    if (!open_)
        return fail(QStringLiteral("is not open"), {});
    if (!begin())
        return false;
    // Taken after begin(), which may have waited for another writer. The whole batch shares this
    // time.
    const QString now = nowText();
    if (!outcomes.isEmpty()) {
        // The savepoint lets the outcomes be undone while the transaction stays usable for the
        // intents.
        if (!exec(QStringLiteral("SAVEPOINT outcomes"))) {
            rollback();
            return false;
        }
        bool recorded = true;
        for (const Outcome &o : outcomes)
            if (!updateAttempt(o, now)) {
                recorded = false;
                break;
            }
        // One failing outcome drops the whole set, also those updated before it. The call can
        // still return true, so a caller that passes outcomes needs `outcomeError` to learn of
        // this.
        if (!recorded) {
            if (outcomeError)
                *outcomeError = error_;
            if (!exec(QStringLiteral("ROLLBACK TO outcomes"))) {
                rollback();
                return false;
            }
        }
        // Needed on both paths, because ROLLBACK TO undoes the changes but leaves the savepoint
        // itself in place.
        if (!exec(QStringLiteral("RELEASE outcomes"))) {
            rollback();
            return false;
        }
    }
    // Handed over after the commit alone, so `ids` stays untouched on failure. The ids follow the
    // order of the intents.
    QVector<qint64> made;
    for (const Intent &i : intents) {
        const auto id = insertAttempt(i, now);
        if (!id) {
            rollback();
            return false;
        }
        made.append(*id);
    }
    if (!commit())
        return false;
    if (ids)
        *ids = made;
    return true;
}

std::optional<qint64> Journal::beginAttempt(const QString &kind, const QString &readerName,
                                            quint32 address, const WritePlan &plan)
{
    QVector<qint64> ids;
    if (!recordAttempts({}, {Intent{kind, readerName, address, &plan}}, &ids, nullptr))
        return std::nullopt;
    // One intent was passed and the call succeeded, so there is exactly one id.
    return ids.first();
}

bool Journal::finishAttempt(qint64 attempt, const WriteOutcome &outcome,
                            const proto::ParameterBlock *readBack)
{
    QString outcomeError;
    // True also comes back when just the outcome was rolled back, so the text has to be tested as
    // well before success is reported.
    if (!recordAttempts({Outcome{attempt, &outcome, readBack}}, {}, nullptr, &outcomeError))
        return false;
    if (outcomeError.isEmpty())
        return true;
    error_ = outcomeError;
    return false;
}

bool Journal::recordRead(const QString &readerName, quint32 address,
                         const proto::ParameterBlock &block, const QString &source,
                         const QString &version)
{
    return recordReads({Read{readerName, address, block, version}}, source);
}

bool Journal::recordReads(const QVector<Read> &reads, const QString &source)
{
    if (!open_)
        return fail(QStringLiteral("is not open"), {});
    if (!begin())
        return false;
    // One time for the whole batch, taken once the write lock is held. The batch is recorded
    // completely or not at all.
    const QString now = nowText();
    for (const Read &r : reads) {
        const auto snapshot = snapshotId(r.block);
        if (!snapshot || !insertRead(r.readerName, r.address, *snapshot, source, r.version, now)) {
            rollback();
            return false;
        }
    }
    return commit();
}

std::optional<qint64> Journal::beginAcceptance(const QString &transport, int port)
{
    if (!open_) {
        fail(QStringLiteral("is not open"), {});
        return std::nullopt;
    }
    // Acceptance rows are written without begin() and commit(), so SQLite commits each statement
    // by itself, and reports already received stay when a run is broken off.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO acceptance_runs(started, transport, port, tool, "
                             "tool_version, os_user, host) VALUES(?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &v :
         {QVariant(nowText()), QVariant(transport), QVariant(port), QVariant(who_.tool),
          QVariant(who_.toolVersion), QVariant(who_.user), QVariant(who_.host)})
        q.addBindValue(v);
    if (!q.exec()) {
        fail(QStringLiteral("cannot be written"), q.lastError().text());
        return std::nullopt;
    }
    return q.lastInsertId().toLongLong();
}

bool Journal::recordReport(qint64 run, const AcceptanceReportRecord &r)
{
    // The run has to be an id from beginAcceptance(), since foreign keys are enforced. A report
    // without a valid time is dated with the moment of recording.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO acceptance_reports(run, time, reader_name, address, sn, "
                             "card) VALUES(?, ?, ?, ?, ?, ?)"));
    for (const QVariant &v :
         {QVariant(run),
          QVariant(journalTime(r.time.isValid() ? r.time : QDateTime::currentDateTimeUtc())),
          QVariant(r.readerName), QVariant(r.address), QVariant(r.sn), QVariant(r.card)})
        q.addBindValue(v);
    if (q.exec())
        return true;
    return fail(QStringLiteral("cannot be written"), q.lastError().text());
}

bool Journal::finishAcceptance(qint64 run)
{
    // A run that never gets here keeps NULL as its finish time.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE acceptance_runs SET finished = ? WHERE id = ?"));
    q.addBindValue(nowText());
    q.addBindValue(run);
    if (q.exec())
        return true;
    return fail(QStringLiteral("cannot be written"), q.lastError().text());
}

QVector<AttemptRecord> Journal::attempts(const JournalFilter &filter) const
{
    QVector<AttemptRecord> out;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QVariantList values;
    // The address after the write is searched too, so a write that moved a reader is found under
    // its old and its new address.
    const QString where = whereClause(
        filter, QStringLiteral("started"),
        {QStringLiteral("reader_name"), QStringLiteral("address"), QStringLiteral("address_after")},
        values);
    QSqlQuery q(db);
    // Lets the driver skip keeping rows already passed, as the loop reads them just once.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, started, finished, tool, tool_version, os_user, host, "
                             "kind, reader_name, address, address_after, result, reason, warnings, "
                             "changed FROM attempts") +
              where + QStringLiteral(" ORDER BY started, id"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return out;
    // From attempt id to position in `out`, so that the second query can hand each field to its
    // attempt.
    QHash<qint64, int> index;
    while (q.next()) {
        AttemptRecord a;
        a.id = q.value(0).toLongLong();
        a.started = parseTime(q.value(1));
        a.finished = parseTime(q.value(2));
        a.tool = q.value(3).toString();
        a.toolVersion = q.value(4).toString();
        a.user = q.value(5).toString();
        a.host = q.value(6).toString();
        a.kind = q.value(7).toString();
        a.readerName = q.value(8).toString();
        a.address = q.value(9).toString();
        a.addressAfter = q.value(10).toString();
        a.result = q.value(11).toString();
        a.reason = q.value(12).toString();
        const QString w = q.value(13).toString();
        // Splitting an empty text would give a list with one empty warning.
        if (!w.isEmpty())
            a.warnings = w.split(QLatin1Char('\n'));
        a.changed = q.value(14).toString();
        index.insert(a.id, out.size());
        out.append(a);
    }
    if (out.isEmpty())
        return out;
    QSqlQuery f(db);
    f.setForwardOnly(true);
    // The fields of the attempts listed (those of a period are a range of ids).
    f.prepare(QStringLiteral("SELECT attempt, field, before, after, sent, acknowledged, verified "
                             "FROM attempt_fields WHERE attempt BETWEEN ? AND ? "
                             "ORDER BY attempt, position"));
    // The list is sorted by start time, so its ends need not have the lowest and highest ids, and
    // both are searched for.
    qint64 low = out.first().id, high = out.first().id;
    for (const AttemptRecord &a : out) {
        low = std::min(low, a.id);
        high = std::max(high, a.id);
    }
    f.addBindValue(low);
    f.addBindValue(high);
    // If this query fails, the attempts are still returned, without their fields.
    if (!f.exec())
        return out;
    while (f.next()) {
        const auto it = index.constFind(f.value(0).toLongLong());
        // The range can take in attempts that the filter left out: with 3 and 9 listed, the fields
        // of 5 are fetched too and skipped here.
        if (it == index.constEnd())
            continue;
        FieldRecord r;
        r.field = f.value(1).toString();
        r.before = f.value(2).toString();
        r.after = f.value(3).toString();
        r.sent = f.value(4).toBool();
        r.acknowledged = f.value(5).toBool();
        r.verified = f.value(6).toBool();
        out[*it].fields.append(r);
    }
    return out;
}

namespace
{

// Reads columns by number, so the selects in reads() and lastStates() must keep this order. Column
// 9 is there just when the snapshots are joined; otherwise the block keeps its default value.
SnapshotRecord snapshotFrom(const QSqlQuery &q, bool withBlock)
{
    SnapshotRecord s;
    s.id = q.value(0).toLongLong();
    s.time = parseTime(q.value(1));
    s.readerName = q.value(2).toString();
    s.address = q.value(3).toString();
    s.source = q.value(4).toString();
    s.version = q.value(5).toString();
    s.tool = q.value(6).toString();
    s.user = q.value(7).toString();
    s.host = q.value(8).toString();
    if (withBlock) {
        const QByteArray b = q.value(9).toByteArray();
        s.block = proto::ParameterBlock::fromBytes(reinterpret_cast<const uint8_t *>(b.constData()),
                                                   size_t(b.size()));
    }
    return s;
}

} // namespace

QVector<SnapshotRecord> Journal::reads(const JournalFilter &filter, bool withBlocks) const
{
    QVector<SnapshotRecord> out;
    QVariantList values;
    // The prefixes are needed because the joined tables both have an id column.
    const QString where =
        whereClause(filter, QStringLiteral("r.time"),
                    {QStringLiteral("r.reader_name"), QStringLiteral("r.address")}, values);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Snapshots are joined just when blocks are wanted. The order is that of recording and not of
    // time, as a write's starting block is dated earlier than it is stored.
    q.prepare(QStringLiteral("SELECT r.id, r.time, r.reader_name, r.address, r.source, r.version, "
                             "r.tool, r.os_user, r.host") +
              (withBlocks ? QStringLiteral(", s.block FROM reads r JOIN snapshots s ON s.id = "
                                           "r.snapshot")
                          : QStringLiteral(" FROM reads r")) +
              where + QStringLiteral(" ORDER BY r.id"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return out;
    while (q.next())
        out.append(snapshotFrom(q, withBlocks));
    return out;
}

QVector<SnapshotRecord> Journal::lastStates() const
{
    // The newest is the highest id, not the latest time. With reads 4 (drift), 7 (verified) and 9
    // (read-back) under one name, 7 is returned. A name with nothing but read-backs doesn't
    // appear, nor do reads with an empty name.
    QVector<SnapshotRecord> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // The newest read of each name; a read-back that was not verified does not
    // count as a state these tools know.
    if (!q.exec(QStringLiteral(
            "SELECT r.id, r.time, r.reader_name, r.address, r.source, r.version, r.tool, "
            "r.os_user, r.host, s.block FROM reads r JOIN snapshots s ON s.id = r.snapshot "
            "WHERE r.id IN (SELECT max(id) FROM reads WHERE source <> 'read-back' AND "
            "reader_name <> '' GROUP BY reader_name) ORDER BY r.reader_name")))
        return out;
    while (q.next())
        out.append(snapshotFrom(q, true));
    return out;
}

QVector<AcceptanceReportRecord> Journal::acceptanceReports(const JournalFilter &filter) const
{
    QVector<AcceptanceReportRecord> out;
    QVariantList values;
    const QString where =
        whereClause(filter, QStringLiteral("time"),
                    {QStringLiteral("reader_name"), QStringLiteral("address")}, values);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // The id settles the order of reports with the same millisecond. As in the other queries, a
    // failure gives an empty list, just like a filter that matches nothing.
    q.prepare(QStringLiteral("SELECT run, time, reader_name, address, sn, card FROM "
                             "acceptance_reports") +
              where + QStringLiteral(" ORDER BY time, id"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return out;
    while (q.next()) {
        AcceptanceReportRecord r;
        r.run = q.value(0).toLongLong();
        r.time = parseTime(q.value(1));
        r.readerName = q.value(2).toString();
        r.address = q.value(3).toString();
        r.sn = q.value(4).toString();
        r.card = q.value(5).toString();
        out.append(r);
    }
    return out;
}

} // namespace site
