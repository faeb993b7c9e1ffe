// readerctl as a user runs it: command lines against simulated readers on
// loopback, each row checked by its exit status, its message and by what the
// readers hold afterwards (the simulator's state files) or what is on disk.
#include "protocol/conversions.h"
#include "protocol/fields.h"
#include "protocol/parameters.h"
#include "site/fieldvalues.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace
{

constexpr int R1_PORT_BEFORE = 80; // the factory server_port of a simulated reader

} // namespace

// One simulator process serves all tests, and its readers keep what earlier rows wrote to them. Qt
// Test runs the slots in the order declared, so a check compares with a state read just before or
// with a value the test itself wrote, not with a fresh reader.
class TestReaderctl : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase() and cleanupTestCase() run once around all tests; init() runs again before
    // each test and each table row.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void exitStatus_data();
    void exitStatus();
    void everyHelpListsTheExitStatus_data();
    void everyHelpListsTheExitStatus();
    void tablesEscapeNamesAndShowFirmware();
    void wrongReplyIsNamed();
    void journalDriftAndHandoverReport();

private:
    // `code` is the exit status when the program ended by itself, -1 when it ran out of time and
    // -2 when it crashed. No row expects a negative code, so both show up as failures.
    struct Run {
        int code = -1;
        QString out, err;
    };
    // `program` is there for the full-disk row, which starts readerctl through another program.
    Run run(const QStringList &arguments, int timeoutMs = 60000,
            const QString &program = QStringLiteral(READERCTL_BIN));
    QString path(const QString &name) const { return work.filePath(name); }
    // The exit statuses `command --help` lists, in its one list; empty when it
    // has none or more than one.
    QList<int> listedExitStatus(const QString &command);
    // The block a reader holds as the simulator saved it; empty before its first change.
    QByteArray stateOf(const QString &reader) const;

    QProcess readers;
    QTemporaryDir data; // XDG_DATA_HOME: the journal, never the user's
    QTemporaryDir state;
    QTemporaryDir work;
};

void TestReaderctl::initTestCase()
{
    QVERIFY(state.isValid());
    QVERIFY(data.isValid());
    // Set before any child process starts, because children take over the environment as it is at
    // that moment. Started earlier, they would use the journal in the user's own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    readers.setProgram(QStringLiteral(READERSIM_BIN));
    // The four readers sit in the /29 that the tests scan, which spans last octets 8 to 15. The
    // third name holds an escape character, a line break and a right-to-left override, for the
    // tests of escaping. The faults are limited to BAD, so the other three answer normally.
    readers.setArguments({"--reader", "R1@127.0.0.11/8", "--reader", "R2@127.0.0.12/8", "--reader",
                          QStringLiteral("G\x1b[1m\n\u202Eevil@127.0.0.13/8"), "--reader",
                          "BAD@127.0.0.14/8", "--corrupt", "--fault-on", "30", "--fault-readers",
                          "BAD", "--state-dir", state.path(), "--quiet"});
    readers.setProcessChannelMode(QProcess::MergedChannels);
    readers.start();
    QVERIFY(readers.waitForStarted());
    // Waits for a whole line, since readLine() may return only part of one, and gives up after ten
    // seconds without new output. Going on before the simulator is ready would let the first
    // commands run into silence. With the channels merged, a start-up error lands in the same text
    // and is shown on failure.
    QByteArray ready;
    while (!ready.contains('\n') && readers.waitForReadyRead(10000))
        ready += readers.readLine();
    QVERIFY2(ready.startsWith("readersim ready"), ready.constData());
}

void TestReaderctl::cleanupTestCase()
{
    // Stops the simulator while its state folder still exists: the temporary folders are removed
    // later, when the test object is destroyed.
    readers.terminate();
    readers.waitForFinished(10000);
}

void TestReaderctl::init()
{
    // Every row starts from an empty folder of files.
    QDir(work.path()).removeRecursively();
    // The folder is made again under the same path, because `work` keeps that path for the whole
    // run.
    QVERIFY(QDir().mkpath(work.path()));
}

TestReaderctl::Run TestReaderctl::run(const QStringList &arguments, int timeoutMs,
                                      const QString &program)
{
    QProcess p;
    p.start(program, arguments);
    Run r;
    // QProcess collects both output channels while it waits, so a long output cannot block the
    // child. After a timeout the child is killed and waited for, so that it does not outlive the
    // row, and the code stays at -1.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("(did not end in time)");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray TestReaderctl::stateOf(const QString &reader) const
{
    // A missing file gives an empty array, so comparing before and after also works for a reader
    // that has not been changed yet.
    QFile f(QDir(state.path()).filePath(reader + QStringLiteral(".block")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestReaderctl::exitStatus_data()
{
    // Words that exitStatus() acts on before it starts the command. Some are looked for inside the
    // text and can be combined, as in "plan missing"; link, fifo, device, backup and full must
    // stand alone.
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QStringList>("arguments"); // WORK/ stands for the folder of files
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");     // in standard error or output
    // Also the port written into the plan. Only a row that really writes R1 fills it in.
    QTest::addColumn<QString>("r1PortAfter"); // server_port R1 holds; "" when never written

    // Rows that end without an answer wait little; rows that must be answered
    // leave room for a loaded machine and the sanitizers.
    const QStringList fast{"--timeout", "200", "--retries", "1"};
    // With "--retries 4" a command makes up to five attempts, so one late answer does not fail a
    // row that needs a reader.
    const QStringList sure{"--timeout", "2000", "--retries", "4"};
    QTest::newRow("unknown command") << "" << QStringList{"frobnicate"} << 2 << "unknown command"
                                     << "";
    QTest::newRow("backup to a new file")
        << "" << (QStringList{"backup", "127.0.0.11", "WORK/r1.block"} + sure) << 0
        << "720 bytes saved"
        << "";
    QTest::newRow("backup onto a file kept")
        << "old" << (QStringList{"backup", "127.0.0.11", "WORK/r1.block"} + fast) << 2
        << "exists already: give --force"
        << "";
    QTest::newRow("backup onto a file with --force")
        << "old" << (QStringList{"backup", "127.0.0.11", "WORK/r1.block", "--force"} + sure) << 0
        << "720 bytes saved"
        << "";
    // Status 3 is told apart from 2: the reader was read and the work done, only the file could
    // not be written.
    QTest::newRow("backup onto a full disk: read, not saved")
        << "full" << (QStringList{"backup", "127.0.0.11", "WORK/full/r1.block"} + sure) << 3
        << "No space left on device; the block was not saved"
        << "";
    QTest::newRow("backup into a missing folder")
        << "" << (QStringList{"backup", "127.0.0.11", "WORK/none/r1.block"} + fast) << 2
        << "the folder WORK/none does not exist"
        << "";
    // --force allows replacing an ordinary file, not writing through a link, into a pipe or onto a
    // device. The three rows from here on pass it to show that it makes no difference.
    QTest::newRow("backup onto a link")
        << "link" << (QStringList{"backup", "127.0.0.11", "WORK/r1.block", "--force"} + fast) << 2
        << "symbolic link"
        << "";
    QTest::newRow("backup onto a pipe")
        << "fifo" << (QStringList{"backup", "127.0.0.11", "WORK/r1.block", "--force"} + fast) << 2
        << "a pipe"
        << "";
    QTest::newRow("get --raw onto a device")
        << "device"
        << (QStringList{"get", "127.0.0.11", "--raw", "WORK/r1.block", "--force"} + fast) << 2
        << "a device"
        << "";
    QTest::newRow("restore from a pipe")
        << "fifo" << (QStringList{"restore", "127.0.0.11", "WORK/r1.block"} + fast) << 2 << "a pipe"
        << "";
    QTest::newRow("restore from an endless device")
        << "" << (QStringList{"restore", "127.0.0.11", "/dev/zero"} + fast) << 2 << "a device"
        << "";
    QTest::newRow("apply: report folder missing, nothing sent")
        << "plan"
        << (QStringList{"apply", "WORK/plan.csv", "--report", "/nonexistent/r.csv"} + fast) << 2
        << "the folder /nonexistent does not exist"
        << "";
    // Refused even with --force, since saving the report would overwrite the plan being applied.
    QTest::newRow("apply: report onto the plan")
        << "plan"
        << (QStringList{"apply", "WORK/plan.csv", "--report", "WORK/plan.csv", "--force"} + fast)
        << 2 << "is the plan itself"
        << "";
    QTest::newRow("apply: report exists")
        << "plan report" << (QStringList{"apply", "WORK/plan.csv", "--report", "WORK/r.csv"} + fast)
        << 2 << "exists already"
        << "";
    QTest::newRow("apply: plan is a pipe")
        << "fifo" << (QStringList{"apply", "WORK/r1.block"} + fast) << 2 << "a pipe"
        << "";
    QTest::newRow("apply: plan is /dev/zero")
        << "" << (QStringList{"apply", "/dev/zero"} + fast) << 2 << "a device"
        << "";
    // 128 MiB is 128 × 1024 × 1024 = 134217728 bytes, the limit named in the message. The prepared
    // file is one byte longer.
    QTest::newRow("apply: plan one byte over 128 MiB")
        << "plan huge" << (QStringList{"apply", "WORK/plan.csv"} + fast) << 2
        << "plan.csv is larger than 134217728 bytes"
        << "";
    QTest::newRow("apply: semicolons")
        << "semicolon plan" << (QStringList{"apply", "WORK/plan.csv"} + fast) << 2
        << "separate the cells with commas"
        << "";
    // The only row that changes R1, which holds port 8443 from here on. Its report must be saved
    // as WORK/r.csv, because exitStatus() reads that file back whenever a port is expected.
    QTest::newRow("apply: written and verified, report saved")
        << "plan" << (QStringList{"apply", "WORK/plan.csv", "--report", "WORK/r.csv"} + sure) << 0
        << "verified"
        << "8443";
    // A plan whose readers are not one each is refused before anything is sent.
    const QStringList byName =
        QStringList{"--scan", "127.0.0.8/29", "--search-time", "1500"} + fast;
    QTest::newRow("apply: a name no reader has")
        << "plan missing" << (QStringList{"apply", "WORK/plan.csv"} + byName) << 1
        << "plan.csv: line 3, column 1: no reader named \"NOSUCH\" answered; the plan was "
           "refused, nothing was sent"
        << "";
    QTest::newRow("apply --json: every row named, the missing one as such")
        << "plan missing" << (QStringList{"apply", "WORK/plan.csv", "--json"} + byName) << 1
        << "\"error\": \"not sent: the plan was refused\""
        << "";
    QTest::newRow("apply: two rows, one reader")
        << "plan twice" << (QStringList{"apply", "WORK/plan.csv"} + byName) << 2
        << "line 3: R1 is the reader of line 2 already; the plan was refused, nothing was sent"
        << "";
    QTest::newRow("diff: a typo of a file name")
        << "" << (QStringList{"diff", "WORK/r1.blok", "127.0.0.11"} + fast) << 2 << "No such file"
        << "";
    QTest::newRow("diff: a reader against its backup")
        << "backup" << (QStringList{"diff", "WORK/r1.block", "127.0.0.11"} + sure) << 0
        << "no differences"
        << "";
    // Differences give status 1 and equality 0, as with the Unix diff command.
    QTest::newRow("diff: two readers differ")
        << "" << (QStringList{"diff", "127.0.0.11", "127.0.0.12"} + sure) << 1 << "ip: "
        << "";
    QTest::newRow("get: nobody answers")
        << "" << (QStringList{"get", "127.0.0.99"} + fast) << 1 << "127.0.0.99"
        << "";
    QTest::newRow("listen: no report in its time")
        << "" << QStringList{"listen", "--udp", "47911", "--duration", "1", "--no-journal"} << 1
        << "no report"
        << "";
    QTest::newRow("listen: a port out of range")
        << "" << QStringList{"listen", "--tcp", "70000", "--no-journal"} << 2 << "--tcp"
        << "";
}

void TestReaderctl::exitStatus()
{
    QFETCH(QString, prepare);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, r1PortAfter);

    // The one path that the file rows use. The preparation decides whether an old file, a link, a
    // pipe, a device or nothing at all is found there.
    const QString block = path("r1.block");
    if (prepare.contains("old")) {
        QFile f(block);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Made for every row, though only the link row points at it. The check at the end shows that
    // nothing was written through the link.
    QFile victim(path("victim"));
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("victim");
    victim.close();
    if (prepare == "link")
        QVERIFY(QFile::link(path("victim"), block));
    // Nobody opens the other end of this pipe, so a plain open would wait without end. That is
    // what the time limit for status 2 catches.
    if (prepare == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(block).constData(), 0600), 0);
    // Making a device node needs root rights or the matching capability, as does the mount
    // namespace of the full-disk row. Without them these rows fail while still being prepared or
    // started.
    if (prepare == "device")
        QCOMPARE(::mknod(QFile::encodeName(block).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    if (prepare == "backup")
        QCOMPARE(run({"backup", "127.0.0.11", block}).code, 0);
    if (prepare.contains("plan")) {
        QFile plan(path("plan.csv"));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        // A row that must send nothing plans a value R1 never holds, so that a
        // wrongful write would show in what R1 holds.
        const QByteArray port = r1PortAfter.isEmpty() ? "9443" : r1PortAfter.toLatin1();
        // The first data row gives R1 by address. The separator is the only difference between the
        // two texts, so the refusal can only come from the semicolons.
        QByteArray text = prepare.contains("semicolon") ? "reader;server_port\n127.0.0.11;" + port
                                                        : "reader,server_port\n127.0.0.11," + port;
        text += '\n';
        if (prepare.contains("missing"))
            text += "NOSUCH," + port + '\n';
        if (prepare.contains("twice"))
            text += "R1," + port + '\n';
        plan.write(text);
        // Larger than a plan may be, by one byte: the rest a hole, no disk used.
        if (prepare.contains("huge"))
            QVERIFY(plan.resize((qint64(128) << 20) + 1));
    }
    if (prepare.contains("report")) {
        QFile report(path("r.csv"));
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write("kept");
    }
    // Taken after the preparation and right before the command, so the later comparison shows the
    // effect of this one run, whatever earlier rows left in R1.
    const QByteArray r1Before = stateOf("R1");

    for (QString &a : arguments)
        a.replace("WORK/", work.path() + "/");
    // A disk that is full: a small file system of the row's own, filled, in a
    // mount namespace of readerctl's own.
    if (prepare == "full") {
        QVERIFY(QDir().mkpath(path("full")));
        // After the script, "sh" fills $0, the folder is $1 and readerctl with its arguments
        // follows. cat fills the 64 KB file system until it fails, shift drops the folder, and
        // exec puts readerctl in place of the shell, so the status seen is readerctl's own. The
        // mount goes away with its namespace, which leaves an empty folder for init() to remove.
        arguments = QStringList{"-m",
                                "sh",
                                "-c",
                                "mount -t tmpfs -o size=64k tmpfs \"$1\" && "
                                "{ cat /dev/zero >\"$1/fill\" 2>/dev/null; shift; exec \"$@\"; }",
                                "sh",
                                path("full"),
                                QStringLiteral(READERCTL_BIN)} +
                    arguments;
    }
    // Started after the preparation, so a backup taken there does not count. The help lookup below
    // does fall inside the measured time.
    QElapsedTimer clock;
    clock.start();
    const Run r =
        prepare == "full" ? run(arguments, 60000, QStringLiteral("unshare")) : run(arguments);
    QVERIFY2(
        r.code == code,
        qPrintable(
            QStringLiteral("exit %1, expected %2\n%3%4").arg(r.code).arg(code).arg(r.out, r.err)));
    message.replace("WORK/", work.path() + "/");
    // The message may come on either channel, so the rows do not say which one.
    QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
    // The command's help lists the status it ended with.
    const QString command = prepare == "full" ? arguments.at(7) : arguments.at(0);
    if (command != "frobnicate")
        QVERIFY2(listedExitStatus(command).contains(code),
                 qPrintable(QStringLiteral("%1 --help does not list %2").arg(command).arg(code)));
    // Bad input ends at once, without waiting on a pipe or reading a device.
    if (code == 2)
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));

    // What stays on disk.
    QFile v(path("victim"));
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), QByteArray("victim"));
    // A refused or failed backup must leave the earlier file exactly as it was, not cut short or
    // emptied.
    if (prepare.contains("old") && code != 0) {
        QFile f(block);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
    }
    if (prepare.contains("report")) {
        QFile report(path("r.csv"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), QByteArray("kept"));
    }
    if (arguments.value(0) == "backup" && code == 0) {
        // A saved backup is the bare block of 720 bytes, with nothing around it.
        QCOMPARE(QFileInfo(block).size(), 720);
        QVERIFY(QFileInfo(block).permissions() & QFileDevice::ReadOwner);
        // A file that readerctl creates must give no read access to group or others. Where a file
        // stood before, only the owner's access is checked.
        if (!prepare.contains("old"))
            QCOMPARE(QFileInfo(block).permissions() &
                         (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                     QFileDevice::Permissions());
    }
    // What the reader holds: untouched unless the row writes it.
    if (r1PortAfter.isEmpty()) {
        QCOMPARE(stateOf("R1"), r1Before);
    } else {
        const QByteArray held = stateOf("R1");
        QCOMPARE(held.size(), 720);
        // Reads the port straight from the saved bytes, lowest byte first, without the program's
        // own field code. For 8443 the bytes are 251, 32, 0 and 0: 251 + 32 × 256 = 8443. The top
        // byte is made unsigned before the shift, since shifting it as an int could reach the sign
        // bit.
        const uchar *p = reinterpret_cast<const uchar *>(held.constData()) + 72; // server_port
        QCOMPARE(QString::number(p[0] | p[1] << 8 | p[2] << 16 | uint(p[3]) << 24), r1PortAfter);
        QFile report(path("r.csv"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        // The first column repeats the reader as the plan gave it, while the name beside it was
        // learned from the reader.
        QCOMPARE(report.readAll(), QByteArray("reader,name,address,result,reason,warnings,changed\n"
                                              "127.0.0.11,R1,127.0.0.11,verified,,,true\n"));
    }
    Q_UNUSED(R1_PORT_BEFORE);
}

void TestReaderctl::everyHelpListsTheExitStatus_data()
{
    // The commands as the general help lists them from the program's own table,
    // so that a command added there is checked here too.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("writesFiles"); // can end with 3: its work done, its file not written
    QTest::newRow("readerctl") << QStringList{"--help"} << true;
    // This runs while the table is being built, so the simulator has been started already, though
    // help does not need it.
    const Run general = run({"--help"});
    // Cuts out the text between the "Commands:" heading and the next blank line. The pattern below
    // takes a lower-case word indented by two spaces, so a change to the layout of the help has to
    // be followed here.
    const QString commands =
        general.out.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    const QRegularExpression name(QStringLiteral("^  ([a-z]+) "),
                                  QRegularExpression::MultilineOption);
    for (auto it = name.globalMatch(commands); it.hasNext();) {
        const QString c = it.next().captured(1);
        // The names come from the help, but which commands write files is listed by hand. A new
        // command that saves a file after its work must be added here, or the check for status 3
        // fails.
        QTest::newRow(qPrintable(c)) << QStringList{c, "--help"}
                                     << QStringList{"backup", "get", "apply", "report"}.contains(c);
    }
}

void TestReaderctl::everyHelpListsTheExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, writesFiles);
    const Run r = run(arguments);
    QCOMPARE(r.code, 0);
    // listedExitStatus() needs a command name, so for the general help the four codes are simply
    // given. That row really tests that the program ends with 0 and that its help has one "Exit
    // status" heading.
    const QList<int> codes =
        arguments.size() == 1 ? QList<int>{0, 1, 2, 3} : listedExitStatus(arguments.at(0));
    QVERIFY2(r.out.count(QStringLiteral("Exit status")) == 1, qPrintable(r.out));
    // Success and bad usage at least; 3 exactly where work is done before a
    // file is written.
    QVERIFY2(codes.contains(0) && codes.contains(2), qPrintable(r.out));
    // Checks both ways: a command that writes files must list 3, and one that does not must leave
    // it out.
    QCOMPARE(codes.contains(3), writesFiles);
    if (arguments.size() == 1)
        return;
    // The usage line shows every option the command takes.
    const QString usage = r.out.section(QStringLiteral("\n\n"), 0, 0);
    const QString options = r.out.section(QStringLiteral("Options:\n"), 1).section("\n\n", 0, 0);
    const QRegularExpression option(QStringLiteral("^  (--[a-z-]+)"),
                                    QRegularExpression::MultilineOption);
    for (auto it = option.globalMatch(options); it.hasNext();) {
        // Each option in the list is looked up in the usage text. It is escaped for the pattern
        // and followed by a word boundary, so "--timeout" in the usage would not pass for an
        // option called "--time".
        const QString o = it.next().captured(1);
        if (o != "--help")
            QVERIFY2(usage.contains(QRegularExpression(QRegularExpression::escape(o) + "\\b")),
                     qPrintable(QStringLiteral("%1 is missing from\n%2").arg(o, usage)));
    }
}

QList<int> TestReaderctl::listedExitStatus(const QString &command)
{
    const QString help = run({command, "--help"}).out;
    // An empty list fails the callers' contains() checks, so a missing or doubled heading does not
    // pass unnoticed.
    if (help.count(QStringLiteral("Exit status")) != 1)
        return {};
    QList<int> codes;
    // Takes a single digit with two spaces on each side at the start of a line. Only the text
    // after the heading is searched, so numbers further up in the help are not picked up.
    const QRegularExpression line(QStringLiteral("^  ([0-9])  "),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(help.section(QStringLiteral("Exit status"), 1)); it.hasNext();)
        codes << it.next().captured(1).toInt();
    return codes;
}

// Names from readers cannot break a table or a message, nor reach the
// terminal as control characters; --firmware asks each reader its version.
void TestReaderctl::tablesEscapeNamesAndShowFirmware()
{
    const Run r = run({"discover", "--scan", "127.0.0.8/29", "--firmware", "--timeout", "1500"});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // A raw line break in the third reader's name would split its row and raise the count above 5.
    // BAD is among the four as well: it answers the search, and only its block replies are
    // damaged.
    QCOMPARE(lines.size(), 5); // the header and one line per reader
    QVERIFY2(lines[0].endsWith("FIRMWARE"), qPrintable(lines[0]));
    // value(0) gives an empty string when no line matches, so the next check fails with a message
    // instead of reading past the list.
    const QString gate = lines.filter("127.0.0.13").value(0);
    QVERIFY2(gate.startsWith("G\\x1b[1m\\x0a\\u{202e}evil"), qPrintable(gate));
    QVERIFY2(lines.filter("127.0.0.11").value(0).contains("ver_"), qPrintable(r.out));
    QVERIFY(!r.out.contains(QChar(0x1b)) && !r.out.contains(QChar(0x202E)));

    const Run csv = run({"discover", "--scan", "127.0.0.8/29", "--csv", "--timeout", "1500"});
    QCOMPARE(csv.code, 0);
    QVERIFY2(
        csv.out.startsWith("name,address,mode,netmask,gateway,server_addr,server_port,conflict\n"),
        qPrintable(csv.out));
    // No reader here shares its address or name: every conflict cell is empty.
    QVERIFY2(csv.out.count(",\n") == 4, qPrintable(csv.out));

    // Messages name the reader, escaped as in tables: a backup given by
    // address says whose block it saved, on one line.
    QTemporaryDir work;
    // The local `work` hides the member of the same name, so this file lies in a folder of its own
    // that goes away with this test.
    const QString file = work.filePath("gate.block");
    const Run backup = run({"backup", "127.0.0.13", file, "--timeout", "1500"});
    QCOMPARE(backup.code, 0);
    QCOMPARE(backup.out,
             "G\\x1b[1m\\x0a\\u{202e}evil at 127.0.0.13: 720 bytes saved to " + file + "\n");
    // JSON has its own escaping, so a program that parses the output must get the name back
    // unchanged, not the form made for terminals. --force is needed because the backup above has
    // just created the file.
    const Run json = run({"backup", "127.0.0.13", file, "--force", "--json", "--timeout", "1500"});
    QCOMPARE(json.code, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8())["name"].toString(),
             QStringLiteral("G\x1b[1m\n\u202Eevil"));
    const Run plan = run({"set", "127.0.0.13", "buzzer=on", "--dry-run", "--timeout", "1500"});
    QCOMPARE(plan.code, 0);
    QVERIFY2(plan.out.startsWith("G\\x1b[1m\\x0a\\u{202e}evil (127.0.0.13): "),
             qPrintable(plan.out));
}

// A reader whose block replies all fail the checksum is named as such, not as
// silent, and without the hint about cables.
void TestReaderctl::wrongReplyIsNamed()
{
    // One retry means two attempts, the number the message has to give. The reader is there and
    // answering, which is why neither "no reply" nor a hint that it may not be reachable may
    // appear.
    const Run r = run({"get", "127.0.0.14", "--timeout", "200", "--retries", "1"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("127.0.0.14 answered get parameters only with a reply with a bad "
                            "checksum (2 attempts)"),
             qPrintable(r.err));
    QVERIFY2(!r.err.contains("no reply") && !r.err.contains("reachable"), qPrintable(r.err));
}

namespace
{

// The cells of each row of the HTML table of that class.
QVector<QStringList> tableRows(const QByteArray &html, const QString &tableClass)
{
    // Reads the page as XML, so it works only on well-formed markup. Each td gives one string,
    // even when empty, so the column numbers hold. Header cells are not collected, and a row made
    // only of them stays an empty list, which the caller skips.
    QVector<QStringList> rows;
    QXmlStreamReader xml(html);
    bool inTable = false, inCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Set again at each table, so a table of another class switches collecting off.
        if (xml.isStartElement() && xml.name() == QLatin1String("table"))
            inTable = xml.attributes().value("class") == tableClass;
        else if (inTable && xml.isStartElement() && xml.name() == QLatin1String("tr"))
            rows.append(QStringList());
        else if (inTable && xml.isStartElement() && xml.name() == QLatin1String("td")) {
            // The text is gathered until the cell closes, so words inside nested tags are joined
            // to it, and a br becomes a line break.
            rows.last().append(QString());
            inCell = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("td"))
            inCell = false;
        else if (xml.isEndElement() && xml.name() == QLatin1String("table"))
            inTable = false;
        else if (inCell && xml.isCharacters())
            rows.last().last() += xml.text();
        else if (inCell && xml.isStartElement() && xml.name() == QLatin1String("br"))
            rows.last().last() += QLatin1Char('\n');
    }
    // A parse error also ends the loop above. Returning no rows makes the caller's comparisons
    // fail instead of passing on half a table.
    if (xml.hasError())
        qWarning("the HTML is not well formed: %s", qPrintable(xml.errorString()));
    return xml.hasError() ? QVector<QStringList>() : rows;
}

} // namespace

void TestReaderctl::journalDriftAndHandoverReport()
{
    const QStringList fast{"--timeout", "300", "--retries", "1"};
    const QStringList scan = QStringList{"--scan", "127.0.0.8/29", "--search-time", "1500"} + fast;
    const QString journal = data.filePath("reader-tools/journal.sqlite");
    QVERIFY(QDir().mkpath(QFileInfo(journal).absolutePath()));
    // The commands of the earlier tests may have left entries in the journal. The drift checks
    // below need a site without history, where every reader counts as new.
    QFile::remove(journal);

    // A corrupted journal stops a write before anything is sent, and is kept.
    {
        QFile f(journal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Bytes that are clearly no database, and of a known length, so the later comparison shows
        // whether the program repaired, replaced or cut the file.
        f.write(QByteArray(2048, '\x17'));
    }
    const QByteArray r1Before = stateOf("R1");
    // Port 1111 is written nowhere else here, so a write that slipped through would show in R1's
    // state.
    Run r = run(QStringList{"set", "127.0.0.11", "server_port=1111"} + fast);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("not an SQLite file") && r.err.contains("nothing was sent"),
             qPrintable(r.err));
    QCOMPARE(stateOf("R1"), r1Before);
    {
        QFile f(journal);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(2048, '\x17'));
    }
    // The program leaves a damaged journal in place, so it has to be removed by hand before the
    // following commands can start a new one.
    QVERIFY(QFile::remove(journal));

    // The site as it is, then our own verified write, then someone else's.
    r = run(QStringList{"drift"} + scan);
    QCOMPARE(r.code, 1); // every reader is new, and BAD cannot be read
    // This write goes into the journal, so the next drift run knows the new port and must call R1
    // unchanged, although it differs from the first run.
    QCOMPARE(run(QStringList{"set", "127.0.0.11", "server_port=8181"} + fast).code, 0);
    // Leaving the write out of the journal makes it look like a change made by somebody else. It
    // is what turns R2 to "changed", with buzzer as the only field.
    QCOMPARE(run(QStringList{"set", "127.0.0.12", "buzzer=off", "--no-journal"} + fast).code, 0);
    r = run(QStringList{"drift", "--json"} + scan);
    QCOMPARE(r.code, 1);
    QMap<QString, QJsonObject> drift;
    // Keyed by name, so the checks do not depend on the order in which the readers answered the
    // search.
    for (const QJsonValue v : QJsonDocument::fromJson(r.out.toUtf8())["readers"].toArray())
        drift.insert(v["name"].toString(), v.toObject());
    QCOMPARE(drift["R1"]["status"].toString(), QString("unchanged"));
    QCOMPARE(drift["R2"]["status"].toString(), QString("changed"));
    QCOMPARE(drift["R2"]["fields"].toArray().size(), 1);
    QCOMPARE(drift["R2"]["fields"].toArray()[0].toObject()["field"].toString(), QString("buzzer"));
    QCOMPARE(drift["BAD"]["status"].toString(), QString("unread"));

    r = run({"journal", "R1", "--json"});
    QCOMPARE(r.code, 0);
    const QJsonArray entries = QJsonDocument::fromJson(r.out.toUtf8())["entries"].toArray();
    // The journal also holds entries that are not writes. The loop keeps the last write it meets,
    // and with none the object stays empty and the checks below fail.
    QJsonObject write;
    for (const QJsonValue v : entries)
        if (v["write"].toBool())
            write = v.toObject();
    QCOMPARE(write["result"].toString(), QString("verified"));
    const QJsonObject first = write["fields"].toArray()[0].toObject();
    QCOMPARE(first["field"].toString(), QString("server_port"));
    // The journal gives values as text: toString() on a JSON number would return an empty string
    // and fail here.
    QCOMPARE(first["after"].toString(), QString("8181"));
    QVERIFY(first["sent"].toBool() && first["acknowledged"].toBool() && first["verified"].toBool());

    // An acceptance run: R1 reports twice.
    {
        QFile plan(path("expect.csv"));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("reader\n127.0.0.11\n");
    }
    QProcess listen;
    // waitForReadyRead() watches the current read channel only, and the line waited for comes on
    // standard error. Without this call the loop below would not notice it.
    listen.setReadChannel(QProcess::StandardError);
    listen.start(QStringLiteral(READERCTL_BIN),
                 {"listen", "--udp", "39111", "--expect", path("expect.csv"), "--until-all",
                  "--duration", "60"});
    QByteArray said;
    // The sender may start only once the port is open, because UDP datagrams sent earlier are lost
    // and would not be sent again.
    while (!said.contains("listening on") && listen.waitForReadyRead(20000))
        said += listen.readAllStandardError();
    QVERIFY2(said.contains("listening on"), said.constData());
    QProcess sender;
    // The reports are sent from R1's address, which is how the listener can match them to the
    // expected reader. With --until-all it then ends by itself with 0, and the 60 seconds are only
    // an upper limit.
    sender.start(QStringLiteral(READERSIM_BIN), {"--report", "127.0.0.1:39111", "--udp", "--from",
                                                 "127.0.0.11", "--count", "2", "--rate", "20"});
    QVERIFY(sender.waitForFinished(30000));
    QVERIFY(listen.waitForFinished(60000));
    QCOMPARE(listen.exitCode(), 0);

    // The report's reader rows hold what the readers themselves hold.
    r = run({"report", "--out", path("handover.html")});
    QCOMPARE(r.code, 0);
    QFile html(path("handover.html"));
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    // The page must be complete in one file: its pictures are embedded as data, with none loaded
    // from the network or from a local path.
    QVERIFY(!page.contains("src=\"http") && !page.contains("src=\"file") &&
            page.contains("src=\"data:image/png;base64,"));
    QMap<QString, QStringList> rows;
    for (const QStringList &row : tableRows(page, "readers"))
        if (!row.isEmpty())
            rows.insert(row[0].section('\n', 0, 0), row);
    for (const QString &name : {QString("R1"), QString("R2")}) {
        const QByteArray block = stateOf(name);
        QCOMPARE(block.size(), 720);
        // The expected values are decoded from the simulator's own files, not from the journal or
        // the drift output, so a wrong value cannot confirm itself.
        const auto b = proto::ParameterBlock::fromBytes(
            reinterpret_cast<const uint8_t *>(block.constData()), 720);
        const QStringList row = rows.value(name);
        // Checked before the cells are read by number, since the checks below go up to index 8.
        QCOMPARE(row.size(), 9);
        QCOMPARE(row[1], QString::fromStdString(proto::ipv4ToText(b.u32(proto::field::ip))));
        QCOMPARE(row[3],
                 QString::fromStdString(site::shownValue(*proto::findField("output_type"), b)));
        QCOMPARE(row[4],
                 QString::fromStdString(site::shownValue(*proto::findField("server_addr"), b)) +
                     ":" +
                     QString::fromStdString(site::shownValue(*proto::findField("server_port"), b)));
    }
    QVERIFY(rows["R1"][6].contains("by ")); // its last verified write, who and when
    QVERIFY(!rows["R1"][7].isEmpty() && !rows["R1"][8].isEmpty()); // first and last report
    // R2 sent no report during the acceptance run, so this cell must be empty rather than borrow
    // R1's time.
    QVERIFY(rows["R2"][7].isEmpty());
    QVERIFY2(rows["R2"][0].contains("drifted: buzzer"), qPrintable(rows["R2"][0]));

    // The PDF, read back as text.
    r = run({"report", "--out", path("handover.pdf")});
    QCOMPARE(r.code, 0);
    QProcess text;
    // Needs pdftotext, and further down pdfimages, on the search path. The final "-" sends the
    // text to standard output, and -layout keeps the cells of a table row on one line.
    text.start("pdftotext", {"-layout", path("handover.pdf"), "-"});
    QVERIFY(text.waitForFinished(30000));
    QCOMPARE(text.exitCode(), 0);
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *want : {"Site handover report", "Firmware versions", "127.0.0.11",
                             "127.0.0.12", "→ 8181", "drifted:", "buzzer"})
        QVERIFY2(pdf.contains(QString::fromUtf8(want)), want);
    // Its three charts are pictures in it.
    QProcess images;
    images.start("pdfimages", {"-list", path("handover.pdf")});
    QVERIFY(images.waitForFinished(30000));
    // pdfimages lists one picture on each line with its type in a column of its own. Transparency
    // masks are listed under another type, so they do not add to the three.
    QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).count(" image "), 3);
    // An existing report is kept.
    r = run({"report", "--out", path("handover.pdf")});
    // The file exists from the run above and --force was not given, so the second report must be
    // refused as bad usage.
    QCOMPARE(r.code, 2);
}

QTEST_GUILESS_MAIN(TestReaderctl)
#include "tst_readerctl.moc"
