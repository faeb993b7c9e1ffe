// The one CSV writer: RFC 4180 quoting, and texts a spreadsheet would run as a
// formula neutralised with a leading apostrophe.
#include "site/csv.h"

#include <QtTest>

using namespace site;

// Holds the cell writer to its exact output: text runs once for each row of text_data and compares
// what csvText makes of it, while numbersAndLines checks whole lines, where numbers and texts are
// treated differently. Cells that need no quotes are expected bare, so needless quoting fails too.
class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void numbersAndLines();
};

void TestCsv::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");

    QTest::newRow("plain") << "R1 hall"
                           << "R1 hall";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("address") << "192.0.2.11"
                             << "192.0.2.11";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("quotes doubled") << "Hall \"B\""
                                    << "\"Hall \"\"B\"\"\"";
    QTest::newRow("line break") << "a\nb"
                                << "\"a\nb\"";
    QTest::newRow("leading space kept") << " x"
                                        << "\" x\"";
    // Both rules meet: the apostrophe goes in front of the text, then the inner quotes are doubled
    // and the outer ones put round the result.
    QTest::newRow("equals") << "=HYPERLINK(\"http://x\")"
                            << "\"'=HYPERLINK(\"\"http://x\"\")\"";
    QTest::newRow("dde") << "=cmd|'/c calc'!A"
                         << "'=cmd|'/c calc'!A";
    QTest::newRow("plus") << "+1+2"
                          << "'+1+2";
    QTest::newRow("minus") << "-3"
                           << "'-3";
    QTest::newRow("at") << "@SUM(1)"
                        << "'@SUM(1)";
    // A leading tab gets the apostrophe but no quotes; a leading carriage return gets both.
    QTest::newRow("tab first") << "\t=1+1"
                               << "'\t=1+1";
    QTest::newRow("carriage return first") << "\r=1+1"
                                           << "\"'\r=1+1\"";
    // The first character decides, so signs further in leave the text as it is.
    QTest::newRow("formula sign inside") << "a=b+c"
                                         << "a=b+c";
}

void TestCsv::text()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(csvText(text), cell);
}

void TestCsv::numbersAndLines()
{
    // A number the program writes is no text: a negative one keeps its sign.
    QCOMPARE(csvLine({csvText("R1"), csvNumber(8080), csvNumber(-3)}), QString("R1,8080,-3"));
    // Each cell goes through the text rules by itself; the commas between cells stay bare.
    QCOMPARE(csvTextLine({"=1", "a,b", "x"}), QString("'=1,\"a,b\",x"));
}

QTEST_APPLESS_MAIN(TestCsv)
#include "tst_csv.moc"
