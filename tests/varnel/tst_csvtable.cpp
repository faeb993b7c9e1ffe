// The translation table file as a table: how lines and cells are cut.
#include "varnel/csvtable.h"

#include <QTemporaryDir>
#include <QtTest>

namespace
{

// "line:column=text" for every cell, lines and columns in order, ';'-separated.
QByteArray dump(const CsvTable &table)
{
    QList<QByteArray> cells;
    for (const auto &line : table.Lines())
        for (const auto &cell : line.second)
            cells << QByteArray::number(line.first) + ':' + QByteArray::number(cell.first) + '=' +
                         QByteArray(cell.second.data(), int(cell.second.size()));
    return cells.isEmpty() ? QByteArray() : [&] {
        QByteArray out = cells.takeFirst();
        for (const QByteArray &c : cells)
            out += ';' + c;
        return out;
    }();
}

} // namespace

class TestCsvTable : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void loadFromFile();
    void missingFile();
};

void TestCsvTable::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("chinese and english")
        << QByteArray("搜索设备,Search\n") << QByteArray("1:1=搜索设备;1:2=Search");
    QTest::newRow("leading comma drops the empty cell")
        << QByteArray(",Search\n") << QByteArray("1:1=Search");
    QTest::newRow("consecutive commas count as one")
        << QByteArray("a,,,b,\n") << QByteArray("1:1=a;1:2=b");
    QTest::newRow("only commas") << QByteArray(",,,\nx\n") << QByteArray("2:1=x");
    QTest::newRow("carriage return before line feed is dropped")
        << QByteArray("a,b\r\nc\r\n") << QByteArray("1:1=a;1:2=b;2:1=c");
    QTest::newRow("carriage return elsewhere stays")
        << QByteArray("a\rb,c\n") << QByteArray("1:1=a\rb;1:2=c");
    QTest::newRow("last line without line feed is not read")
        << QByteArray("a\nb") << QByteArray("1:1=a");
    QTest::newRow("empty lines keep their numbers")
        << QByteArray("\n\nthird\n\nfifth,5\n") << QByteArray("3:1=third;5:1=fifth;5:2=5");
    QTest::newRow("spaces are text") << QByteArray(" a , b \n") << QByteArray("1:1= a ;1:2= b ");
    QTest::newRow("junk bytes and a NUL are kept as bytes")
        << QByteArray("\xff\xfe\x00z,\x80\n", 7) << QByteArray("1:1=\xff\xfe\x00z;1:2=\x80", 14);
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("only line feeds") << QByteArray("\n\n\n") << QByteArray();
}

void TestCsvTable::parse()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    CsvTable table;
    table.Parse(std::string(content.constData(), size_t(content.size())));
    QCOMPARE(dump(table), expected);
}

void TestCsvTable::loadFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("language.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n\n中文,English\n");
    file.close();

    CsvTable table;
    QVERIFY(table.Load(path.toStdString()));
    QCOMPARE(table.Path(), path.toStdString());
    QCOMPARE(dump(table), QByteArray("1:1=x;3:1=中文;3:2=English"));
    QVERIFY(table.Cell(3, 2) && *table.Cell(3, 2) == "English");
    QVERIFY(!table.Cell(3, 3));
    QVERIFY(!table.Cell(2, 1));
}

void TestCsvTable::missingFile()
{
    QTemporaryDir dir;
    CsvTable table;
    table.Parse("stale,line\n");
    QVERIFY(!table.Load(dir.filePath(QStringLiteral("language.csv")).toStdString()));
    QVERIFY(table.Lines().empty());
}

QTEST_APPLESS_MAIN(TestCsvTable)
#include "tst_csvtable.moc"
