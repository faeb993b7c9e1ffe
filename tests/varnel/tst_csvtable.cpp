// The translation table file as a table: how lines and cells are cut.
#include "varnel/csvtable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace
{

// "line:column=text" for every cell of columns 1 to 3, lines and columns in
// order, ';'-separated; each column parsed on its own, as the dialog reads one.
QByteArray dump(const QByteArray &content)
{
    // Indexed by column number, so element 0 stays unused; one CsvTable holds the cells of a
    // single column.
    CsvTable columns[4];
    // The explicit size carries NUL bytes into the string, where a plain C string would end at the
    // first one.
    for (int c = 1; c <= 3; ++c)
        columns[c].Parse(std::string(content.constData(), size_t(content.size())), c);
    QList<QByteArray> cells;
    // Cell() gives null where a line has no such column, so gaps leave no entry and the line
    // numbers in the output show them.
    for (int line = 1; line <= CsvTable::LAST_LINE; ++line)
        for (int c = 1; c <= 3; ++c)
            if (const std::string *cell = columns[c].Cell(line))
                cells << QByteArray::number(line) + ':' + QByteArray::number(c) + '=' +
                             QByteArray(cell->data(), int(cell->size()));
    // takeFirst() needs a non-empty list, so content without cells returns an empty array before
    // the join starts.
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
    void badFiles_data();
    void badFiles();
};

void TestCsvTable::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("chinese and english")
        << QByteArray("搜索设备,Search\n") << QByteArray("1:1=搜索设备;1:2=Search");
    // The text after the comma moves up to column 1 instead of staying in column 2.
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
    // The lengths are given because the literals contain a NUL: 7 bytes of input, and 14 expected,
    // made of 4+4 for the first cell, 1 for the separator and 4+1 for the second.
    QTest::newRow("junk bytes and a NUL are kept as bytes")
        << QByteArray("\xff\xfe\x00z,\x80\n", 7) << QByteArray("1:1=\xff\xfe\x00z;1:2=\x80", 14);
    QTest::newRow("empty file") << QByteArray() << QByteArray();
    QTest::newRow("only line feeds") << QByteArray("\n\n\n") << QByteArray();
    QTest::newRow("line 511 is read, 512 is not") << QByteArray(510, '\n') + "a511,b\nc512\n"
                                                  << QByteArray("511:1=a511;511:2=b");
    // The 45 bytes beyond the limit are dropped rather than spilling into another cell, so y is
    // still column 2.
    QTest::newRow("a cell is cut to 255 bytes")
        << QByteArray(300, 'x') + ",y\n"
        << QByteArray("1:1=") + QByteArray(255, 'x') + ";1:2=y";
}

void TestCsvTable::parse()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    QCOMPARE(dump(content), expected);
}

void TestCsvTable::loadFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("language.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n\n中文,English\n");
    // Closing flushes the buffered text to disk before Load() reads the file.
    file.close();

    CsvTable table;
    QVERIFY(table.Load(path.toStdString(), 2));
    QCOMPARE(table.Status(), proto::FileStatus::Ok);
    QCOMPARE(table.Path(), path.toStdString());
    QCOMPARE(table.Lines().size(), size_t(1));
    QVERIFY(table.Cell(3) && *table.Cell(3) == "English");
    QVERIFY(!table.Cell(1));
    // Loading again into the same object with another column replaces the earlier result.
    QVERIFY(table.Load(path.toStdString(), 1));
    QVERIFY(table.Cell(1) && *table.Cell(1) == "x");
}

void TestCsvTable::badFiles_data()
{
    QTest::addColumn<QString>("kind");
    // The status travels as an int, which QtTest can store and print without registering the enum
    // as a metatype.
    QTest::addColumn<int>("status");
    QTest::newRow("missing") << "missing" << int(proto::FileStatus::Missing);
    QTest::newRow("folder") << "folder" << int(proto::FileStatus::NotRegular);
    QTest::newRow("pipe") << "pipe" << int(proto::FileStatus::NotRegular);
    QTest::newRow("device link") << "device" << int(proto::FileStatus::NotRegular);
    QTest::newRow("over the limit") << "large" << int(proto::FileStatus::TooLarge);
}

void TestCsvTable::badFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("language.csv")).toUtf8();
    // The kind "missing" matches no branch, so nothing is created at the path.
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("language.csv"));
    else if (kind == "pipe")
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    else if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (kind == "large") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing sets the length to one byte over the limit without writing content; the file
        // closes when f leaves this block.
        QVERIFY(f.resize(CsvTable::MAX_FILE_BYTES + 1));
    }

    CsvTable table;
    // Filling the table first makes the final check meaningful: a failed Load() must also clear
    // the cells of an earlier parse.
    table.Parse("stale,line\n", 1);
    // A pipe without a writer or an endless device returns at once.
    QVERIFY(!table.Load(path.toStdString(), 1));
    QCOMPARE(int(table.Status()), status);
    QVERIFY(table.Lines().empty());
}

QTEST_APPLESS_MAIN(TestCsvTable)
#include "tst_csvtable.moc"
