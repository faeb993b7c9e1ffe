// A site plan's rows matched to the readers a search found, and every way the
// matching refuses the plan whole, against hand-made search results.
#include "site/planmatch.h"

#include "protocol/conversions.h"

#include <QtTest>

#include <algorithm>

using namespace site;

// Drives the planning functions in the order their results depend on each other: CSV text is
// parsed into a plan, planSearch turns the plan into discovery options, matchPlanRows pairs its
// rows with readers, and checkPlanTargets judges those pairs. Each slot ending in _data fills a
// table, and Qt Test runs the slot of the same name once per table row. Outcomes are flattened to
// short strings, so a table row can state what it expects as plain text. The slots share no state
// beyond the helpers below.
class TestPlanMatch : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void match_data();
    void match();
};

namespace
{

// The last octet is zero, so NET | n puts n there for n from 0 to 255: NET | 11 is 0xC000020B,
// 192.0.2.11.
constexpr quint32 NET = 0xC0000200; // 192.0.2.0

SitePlan plan(const QByteArray &csv)
{
    const SitePlan p = parseSitePlan(csv);
    // A CSV that does not parse is a mistake in the table, not a matching result, so it aborts the
    // whole run.
    if (!p.ok)
        qFatal("bad plan in the test: %s", qPrintable(p.error));
    return p;
}

// "R1@11": R1 at 192.0.2.11; "R1@50<11": its record says .50, it replied from .11.
QList<ReaderInfo> readers(const QStringList &specs)
{
    QList<ReaderInfo> out;
    for (const QString &spec : specs) {
        // Each spec must contain an '@': the part after it is read without a check.
        const QStringList nameRest = spec.split('@');
        const QStringList at = nameRest[1].split('<');
        ReaderInfo r;
        r.name = nameRest[0];
        r.address = NET | at[0].toUInt();
        r.record.setName(r.name.toStdString());
        r.record.setIp(r.address);
        // Takes the name bytes from the start of the record, so it has to follow setName. match()
        // requires these bytes in the target of every row found.
        std::copy_n(r.record.bytes.begin(), r.nameField.size(), r.nameField.begin());
        // Without a '<' the reply address falls back to the record's: "R1@11" gives .11 for both,
        // "R1@50<11" gives .50 in the record and .11 here.
        r.repliedFrom = {NET | at.value(1, at[0]).toUInt()};
        out << r;
    }
    return out;
}

// Each row as "NAME at ADDRESS", "missing: WHY" or "conflict: WHY".
QStringList rowResults(const QVector<RowMatch> &matches)
{
    QStringList out;
    for (const RowMatch &m : matches) {
        // A row with a conflict still counts as found, so both tests are needed, and the conflict
        // text then replaces the name and address.
        if (!m.found())
            out << "missing: " + m.missing;
        else if (!m.conflict.isEmpty())
            out << "conflict: " + m.conflict;
        else
            out << QString("%1 at %2")
                       .arg(m.name, QString::fromStdString(proto::ipv4ToText(m.target.address)));
    }
    return out;
}

QString checkText(const PlanTargetsCheck &c)
{
    switch (c.problem) {
    case PlanTargetsCheck::Problem::None:
        return "ok";
    case PlanTargetsCheck::Problem::Move:
        return QString("row %1: %2").arg(c.row).arg(QString::fromStdString(c.move));
    case PlanTargetsCheck::Problem::SameReader:
        return QString("row %1 is row %2's reader").arg(c.row).arg(c.earlierRow);
    }
    // Reached only by a value outside the three cases; the empty text then matches no expected
    // result of a check that was made.
    return QString();
}

} // namespace

void TestPlanMatch::search_data()
{
    QTest::addColumn<QByteArray>("csv");
    // Counted from 0 without the header line; -1 when no address is repeated.
    QTest::addColumn<int>("repeatedRow");
    QTest::addColumn<bool>("broadcasts"); // local networks and limited broadcast
    QTest::addColumn<int>("expect");
    QTest::addColumn<int>("destinations");
    QTest::newRow("addresses only: each searched, done when all answered")
        << QByteArray("reader,server_port\n192.0.2.11,81\n192.0.2.12,81\n") << -1 << false << 2
        << 2;
    QTest::newRow("a name: the local networks searched until the time-out")
        << QByteArray("reader,server_port\n192.0.2.11,81\nR2,81\n") << -1 << true << 0 << 1;
    QTest::newRow("one address written two ways")
        << QByteArray("reader,server_port\n192.0.2.11,81\nR2,81\n192.0.2.011,82\n") << 2 << true
        << 0 << 1;
}

void TestPlanMatch::search()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, repeatedRow);
    QFETCH(bool, broadcasts);
    QFETCH(int, expect);
    QFETCH(int, destinations);
    DiscoveryOptions base;
    // The time-out and the scan range are set only to show that planSearch carries the caller's
    // options through.
    base.timeoutMs = 1234;
    base.scan = {AddressRange{NET | 1, NET | 9}};
    const PlanSearch s = planSearch(plan(csv), base);
    QCOMPARE(s.repeatedRow, repeatedRow);
    if (repeatedRow >= 0)
        return;
    QCOMPARE(s.options.localNetworks, broadcasts);
    QCOMPARE(s.options.limitedBroadcast, broadcasts);
    QCOMPARE(s.options.expect, expect);
    QCOMPARE(s.options.destinations.size(), destinations);
    QCOMPARE(s.options.destinations.first(), NET | 11);
    QCOMPARE(s.options.timeoutMs, 1234);
    QCOMPARE(s.options.scan.size(), 1);
}

void TestPlanMatch::match_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("check"); // made only when every row found its reader
    const QStringList two{"R1@11", "R2@12"};
    QTest::newRow("a name matching one reader") << QByteArray("reader,server_port\nR2,81\n") << two
                                                << QStringList{"R2 at 192.0.2.12"} << "ok";
    QTest::newRow("a name matching none")
        << QByteArray("reader,server_port\nR1,81\nR9,81\n") << two
        << QStringList{"R1 at 192.0.2.11", "missing: no reader named \"R9\" answered"} << QString();
    QTest::newRow("a name matching two readers")
        << QByteArray("reader,server_port\nR1,81\n") << QStringList{"R1@11", "R1@12"}
        << QStringList{"missing: 2 readers are named \"R1\"; give an address"} << QString();
    // Matching accepts the repeat, since each row finds its reader on its own; only the check of
    // the targets together sees that rows 1 and 2 share R1.
    QTest::newRow("two rows naming the same reader")
        << QByteArray("reader,server_port\nR2,81\n192.0.2.11,81\nR1,82\n") << two
        << QStringList{"R2 at 192.0.2.12", "R1 at 192.0.2.11", "R1 at 192.0.2.11"}
        << "row 2 is row 1's reader";
    QTest::newRow("an address row") << QByteArray("reader,server_port\n192.0.2.12,81\n") << two
                                    << QStringList{"R2 at 192.0.2.12"} << "ok";
    // A reader that replied from the address asked for is that address's,
    // whatever its record says: the values go where the plan says.
    QTest::newRow("an address row, the reply from it")
        << QByteArray("reader,server_port\n192.0.2.11,81\n") << QStringList{"R1@50<11"}
        << QStringList{"R1 at 192.0.2.11"} << "ok";
    QTest::newRow("an address no reader answered at")
        << QByteArray("reader,server_port\n192.0.2.13,81\n") << two
        << QStringList{"missing: no reader answered at 192.0.2.13"} << QString();
    // The conflict is reported on the row itself, and the target check still says "ok": a caller
    // has to look at both.
    QTest::newRow("a reader sharing its address")
        << QByteArray("reader,server_port\nR1,81\n") << QStringList{"R1@11", "R2@11"}
        << QStringList{"conflict: 192.0.2.11 is held by 2 readers: R1, R2; unplug one, give the "
                       "other a new "
                       "address, then plug the first back in"}
        << "ok";
    // R2 holds .12 but no plan row names it, so the refusal can come only from the search results.
    QTest::newRow("a move onto another reader's address")
        << QByteArray("reader,ip\nR1,192.0.2.12\n") << two << QStringList{"R1 at 192.0.2.11"}
        << "row 0: 192.0.2.12 is held by another reader; a swap or a chain of moves goes through "
           "a free address, one run at a time";
}

void TestPlanMatch::match()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, found);
    QFETCH(QStringList, rows);
    QFETCH(QString, check);
    const SitePlan p = plan(csv);
    const QList<ReaderInfo> searched = readers(found);
    const QVector<RowMatch> matches = matchPlanRows(p, searched);
    QCOMPARE(rowResults(matches), rows);
    for (const RowMatch &m : matches)
        if (m.found()) // the name bytes the write will insist on
            QVERIFY(m.target.nameField.has_value());
    // The check takes the full search as well as the matches, because an address may be held by a
    // reader outside the plan. One missing row skips it, which is why those table rows leave the
    // expected text empty.
    if (std::all_of(matches.begin(), matches.end(), [](const RowMatch &m) { return m.found(); }))
        QCOMPARE(checkText(checkPlanTargets(p, matches, searched)), check);
}

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestPlanMatch)
#include "tst_planmatch.moc"
