// The journal on a real SQLite file: schema migrations, files it must refuse
// and leave alone, two processes writing at once, writes journaled field by
// field against simulated readers, and drift against the journal's states.
#include "protocol/commands.h"
#include "readersim/readermodel.h"
#include "readersim/readerspec.h"
#include "readersim/simulator.h"
#include "site/batch.h"
#include "site/client.h"
#include "site/drift.h"
#include "site/history.h"
#include "site/journal.h"
#include "site/journalwrite.h"
#include "site/readerjob.h"
#include "tests/site/assignments.h"
#include "tests/support/factory_readers.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace site;

namespace
{

// Runs jobs and batches against simulated readers and compares three accounts of a write: the
// outcome the job reports, the set commands the simulator logged, and the rows in the journal
// file. init gives each test a simulator with R1 and R2 and a client on its ports; the tests open
// the journal themselves, as how it opens is part of what they check. A JournalWriter must watch a
// job before it starts and be flushed or destroyed before the journal is read. The drift tests
// compare the last states in the journal with blocks taken straight from the simulator.
constexpr quint32 R1 = 0x7F00000B; // 127.0.0.11
constexpr quint32 R2 = 0x7F00000C;

JournalIdentity tester()
{
    return currentIdentity(QStringLiteral("tst_journal"), QStringLiteral("1"));
}

// A file that cannot be opened gives an empty array, while even an empty file has a 32-byte hash.
// Comparing before and after therefore also notices a file that came into being.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A plain SQLite file made with SQL of the test's own.
void makeSqlite(const QString &path, const QStringList &statements)
{
    {
        // The inner block ends the life of db before removeDatabase is called, since a connection
        // must not be removed while a QSqlDatabase object still uses it. A failing check returns
        // from this helper only; the test is marked failed but its caller runs on.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("t"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &s : statements)
            QVERIFY2(QSqlQuery(db).exec(s), qPrintable(s));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("t"));
}

// Puts the state of an attempt's fields on one line, in recorded order, with a dash for a step not
// reached. A field sent and acknowledged but not verified reads "buzzer sa-".
QString fieldsText(const AttemptRecord &a)
{
    QStringList out;
    for (const FieldRecord &f : a.fields)
        out << QStringLiteral("%1 %2%3%4")
                   .arg(f.field)
                   .arg(f.sent ? "s" : "-")
                   .arg(f.acknowledged ? "a" : "-")
                   .arg(f.verified ? "v" : "-");
    return out.join(QStringLiteral(", "));
}

} // namespace

// The simulator, client, path and list of received commands are made anew by init for each test
// and data row; the temporary folder and the Journal object are shared by the whole run. That is
// why cleanup has to close the journal.
class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schemaMigratesAndKeepsWhatWasRecorded();
    void unusableFilesAreRefusedAndLeftAlone_data();
    void unusableFilesAreRefusedAndLeftAlone();
    void twoProcessesWriteAtOnce();
    void batchCommitsEachIntentBeforeItsFirstCommand();
    void outcomeThatCannotBeRecordedHoldsNoWriteBack();
    void writeStoppedHalfWayIsJournaledFieldByField();
    void journalThatCannotBeWrittenStopsTheWrite();
    void recheckAfterTheRunIsJournaled();
    void driftAfterAnotherWriterNotAfterOurOwn();
    void driftNamesNewMissingAndUnread();
    void sinceTakesDatesAndSpans_data();
    void sinceTakesDatesAndSpans();

private:
    WriteOutcome write(quint32 address, const QStringList &assignments);
    QVector<BatchItem> batchReaders(int count);
    QVector<WriteOutcome> runBatch(const QVector<BatchItem> &items, JournalWriter &writer);
    QList<uint> writesReceived() const;

    QTemporaryDir dir;
    // Differs for each test and data row, so no test meets a journal left by another.
    QString path;
    std::unique_ptr<readersim::Simulator> sim;
    std::unique_ptr<Client> client;
    Journal journal;
    // Command ids taken from the simulator's log, in the order logged; writesReceived picks the
    // set commands.
    QList<uint> received;
};

void TestJournal::init()
{
    QVERIFY(dir.isValid());
    // The folder is named after the test, and the row's name is added behind the file name with
    // its blanks replaced. Nothing is created here: opening the journal has to make the folder.
    path = dir.filePath(QStringLiteral("j%1/journal.sqlite").arg(QTest::currentTestFunction()) +
                        QString(QTest::currentDataTag()).replace(' ', '_'));
    sim = std::make_unique<readersim::Simulator>();
    QVERIFY(addFactoryReaders(*sim, {{"R1", R1}, {"R2", R2}}));
    QString error;
    // Port 0 lets the system pick free ports, so runs do not get in each other's way. The client
    // is given the real numbers below.
    QVERIFY2(sim->start(0, 0, &error), qPrintable(error));
    received.clear();
    // Picks the number in brackets out of log lines such as ": set uart (N) data". Lines of
    // another form are ignored. The connection goes away with the simulator, so init does not pile
    // up handlers.
    connect(sim.get(), &readersim::Simulator::logLine, this, [this](const QString &line) {
        const auto m =
            QRegularExpression(QStringLiteral(": [a-z ]+ \\((\\d+)\\) data")).match(line);
        if (m.hasMatch())
            received << m.captured(1).toUInt();
    });
    client = std::make_unique<Client>();
    ClientOptions o;
    // With no retries a command goes out once, so the tests can count commands exactly, and a
    // dropped reply costs one short wait.
    o.timeoutMs = 400;
    o.retries = 0;
    o.searchPort = sim->searchPort();
    o.commandPort = sim->commandPort();
    o.localAddress = 0x7F000001;
    QVERIFY2(client->open(o, &error), qPrintable(error));
}

// Called after failed tests too. The client goes before the simulator it talks to.
void TestJournal::cleanup()
{
    journal.close();
    client.reset();
    sim.reset();
}

// Runs one write to its end as a tool would, with the journal watching, and returns the job's
// outcome. The journal may be closed or locked; the job then has to report that itself.
WriteOutcome TestJournal::write(quint32 address, const QStringList &assignments)
{
    ReaderTarget target;
    target.address = address;
    WriteRequest request;
    request.assignments = assign(assignments);
    WriteJob job(client.get(), target, request);
    JournalWriter writer(&journal);
    // Comes before start, because the intent must be in the journal before the first command is
    // sent.
    writer.watch(&job, QStringLiteral("set"));
    QSignalSpy done(&job, &WriteJob::finished);
    job.start();
    // Longer than the ten seconds or more that a locked journal makes the job wait. On a time-out
    // the test goes on, and its check of the outcome shows the failure.
    if (!done.wait(30000))
        qWarning("the write did not finish");
    // Records what is still waiting, so the caller can read the attempt as soon as this returns.
    writer.flush();
    return job.outcome();
}

// Leaves out reads and searches, so an empty list means that no reader was asked to change
// anything.
QList<uint> TestJournal::writesReceived() const
{
    QList<uint> out;
    for (uint id : received)
        if (proto::isSetCommand(id))
            out << id;
    return out;
}

void TestJournal::schemaMigratesAndKeepsWhatWasRecorded()
{
    // A journal of the first schema, with a write in it.
    QVERIFY2(journal.open(path, tester(), 1), qPrintable(journal.lastError()));
    QCOMPARE(journal.schemaVersion(), 1);
    QCOMPARE(write(R1, {"server_port=8080"}).result, WriteOutcome::Result::Verified);
    journal.close();

    // Opened without a schema number, the file is brought up to the current one.
    QVERIFY2(journal.open(path, tester()), qPrintable(journal.lastError()));
    QCOMPARE(journal.schemaVersion(), JOURNAL_SCHEMA_VERSION);
    const auto attempts = journal.attempts();
    QCOMPARE(attempts.size(), 1);
    QCOMPARE(attempts[0].readerName, QString("R1"));
    QCOMPARE(fieldsText(attempts[0]), QString("server_port sav"));
    // What the new schema adds works on the migrated file.
    const auto run = journal.beginAcceptance(QStringLiteral("http"), 8080);
    QVERIFY(run);
    QVERIFY(journal.recordReport(*run, {*run, {}, "R1", "127.0.0.11", "R1", "12345"}));
    QCOMPARE(journal.acceptanceReports().size(), 1);
    journal.close();
    // WAL: the file is shared by readers and writers at once.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("w"));
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery q(db);
    // SQLite keeps WAL mode in the file itself, so a plain connection that did not ask for it
    // still reports it.
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    QCOMPARE(q.value(0).toString(), QString("wal"));
    q.finish();
    db.close();
    // The handle is emptied first, as removeDatabase expects no object to be using the connection.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("w"));
}

// kind tells the test which file to build; message is a part of the error that must come back.
void TestJournal::unusableFilesAreRefusedAndLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("corrupted") << "garbage"
                               << "not an SQLite file";
    QTest::newRow("truncated journal") << "truncated"
                                       << "cannot";
    QTest::newRow("another program's database") << "foreign"
                                                << "SQLite file of something else";
    QTest::newRow("a later schema") << "later"
                                    << "later version";
    QTest::newRow("folder that cannot be made") << "folder"
                                                << "cannot be created";
}

// Builds an unusable file, tries to open it as a journal, and checks that the error names both the
// trouble and the file and that its bytes are unchanged. A write attempted afterwards must be
// refused before a set command goes out.
void TestJournal::unusableFilesAreRefusedAndLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QString file = path;
    if (kind == "garbage") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    } else if (kind == "truncated") {
        // A real journal cut short, its header intact.
        QVERIFY(journal.open(file, tester()));
        QCOMPARE(write(R1, {"server_port=8080"}).result, WriteOutcome::Result::Verified);
        journal.close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The first 100 bytes of an SQLite file are its header, so the file still looks like a
        // database until its pages are read.
        const QByteArray head = f.read(100);
        f.resize(0);
        // Reading the header left the position at 100, and resize does not move it back. Without
        // the seek the header would be written 100 bytes too far in.
        f.seek(0);
        f.write(head + QByteArray(1500, '\xff'));
    } else if (kind == "foreign") {
        makeSqlite(file, {"CREATE TABLE notes(text)", "INSERT INTO notes VALUES('mine')"});
    } else if (kind == "later") {
        // Unlike the foreign file this one has an attempts table; it is the version 99 that it
        // must be refused for.
        makeSqlite(file, {"CREATE TABLE attempts(x)", "PRAGMA user_version=99"});
    } else if (kind == "folder") {
        // A plain file where the folder should be: even root cannot make it.
        QFile f(QFileInfo(path).absolutePath() + "/blocker");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Further folders are asked for below a plain file, so making them fails. No file exists
        // at this path, and its hash is empty before and after.
        file = f.fileName() + "/reader-tools/journal.sqlite";
    }
    const QByteArray before = fileHash(file);
    QVERIFY(!journal.open(file, tester()));
    QVERIFY2(journal.lastError().contains(message), qPrintable(journal.lastError()));
    QVERIFY(journal.lastError().contains(file));
    QCOMPARE(fileHash(file), before);
    // And a write through it sends nothing.
    received.clear();
    ReaderTarget target;
    target.address = R1;
    WriteRequest request;
    request.assignments = assign({"server_port=9000"});
    // The journal is not open here, yet the writer watches the job as usual: the refusal has to
    // come through the job's outcome.
    WriteJob job(client.get(), target, request);
    JournalWriter writer(&journal);
    writer.watch(&job, QStringLiteral("set"));
    QSignalSpy done(&job, &WriteJob::finished);
    job.start();
    QVERIFY(done.wait(30000));
    QCOMPARE(job.outcome().result, WriteOutcome::Result::Refused);
    QVERIFY2(job.outcome().reason.endsWith("nothing was sent"), qPrintable(job.outcome().reason));
    // The simulator's own log backs up what the reason claims.
    QCOMPARE(writesReceived(), QList<uint>());
}

// Runs the helper program twice while this process writes as well, all on one file. With 150
// attempts from each helper and one from here, 301 attempts must be there, none lost or doubled.
void TestJournal::twoProcessesWriteAtOnce()
{
    QVERIFY(journal.open(path, tester()));
    constexpr int EACH = 150;
    QProcess a, b;
    for (QProcess *p : {&a, &b}) {
        // Errors of a helper appear in the test's output, while stdout stays apart to be compared
        // with "done".
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // JOURNAL_WRITER must be defined as a string literal with the path of the helper program.
        p->start(QStringLiteral(JOURNAL_WRITER),
                 {path, p == &a ? QStringLiteral("tool-a") : QStringLiteral("tool-b"),
                  QString::number(EACH)});
    }
    // This process writes too, meanwhile.
    QCOMPARE(write(R2, {"buzzer=off"}).result, WriteOutcome::Result::Verified);
    for (QProcess *p : {&a, &b}) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        QCOMPARE(p->readAllStandardOutput(), QByteArray("done\n"));
    }
    const auto attempts = journal.attempts();
    QCOMPARE(attempts.size(), 2 * EACH + 1);
    QSet<QString> seen;
    for (const AttemptRecord &r : attempts) {
        // Both helpers use the names R0 to R149, so the tool is part of the key: tool-aR0 and
        // tool-bR0 are two attempts.
        QVERIFY2(!seen.contains(r.tool + r.readerName), qPrintable(r.tool + r.readerName));
        seen.insert(r.tool + r.readerName);
        QCOMPARE(r.result, QString("verified"));
        QCOMPARE(r.fields.size(), 1);
        QVERIFY(r.fields[0].verified);
    }
    // Each distinct block stored once: both writers start from the empty block
    // and read back the same EACH blocks, R2 has two of its own (before and
    // after); every read is recorded.
    const auto reads = journal.reads({}, true);
    // Each attempt has a block before and one after, so 301 attempts make 602 reads.
    QCOMPARE(reads.size(), 2 * (2 * EACH + 1));
    QSet<QByteArray> distinct;
    for (const SnapshotRecord &s : reads)
        distinct.insert(QByteArray(reinterpret_cast<const char *>(s.block.data()), 720));
    // The 150 blocks common to both helpers, the empty one they start from and the two of R2 make
    // 153.
    QCOMPARE(distinct.size(), EACH + 3);
}

// Items for a batch over COUNT further simulated readers, 127.0.0.21 onwards.
QVector<BatchItem> TestJournal::batchReaders(int count)
{
    // A reader the simulator does not take gives an empty list, which the callers notice by its
    // size. The two assignments belong to different commands, so each reader gets two set
    // commands.
    QVector<BatchItem> items;
    for (int i = 0; i < count; ++i) {
        const quint32 address = 0x7F000015 + quint32(i);
        if (!sim->addReader(readersim::ReaderModel(
                "B" + std::to_string(i),
                readersim::ReaderModel::factoryBlock(address, readersim::netmaskOf(8)))))
            return {};
        BatchItem item;
        item.label = QStringLiteral("127.0.0.%1").arg(21 + i);
        item.target.address = address;
        item.request.assignments = assign({"server_port=8080", "output_type=WG26"});
        items.append(item);
    }
    return items;
}

// Runs the items with up to 8 jobs at once. The hook hands each job to the writer, and the writer
// stays with the caller, who decides when it is closed.
QVector<WriteOutcome> TestJournal::runBatch(const QVector<BatchItem> &items, JournalWriter &writer)
{
    Batch batch(client.get());
    batch.setJobHook([&writer](int, WriteJob *job) { writer.watch(job, "apply"); });
    QSignalSpy done(&batch, &Batch::finished);
    batch.start(items, 8);
    if (!done.wait(60000))
        qWarning("the batch did not finish");
    return batch.outcomes();
}

// Makes the recording of outcomes fail while intents still succeed, and checks that the batch
// completes its writes, reports the trouble and leaves the attempts pending.
void TestJournal::outcomeThatCannotBeRecordedHoldsNoWriteBack()
{
    // Opening the journal creates the attempts table that the trigger needs. RAISE(FAIL) ends the
    // failing statement but not its transaction, so intents in the same transaction can still be
    // committed.
    QVERIFY(journal.open(path, tester()));
    // Outcomes cannot be recorded (a file whose attempts take no update);
    // intents can.
    makeSqlite(path, {"CREATE TRIGGER no_outcomes BEFORE UPDATE ON attempts BEGIN SELECT "
                      "RAISE(FAIL, 'outcomes refused'); END"});
    // More readers than jobs: later intents share a transaction with outcomes.
    const QVector<BatchItem> items = batchReaders(12);
    QCOMPARE(items.size(), 12);
    QStringList trouble;
    QVector<WriteOutcome> outcomes;
    {
        // The writer is destroyed at the end of this block, so errors met while it closes are in
        // trouble before the checks.
        JournalWriter writer(&journal, [&trouble](const QString &e) { trouble << e; });
        outcomes = runBatch(items, writer);
    }
    QCOMPARE(outcomes.size(), items.size());
    // The readers did take the writes, so a journal error must not change the outcome.
    for (const WriteOutcome &o : outcomes)
        QCOMPARE(o.result, WriteOutcome::Result::Verified);
    QVERIFY(!trouble.isEmpty());
    QVERIFY2(trouble.first().contains("outcomes refused"), qPrintable(trouble.first()));
    // Each intent is there, its outcome never came.
    const auto attempts = journal.attempts();
    QCOMPARE(attempts.size(), items.size());
    for (const AttemptRecord &a : attempts)
        QCOMPARE(a.result, QString("pending"));
}

// Looks into the file through a second connection at the moment a set command is logged. A look
// after the run would prove nothing, as the intents would be there by then in any case.
void TestJournal::batchCommitsEachIntentBeforeItsFirstCommand()
{
    QVERIFY(journal.open(path, tester()));
    // Intents of the writes in flight are committed together: whenever a
    // reader takes a set command, another connection must find that write's
    // intent in the file already.
    constexpr int COUNT = 12;
    const QVector<BatchItem> items = batchReaders(COUNT);
    QCOMPARE(items.size(), COUNT);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QStringList early;
    int commands = 0;
    const auto watching =
        connect(sim.get(), &readersim::Simulator::logLine, this, [&](const QString &line) {
            // Captures the reader's address as well as the command id, so that the query can ask
            // for the attempt of that very reader.
            const auto m = QRegularExpression(QStringLiteral("-> ([0-9.]+):\\d+ len \\d+: "
                                                             "[a-z ]+ \\((\\d+)\\) data"))
                               .match(line);
            if (!m.hasMatch() || !proto::isSetCommand(m.captured(2).toUInt()))
                return;
            ++commands;
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT count(*) FROM attempts WHERE address = ?"));
            q.addBindValue(m.captured(1));
            // A query that fails counts as a missing intent, and so does a second attempt for the
            // same address.
            if (!q.exec() || !q.next() || q.value(0).toInt() != 1)
                early << line;
        });
    QVector<WriteOutcome> outcomes;
    {
        JournalWriter writer(&journal);
        outcomes = runBatch(items, writer);
    }
    QCOMPARE(outcomes.size(), COUNT);
    for (const WriteOutcome &o : outcomes)
        QCOMPARE(o.result, WriteOutcome::Result::Verified);
    // The handler refers to local variables and to db, while the simulator lives on until cleanup,
    // so it is disconnected before they go.
    disconnect(watching);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    QVERIFY2(early.isEmpty(), qPrintable(early.join('\n')));
    // 12 readers with 2 commands each make 24. This also shows that the handler matched the log
    // lines: with no match, early would be empty as well.
    QCOMPARE(commands, 2 * COUNT);
    // Every attempt once, its outcome recorded when the writer closed.
    const auto attempts = journal.attempts();
    QCOMPARE(attempts.size(), COUNT);
    QSet<QString> names;
    for (const AttemptRecord &a : attempts) {
        names.insert(a.readerName);
        QCOMPARE(a.result, QString("verified"));
        QCOMPARE(fieldsText(a), QString("server_port sav, output_type sav"));
    }
    QCOMPARE(names.size(), COUNT);
}

// Drops the reply to the second of three commands and checks that the job, the simulator and the
// journal agree on how far the write got.
void TestJournal::writeStoppedHalfWayIsJournaledFieldByField()
{
    QVERIFY(journal.open(path, tester()));
    // The second command (set uart) is taken but never acknowledged.
    readersim::Faults f;
    // Only replies to the command listed next are dropped; the output command before it is
    // acknowledged as usual.
    f.dropReplies = true;
    f.commands = {proto::CMD_SET_UART};
    sim->setFaults(f);
    const WriteOutcome o =
        write(R1, {"server_port=8080", "output_type=WG26", "uart_baudrate=57600"});
    QCOMPARE(o.result, WriteOutcome::Result::Partial);
    // server_port was given first, but commands do not follow the order of the assignments: its
    // network command would have come after uart and was not sent.
    QCOMPARE(writesReceived(), (QList<uint>{proto::CMD_SET_OUTPUT_TYPE, proto::CMD_SET_UART}));
    const auto attempts = journal.attempts({QStringLiteral("127.0.0.11"), {}});
    QCOMPARE(attempts.size(), 1);
    const AttemptRecord &a = attempts[0];
    QCOMPARE(a.result, QString("partial"));
    QCOMPARE(a.changed, QString("true"));
    QVERIFY2(a.reason.contains("uart_baudrate"), qPrintable(a.reason));
    QCOMPARE(a.readerName, QString("R1"));
    QVERIFY(a.finished >= a.started);
    QCOMPARE(a.user, tester().user);
    QCOMPARE(a.tool, QString("tst_journal"));
    // In the order of the block: network (not sent), output (sent,
    // acknowledged, not verified), uart (sent only).
    QCOMPARE(fieldsText(a), QString("server_port ---, output_type sa-, uart_baudrate s--"));
    // The fields are in block order, which puts output_type second. Values are recorded as they
    // are shown to people, number and name.
    QCOMPARE(a.fields[1].before, QString("1 (USB virtual keyboard)"));
    QCOMPARE(a.fields[1].after, QString("6 (WG26)"));
    // No read-back, so no state: the block the write started from is the last known.
    const auto states = journal.lastStates();
    QCOMPARE(states.size(), 1);
    // "write" marks a state known from a write, as opposed to "verified", which needs a read-back.
    QCOMPARE(states[0].source, QString("write"));
}

void TestJournal::journalThatCannotBeWrittenStopsTheWrite()
{
    QVERIFY(journal.open(path, tester()));
    // Another process holds the write lock longer than the busy time-out.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
    db.setDatabaseName(path);
    QVERIFY(db.open());
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take none until its first write,
    // and the journal would not be blocked.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    QElapsedTimer clock;
    clock.start();
    const WriteOutcome o = write(R1, {"server_port=8080"});
    QVERIFY(clock.elapsed() >= 10000); // it waited before giving up
    // The lock is given up before the checks, as a failing one returns from the test at once.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("ROLLBACK")));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("lock"));
    QCOMPARE(o.result, WriteOutcome::Result::Refused);
    // "locked" comes from the database error and must reach the user, together with the assurance
    // that nothing was sent.
    QVERIFY2(o.reason.contains("locked") && o.reason.endsWith("nothing was sent"),
             qPrintable(o.reason));
    QCOMPARE(writesReceived(), QList<uint>());
    // The intent that could not be written must not turn up later either.
    QCOMPARE(journal.attempts().size(), 0);
}

void TestJournal::recheckAfterTheRunIsJournaled()
{
    // A second reader claiming R1's address turns up once R1 was written (a
    // reader plugged in during the run): the check after the run makes the
    // verified write not verified, and the journal must say so too, or drift
    // would take a block that may be the other reader's as R1's verified state.
    QVERIFY(journal.open(path, tester()));
    connect(sim.get(), &readersim::Simulator::blockChanged, this, [this] {
        // Queued, so the second reader is added from the event loop and not in the middle of the
        // change that set off the signal.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (sim->readerAt(0x7F000014) >= 0)
                    return;
                QVERIFY(sim->addReader(readersim::ReaderModel(
                    "C01",
                    readersim::ReaderModel::factoryBlock(0x7F000014, readersim::netmaskOf(8)))));
                // C01 starts at an address of its own and takes over R1's by a change of its
                // block. block() is copied into b, so the change counts only once setBlock is
                // called.
                readersim::ReaderModel &c01 = sim->reader(sim->readerAt(0x7F000014));
                proto::ParameterBlock b = c01.block();
                b.setU32(proto::field::ip, R1);
                c01.setBlock(b);
            },
            Qt::QueuedConnection);
    });
    BatchItem item;
    item.target.address = R1;
    item.request.assignments = assign({"buzzer=off"});
    Batch batch(client.get());
    JournalWriter writer(&journal);
    // Sized before the batch starts, because the hook stores each handle at the index of its item.
    QVector<JournalWriter::Attempt> attempts(1);
    batch.setJobHook(
        [&](int i, WriteJob *job) { attempts[i] = writer.watch(job, QStringLiteral("apply")); });
    // The handle from watch ties the later outcome to the attempt already recorded, so that one is
    // corrected and no second attempt appears.
    connect(&batch, &Batch::itemRechecked, this,
            [&](int i, const WriteOutcome &o) { writer.recheck(attempts[i], o); });
    QSignalSpy finished(&batch, &Batch::finished);
    batch.start({item}, 1);
    QVERIFY(finished.wait(30000));
    writer.flush();
    QCOMPARE(batch.outcomes()[0].result, WriteOutcome::Result::NotVerified);

    const auto recorded = journal.attempts();
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded[0].result, QString("not verified"));
    QCOMPARE(recorded[0].reason, QString("after the write, 127.0.0.11 is held by 2 readers: C01, "
                                         "R1; unplug one, give the other a new address, then "
                                         "plug the first back in"));
    // The verified mark of the field is taken back too; sent and acknowledged stay true.
    QCOMPARE(fieldsText(recorded[0]), QString("buzzer sa-"));
    for (const SnapshotRecord &s : journal.lastStates())
        QVERIFY2(s.source != "verified", qPrintable(s.readerName));
}

// Goes through the life of a drift: none after our own write, one after a foreign change, and none
// again once the new block is recorded. The history must then show the write and the change.
void TestJournal::driftAfterAnotherWriterNotAfterOurOwn()
{
    QVERIFY(journal.open(path, tester()));
    QCOMPARE(write(R1, {"server_port=8080", "buzzer=off"}).result, WriteOutcome::Result::Verified);
    // Takes the blocks from the simulator at each call, so calling it again after a change gives
    // the new state. No command is sent for this.
    auto now = [this] {
        QVector<ReaderNow> list;
        for (const auto &r : {qMakePair(QString("R1"), R1), qMakePair(QString("R2"), R2)})
            list.append({r.first, r.second, sim->reader(sim->readerAt(r.second)).block(), {}, {}});
        return list;
    };
    // Stands for a search that covered all addresses, so no reader is left out as not looked for.
    auto all = [](quint32) { return true; };
    // After our own verified write: R1 as known; R2 never recorded.
    auto drift = findDrift(journal.lastStates(), now(), all);
    QCOMPARE(drift.size(), 2);
    QCOMPARE(drift[0].kind, DriftEntry::Kind::Unchanged);
    QCOMPARE(drift[0].knownSource, QString("verified"));
    QCOMPARE(drift[1].kind, DriftEntry::Kind::New);
    // Someone else sets R1's server port, straight on the reader.
    proto::ParameterBlock changed = sim->reader(sim->readerAt(R1)).block();
    changed.setU32(proto::findField("server_port")->range, 9999);
    // Sets the block on the model itself, past the client and the journal, as another tool's write
    // would look from here.
    sim->reader(sim->readerAt(R1)).setBlock(changed);
    drift = findDrift(journal.lastStates(), now(), all);
    QCOMPARE(drift[0].kind, DriftEntry::Kind::Changed);
    QCOMPARE(drift[0].fields.size(), size_t(1));
    QCOMPARE(QString(drift[0].fields[0].field->name), QString("server_port"));
    QCOMPARE(QString::fromStdString(drift[0].fields[0].a), QString("8080"));
    QCOMPARE(QString::fromStdString(drift[0].fields[0].b), QString("9999"));
    QVERIFY(anyDrift(drift));
    // Once read, the history says what changed, and the next compare is clean.
    QVERIFY(journal.recordRead("R1", R1, changed, QStringLiteral("drift")));
    QCOMPARE(findDrift(journal.lastStates(), now(), all)[0].kind, DriftEntry::Kind::Unchanged);
    const auto history = readerHistory(journal, {QStringLiteral("R1"), {}});
    // Oldest first: our write, then the read recorded as drift.
    QCOMPARE(history.size(), 2);
    QVERIFY(history[0].write);
    QCOMPARE(history[1].kind, QString("drift"));
    // A read is compared with the state before it, so server_port alone is listed; buzzer already
    // had its value from the write.
    QCOMPARE(history[1].fields.size(), 1);
    QCOMPARE(history[1].fields[0].before, QString("8080"));
    QCOMPARE(history[1].fields[0].after, QString("9999"));
}

// Gives the recorded and present readers one and the same block, so the entries differ by presence
// and not by content.
void TestJournal::driftNamesNewMissingAndUnread()
{
    QVERIFY(journal.open(path, tester()));
    const proto::ParameterBlock block = sim->reader(0).block();
    QVERIFY(journal.recordReads({{"A", 0x0A000001, block, {}},
                                 {"GONE", 0x0A000002, block, {}},
                                 {"ELSEWHERE", 0xC0000201, block, {}},
                                 {"QUIET", 0x0A000003, block, {}}},
                                QStringLiteral("backup")));
    // QUIET is listed without a block but with an error: it is there but could not be read, which
    // must not count as missing.
    const QVector<ReaderNow> now{{"A", 0x0A000001, block, {}, {}},
                                 {"QUIET", 0x0A000003, std::nullopt, "no reply", {}},
                                 {"FRESH", 0x0A000004, block, {}, {}}};
    // Only 10.0.0.0/8 was searched: ELSEWHERE is not missing, it was not looked for.
    const auto drift =
        findDrift(journal.lastStates(), now, [](quint32 a) { return (a >> 24) == 10; });
    QStringList got;
    for (const DriftEntry &e : drift)
        got << e.name + ":" + driftKindName(e.kind);
    // Recorded readers come first, in the order recorded, and new ones after them. ELSEWHERE has
    // no entry at all.
    QCOMPARE(got, (QStringList{"A:unchanged", "GONE:missing", "QUIET:unread", "FRESH:new"}));
    // The source is the text that was given to recordReads.
    QCOMPARE(drift[1].knownSource, QString("backup"));
}

void TestJournal::sinceTakesDatesAndSpans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc"); // empty: refused
    // Spans count back from the fixed time in the test, which is noon UTC: 90 minutes give 10:30,
    // and 2 days give noon two days earlier.
    QTest::newRow("span of days") << "2d"
                                  << "2026-12-16T12:00:00Z";
    QTest::newRow("span of minutes") << "90m"
                                     << "2026-12-18T10:30:00Z";
    QTest::newRow("UTC time") << "2026-12-01T08:00:00Z"
                              << "2026-12-01T08:00:00Z";
    // 08:00 at two hours ahead of UTC is 06:00 UTC. The seconds may be left out.
    QTest::newRow("with an offset") << "2026-12-01T08:00+02:00"
                                    << "2026-12-01T06:00:00Z";
    QTest::newRow("junk") << "yesterday"
                          << "";
    // A number alone is refused instead of assuming a unit.
    QTest::newRow("span without unit") << "12"
                                       << "";
}

void TestJournal::sinceTakesDatesAndSpans()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    // parseSince is given the present time, so the expected results do not depend on the clock of
    // the machine.
    const QDateTime now(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC);
    const auto t = parseSince(text, now);
    if (utc.isEmpty()) {
        QVERIFY(!t);
        return;
    }
    QVERIFY(t);
    // Converted to UTC before it is made a text, so that inputs with an offset compare with the
    // same form.
    QCOMPARE(t->toUTC().toString(Qt::ISODate), utc);
}

// Creates an application object, which the signals, sockets and processes of these tests need for
// their event loop.
QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
