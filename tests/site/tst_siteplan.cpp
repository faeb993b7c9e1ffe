// Site plans: what a good plan gives, and every way a plan is refused whole,
// with the line and column named.
#include "site/addresssense.h"
#include "site/files.h"
#include "site/siteplan.h"

#include <QtTest>

using namespace site;

// QtTest calls a slot ending in _data before its namesake and then runs the namesake once per row,
// so the columns added there must match the QFETCH lines in name and type.
class TestSitePlan : public QObject
{
    Q_OBJECT

private slots:
    void good();
    void refused_data();
    void refused();
    void everyErrorAtOnce();
    void largePlan();
    void moves_data();
    void moves();
};

void TestSitePlan::good()
{
    // One plan mixes a byte order mark, CRLF and LF line ends, a blank line and quoted cells. The
    // escape \xBF ends at the r of reader; a header starting with a to f would be taken as further
    // hex digits.
    const SitePlan p = parseSitePlan("\xEF\xBB\xBFreader,server_port,ntp_addr,output_type\r\n"
                                     "192.0.2.11,8080,\"a,b\",WG26\r\n"
                                     "\r\n"
                                     "front door,,,\"\"\n"
                                     "R3,81\n");
    QVERIFY2(p.ok, qPrintable(p.error));
    QCOMPARE(p.rows.size(), 3);
    // Lines are counted as in the text, header and blank line included, so the first two rows
    // report 2 and 4.
    QCOMPARE(p.rows[0].line, 2);
    QCOMPARE(p.rows[0].reader, QString("192.0.2.11"));
    QCOMPARE(p.rows[0].assignments.size(), size_t(3));
    // Index 1 is the ntp_addr cell: the comma inside the quotes does not split it, and the quotes
    // are gone.
    QCOMPARE(QString::fromStdString(p.rows[0].assignments[1].text), QString("a,b"));
    // Empty cells set nothing; a short row leaves the rest empty.
    QCOMPARE(p.rows[1].line, 4);
    QCOMPARE(p.rows[1].reader, QString("front door"));
    // A quoted empty cell counts as empty too, so this row names a reader and sets nothing.
    QCOMPARE(p.rows[1].assignments.size(), size_t(0));
    QCOMPARE(p.rows[2].assignments.size(), size_t(1));
}

void TestSitePlan::refused_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray("") << "the plan is empty";
    QTest::newRow("no reader column") << QByteArray("ip,buzzer\n1.2.3.4,on\n")
                                      << "line 1, column 1: the first column is \"reader\"";
    QTest::newRow("unknown field")
        << QByteArray("reader,buzzer,colour\n") << "line 1, column 3: \"colour\" is no field";
    QTest::newRow("column twice") << QByteArray("reader,buzzer,buzzer\n")
                                  << "line 1, column 3: the column buzzer is there twice";
    QTest::newRow("bad value") << QByteArray("reader,buzzer,server_port\nR1,on,80\nR2,off,99999\n")
                               << "line 3, column 3: server_port: 99999 is outside 0 to 65535";
    QTest::newRow("reader twice") << QByteArray("reader,buzzer\nR1,on\nR2,on\nR1,off\n")
                                  << "line 4, column 1: reader R1 has a row already";
    QTest::newRow("senseless address")
        << QByteArray("reader,buzzer,netmask\nR1,on,255.255.255.0\nR2,,255.0.255.0\n")
        << "line 3, column 3: netmask: 255.0.255.0 is no netmask";
    QTest::newRow("no reader") << QByteArray("reader,buzzer\n,on\n")
                               << "line 2, column 1: no reader";
    QTest::newRow("too many cells") << QByteArray("reader,buzzer\nR1,on,off\n")
                                    << "line 2, column 3: more cells than the header";
    QTest::newRow("open quote") << QByteArray("reader,server_addr\nR1,\"abc\n")
                                << "line 2: a quote is not closed";
    // Here the column counts characters, since the line cannot be split into cells: the d is the
    // ninth character. In the rows about a cell's content the column is the number of the cell.
    QTest::newRow("text after a quote") << QByteArray("reader,server_addr\nR1,\"abc\"d\n")
                                        << "line 2, column 9: text after a closing quote";
    QTest::newRow("semicolons") << QByteArray("reader;buzzer\nR1;on\n")
                                << "line 1: the header has no comma but semicolons; separate the "
                                   "cells with commas";
    // 10 << 20 is 10485760 nines. The message gives the size instead of the text, which keeps it
    // below the length refused() allows.
    QTest::newRow("huge cell") << QByteArray("reader,server_port\nR1," + QByteArray(10 << 20, '9') +
                                             "\n")
                               << "line 2, column 2: server_port: a value of 10485760 bytes, "
                                  "longer than any field takes";
}

void TestSitePlan::refused()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    const SitePlan p = parseSitePlan(csv);
    QVERIFY(!p.ok);
    // The table holds how a message begins; wording after that is not compared.
    QVERIFY2(p.error.startsWith(error), qPrintable(p.error));
    QVERIFY(p.rows.isEmpty());
    // Outside text is quoted at a readable length, however long it is.
    QVERIFY2(p.error.size() < 300, qPrintable(p.error.left(300)));
}

// Every bad cell of a plan at once, in file order, up to the limit.
void TestSitePlan::everyErrorAtOnce()
{
    const SitePlan p = parseSitePlan("reader,server_port,buzzer,output_type\n"
                                     "R1,99999,on,WG26\n"
                                     "R2,80,loud,WG99\n"
                                     "R1,80,on,WG26\n");
    QVERIFY(!p.ok);
    // Entries 1 and 2 are compared with themselves, so this fixes the count at four and the text
    // of the first and last. value() gives an empty string where the list is too short; the
    // indexing below is reached once the count holds.
    QCOMPARE(p.errors, QStringList({"line 2, column 2: server_port: 99999 is outside 0 to 65535",
                                    p.errors.value(1), p.errors.value(2),
                                    "line 4, column 1: reader R1 has a row already"}));
    QVERIFY2(p.errors[1].startsWith("line 3, column 3: buzzer: "), qPrintable(p.errors[1]));
    QVERIFY2(p.errors[2].startsWith("line 3, column 4: output_type: "), qPrintable(p.errors[2]));
    QCOMPARE(p.error, p.errors.join('\n'));

    QByteArray many("reader,server_port\n");
    for (int i = 0; i < 100; ++i)
        many += "R" + QByteArray::number(i) + ",99999\n";
    const SitePlan capped = parseSitePlan(many);
    // The extra entry is the notice that checking stopped. Its text spells out 20, so a change of
    // MAX_PLAN_ERRORS needs a change there too.
    QCOMPARE(capped.errors.size(), MAX_PLAN_ERRORS + 1);
    QVERIFY(capped.errors.last().contains("stopped after 20 errors"));
}

// A plan of 100,000 rows loads.
void TestSitePlan::largePlan()
{
    QByteArray csv("reader,server_addr,server_port,output_type,buzzer\n");
    // i is spread over three octets so that no reader repeats, which would refuse the plan: 99999
    // gives 10.1.134.159.
    for (int i = 0; i < 100000; ++i)
        csv += "10." + QByteArray::number(i >> 16) + "." + QByteArray::number((i >> 8) & 255) +
               "." + QByteArray::number(i & 255) + ",192.0.2.1,8080,WG26,on\n";
    QVERIFY(size_t(csv.size()) < PLAN_FILE_LIMIT);
    const SitePlan p = parseSitePlan(csv);
    QVERIFY2(p.ok, qPrintable(p.error));
    QCOMPARE(p.rows.size(), 100000);
}

void TestSitePlan::moves_data()
{
    // Readers 0, 1 and 2 at .11, .12 and .13; .14 is held by a reader outside
    // the plan; .50 and .51 are free.
    QTest::addColumn<QList<int>>("to"); // last octet per reader, 0: not moved
    QTest::addColumn<int>("item");      // the reader refused, -1: none
    QTest::addColumn<QString>("problem");
    QTest::newRow("free addresses") << QList<int>{50, 0, 51} << -1 << QString();
    QTest::newRow("its own address") << QList<int>{11, 0, 0} << -1 << QString();
    // The later reader is the one refused. item is the reader's index, 2, not the position of its
    // move in the list, 1.
    QTest::newRow("one address for two readers")
        << QList<int>{50, 0, 50} << 2 << "192.0.2.50 is given to two readers";
    // Both addresses would be given up by the swap, but an address counts as held by the reader
    // that has it now.
    QTest::newRow("swap") << QList<int>{12, 11, 0} << 0 << "192.0.2.12 is held by another reader";
    QTest::newRow("onto a reader outside the plan")
        << QList<int>{0, 14, 0} << 1 << "192.0.2.14 is held by another reader";
}

void TestSitePlan::moves()
{
    QFETCH(QList<int>, to);
    QFETCH(int, item);
    QFETCH(QString, problem);
    // The first octet is the highest byte: 0xC000020B is 192.0.2.11.
    const std::vector<uint32_t> current = {0xC000020B, 0xC000020C, 0xC000020D};
    const std::vector<uint32_t> known = {0xC000020B, 0xC000020C, 0xC000020D, 0xC000020E};
    std::vector<PlannedMove> moves;
    // A 0 leaves the reader out of the moves; 50 becomes 0xC0000232, which is 192.0.2.50.
    for (int i = 0; i < to.size(); ++i)
        if (to[i])
            moves.push_back({i, 0xC0000200u | uint32_t(to[i])});
    const MoveCheck c = checkMoves(current, moves, known);
    QCOMPARE(c.item, item);
    // An empty expected problem is a prefix of any text, so for accepted moves the item of -1
    // carries the check.
    QVERIFY2(QString::fromStdString(c.problem).startsWith(problem), c.problem.c_str());
}

// There is no application object, so tests here cannot rely on an event loop. The .moc include is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestSitePlan)
#include "tst_siteplan.moc"
