// What a program reads about one reader's write: `changed` exactly when the
// reader was (or would be) changed, `verified` only after a right read-back,
// `error` null exactly on success, values typed as get gives them.
#include "readerctl/jsonreport.h"
#include "site/fieldvalues.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using Result = site::WriteOutcome::Result;

namespace
{

// An outcome whose plan changes server_port 80 -> 8080 and server_addr, or
// nothing when `changes` is false.
site::WriteOutcome outcome(Result result, bool changes, bool commandsPlanned)
{
    site::WriteOutcome o;
    o.result = result;
    o.addressBefore = 0xC000020B; // 192.0.2.11
    o.addressAfter = o.addressBefore;
    // The plan starts with `after` as a copy of `before`, so a row without changes has two equal
    // blocks and an empty change list. That is the "nothing to change" case of the tables below.
    o.plan.before.setU32(proto::field::server_port, 80);
    o.plan.after = o.plan.before;
    if (changes) {
        o.plan.after.setU32(proto::field::server_port, 8080);
        o.plan.after.setText(proto::field::server_addr, "198.51.100.1");
        // Each change carries its values as text. The report has to turn "8080" back into a number
        // for server_port and leave server_addr a string, which changesAreTyped() checks.
        o.plan.changes.push_back({proto::findField("server_port"), "80", "8080"});
        o.plan.changes.push_back({proto::findField("server_addr"), "", "198.51.100.1"});
    }
    if (commandsPlanned) {
        // One planned command goes with exactly one state in o.commands. NoReply leaves it
        // unanswered; Verified, Written, NotVerified and Partial leave it acknowledged; the other
        // results, such as Planned and BadValue, leave it not sent. Without a planned command both
        // lists stay empty.
        o.plan.commands.push_back({32, 24582, {}});
        // How far the one command got, as a job ends with it.
        o.commands = {result == Result::NoReply ? site::CommandState::Unanswered
                      : result == Result::Verified || result == Result::Written ||
                              result == Result::NotVerified || result == Result::Partial
                          ? site::CommandState::Acknowledged
                          : site::CommandState::NotSent};
    }
    // The fixed reason makes the expected error text predictable: the kind of failure, a colon and
    // "why", as in "not verified: why".
    if (!o.success())
        o.reason = QStringLiteral("why");
    // Runs last because it works from the result, the plan and the command states set above. A
    // read-back block is passed for Verified only, and it equals the planned block, so just those
    // outcomes can have verified changes.
    site::settleChanges(o, result == Result::Verified ? &o.plan.after : nullptr);
    return o;
}

} // namespace

class TestJsonReport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: writeResult_data() fills a table, then writeResult() runs
    // once for each of its rows. Renaming one of a pair without the other breaks the link.
    void writeResult_data();
    void writeResult();
    void changesAreTyped();
    void documentSummarises();
    void listenReport_data();
    void listenReport();
    void listenSummary();
};

void TestJsonReport::writeResult_data()
{
    // The result travels through the table as an int and is cast back in writeResult().
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<bool>("commands");
    // Text, because there are three answers: a command that got no reply may or may not have
    // changed the reader, so neither true nor false would be right.
    QTest::addColumn<QString>("changed"); // true, false or unknown
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("error");

    QTest::newRow("verified with changes")
        << int(Result::Verified) << true << true << "true" << true << QString();
    QTest::newRow("nothing to change")
        << int(Result::Verified) << false << false << "false" << true << QString();
    QTest::newRow("written, not read back")
        << int(Result::Written) << true << true << "true" << false << QString();
    // A dry run sends nothing, yet `changed` is true because the reader would be changed. A
    // refused write or a bad value, further down, also sends nothing but gives false, even with
    // two changes in the plan.
    QTest::newRow("dry run would change")
        << int(Result::Planned) << true << true << "true" << false << QString();
    QTest::newRow("dry run, nothing to change")
        << int(Result::Planned) << false << false << "false" << false << QString();
    QTest::newRow("acknowledged, read-back differs")
        << int(Result::NotVerified) << true << true << "true" << false
        << QStringLiteral("not verified: why");
    QTest::newRow("no reply to the first read") << int(Result::NoReply) << false << false << "false"
                                                << false << QStringLiteral("no reply: why");
    QTest::newRow("no reply midway: may have changed")
        << int(Result::NoReply) << true << true << "unknown" << false
        << QStringLiteral("no reply: why");
    // One acknowledged command is enough for `changed` to be true, although the write as a whole
    // failed.
    QTest::newRow("stopped after a command was acknowledged")
        << int(Result::Partial) << true << true << "true" << false
        << QStringLiteral("partial: why");
    QTest::newRow("refused, nothing sent") << int(Result::Refused) << true << false << "false"
                                           << false << QStringLiteral("refused: why");
    QTest::newRow("bad value, nothing sent") << int(Result::BadValue) << true << true << "false"
                                             << false << QStringLiteral("bad value: why");
}

void TestJsonReport::writeResult()
{
    QFETCH(int, result);
    QFETCH(bool, changes);
    QFETCH(bool, commands);
    QFETCH(QString, changed);
    QFETCH(bool, verified);
    QFETCH(QString, error);

    const QJsonObject o = readerctl::json::writeResult(
        QStringLiteral("R1"), QStringLiteral("GATE-1"), outcome(Result(result), changes, commands));
    QCOMPARE(o.value("reader").toString(), QStringLiteral("R1"));
    QCOMPARE(o.value("name").toString(), QStringLiteral("GATE-1"));
    QCOMPARE(o.value("address").toString(), QStringLiteral("192.0.2.11"));
    // Going through QVariant gives "true" or "false" for a JSON boolean and leaves the string
    // "unknown" as it is. toBool() would turn "unknown" into false and hide the difference.
    QCOMPARE(o.value("changed").toVariant().toString(), changed);
    QCOMPARE(o.value("verified").toBool(), verified);
    // A row with a default QString() has a null string and stands for success, while a
    // QStringLiteral is not null. The next line compares the text, where a JSON null reads as an
    // empty string.
    QCOMPARE(o.value("error").isNull(), error.isNull());
    QCOMPARE(o.value("error").toString(), error);
    QCOMPARE(o.value("changes").toArray().size(), changes ? 2 : 0);
    QVERIFY(o.value("warnings").isArray());
}

void TestJsonReport::changesAreTyped()
{
    const QJsonArray changes = readerctl::json::writeResult(QStringLiteral("192.0.2.11"), QString(),
                                                            outcome(Result::Verified, true, true))
                                   .value("changes")
                                   .toArray();
    QCOMPARE(QJsonDocument(changes).toJson(QJsonDocument::Compact),
             QByteArray(R"([{"acknowledged":true,"after":8080,"before":80,"field":"server_port",)"
                        R"("sent":true,"verified":true},)"
                        R"({"acknowledged":true,"after":"198.51.100.1","before":"",)"
                        R"("field":"server_addr","sent":true,"verified":true}])"));
    // A reader given by address and not searched has no name, unless the
    // write confirmed one at the address.
    site::WriteOutcome o = outcome(Result::Verified, false, false);
    QVERIFY(readerctl::json::writeResult(QStringLiteral("192.0.2.11"), QString(), o)
                .value("name")
                .isNull());
    // The name argument is still null here, so the value must come from the outcome.
    o.name = QStringLiteral("GATE-1");
    QCOMPARE(readerctl::json::writeResult(QStringLiteral("192.0.2.11"), QString(), o)
                 .value("name")
                 .toString(),
             QStringLiteral("GATE-1"));
}

void TestJsonReport::documentSummarises()
{
    namespace json = readerctl::json;
    // The counts overlap, so they need not add up to the total. A is changed and verified, B only
    // verified, C changed and failed, D only failed: 2 changed, 2 verified, 2 failed, out of 4.
    const QJsonObject all = json::writeDocument(
        QStringLiteral("apply"), false,
        {json::writeResult("A", "A", outcome(Result::Verified, true, true)),
         json::writeResult("B", "B", outcome(Result::Verified, false, false)),
         json::writeResult("C", "C", outcome(Result::NotVerified, true, true)),
         json::unwritten("D", QStringLiteral("not found"), QStringLiteral("no reader named D"))});
    QCOMPARE(all.value("ok").toBool(), false);
    QCOMPARE(all.value("changed").toBool(), true);
    QCOMPARE(QJsonDocument(all.value("summary").toObject()).toJson(QJsonDocument::Compact),
             QByteArray(R"({"changed":2,"failed":2,"total":4,"verified":2})"));
    // Index 3 relies on the readers keeping the order they were passed in. The error joins the two
    // texts given to unwritten() with a colon.
    QCOMPARE(all.value("readers").toArray().at(3).toObject().value("error").toString(),
             QStringLiteral("not found: no reader named D"));

    // A dry run is not verified, yet the document is ok, because a missing read-back is not a
    // failure here.
    const QJsonObject none =
        json::writeDocument(QStringLiteral("set"), true,
                            {json::writeResult("A", "A", outcome(Result::Planned, false, false))});
    QCOMPARE(none.value("ok").toBool(), true);
    QCOMPARE(none.value("changed").toBool(), false);
    QCOMPARE(none.value("dry_run").toBool(), true);
}

void TestJsonReport::listenReport_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("reader");
    // The line without its time, compact, keys in Qt's order.
    QTest::addColumn<QByteArray>("line");

    // In the expected line k1 becomes the card, k2 the machine and k3 the sn, while k4 picks the
    // status: 11 gives "success in", 0 gives "fail out" and an empty value gives an empty status.
    // `reader` comes from the caller instead, and a null string there becomes a JSON null.
    QTest::newRow("an expected reader, success in")
        << QByteArray("GET /qa/mcardsea?k1=777&k2=1&k3=DOOR-3&k4=11&k5=0 HTTP/1.1\r\n\r\n")
        << QStringLiteral("DOOR-3")
        << QByteArray(R"({"address":"192.0.2.14","card":"777","machine":"1","port":40001,)"
                      R"("reader":"DOOR-3","sn":"DOOR-3","status":"success in"})");
    QTest::newRow("no reader, fail out")
        << QByteArray("GET /qa/mcardsea?k1=9&k2=2&k3=OTHER&k4=0&k5=0 HTTP/1.1\r\n\r\n") << QString()
        << QByteArray(R"({"address":"192.0.2.14","card":"9","machine":"2","port":40001,)"
                      R"("reader":null,"sn":"OTHER","status":"fail out"})");
    // A sender's text reaches the program escaped, never as raw control
    // characters or a broken string.
    QTest::newRow("quotes and control characters, no status")
        << QByteArray("GET /qa/mcardsea?k1=a\"b\\&k2=&k3=R4\x1b[31m&k4=&k5=0 HTTP/1.1\r\n\r\n")
        << QString()
        << QByteArray(R"({"address":"192.0.2.14","card":"a\"b\\","machine":"","port":40001,)"
                      R"("reader":null,"sn":"R4\u001b[31m","status":""})");
}

void TestJsonReport::listenReport()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, reader);
    QFETCH(QByteArray, line);

    site::ReportEvent e;
    // Built as local time, and the expected text has no offset, so the test holds in whatever time
    // zone it runs.
    e.msecs = QDateTime(QDate(2026, 3, 1), QTime(8, 30, 5, 120)).toMSecsSinceEpoch();
    e.address = QHostAddress(QStringLiteral("192.0.2.14"));
    e.port = 40001;
    // The event is made from raw request bytes by the real decoder and parser, so each row covers
    // the whole way from the wire to the JSON line.
    e.report = Report::parse(Report::decode(request));
    QVERIFY(e.report.recognised);
    QJsonObject o = readerctl::json::report(e, reader);
    // take() also removes the time from the object, which leaves exactly the keys that the row's
    // line lists.
    QCOMPARE(o.take("time").toString(), QStringLiteral("2026-03-01T08:30:05.120"));
    QCOMPARE(QJsonDocument(o).toJson(QJsonDocument::Compact), line);
}

void TestJsonReport::listenSummary()
{
    // The number of refused connections is not set here, so the expected 0 also checks its
    // default. The figures fit together: of 3 expected readers 2 reported and DOOR-3 is missing,
    // and with the one unexpected sender that makes 3 senders.
    readerctl::json::ListenSummary s;
    s.reports = 7;
    s.senders = 3;
    s.expected = 3;
    s.reported = 2;
    s.missing = QStringList{QStringLiteral("DOOR-3")};
    site::SenderTally t;
    t.address = QHostAddress(QStringLiteral("2001:db8::13"));
    t.count = 1;
    s.unexpected = {t};
    QCOMPARE(QJsonDocument(readerctl::json::listenSummary(s)).toJson(QJsonDocument::Compact),
             QByteArray(R"({"summary":{"expected":3,"missing":["DOOR-3"],"refused_connections":0,)"
                        R"("reported":2,"reports":7,"senders":3,)"
                        R"("unexpected":[{"address":"2001:db8::13","reports":1}]}})"));
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc file has to be included
// after the class, because Q_OBJECT is used in a source file rather than a header.
QTEST_GUILESS_MAIN(TestJsonReport)
#include "tst_jsonreport.moc"
