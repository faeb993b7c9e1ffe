// A burst of lines appended to a log pane that keeps only its newest lines.
#include "tavrin/log_lines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace
{

// Fills a QPlainTextEdit that has a maximum block count through append_log_lines and checks which
// lines are left. Lines are numbered from a running start, so the text of a pane shows exactly
// which were dropped and whether the order held. One test compares the whole text over a table of
// limits, the other shows the pane and checks that it stays scrolled to its end.
QStringList numbered(int from, int count)
{
    QStringList lines;
    for (int i = from; i < from + count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

} // namespace

class TestLogLines : public QObject
{
    Q_OBJECT

private slots:
    void keeps_the_newest_data();
    void keeps_the_newest();
    void follows_the_end();
};

void TestLogLines::keeps_the_newest_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("incoming");

    QTest::newRow("empty pane, room left") << 5 << 0 << 3;
    QTest::newRow("fills the pane exactly") << 5 << 2 << 3;
    QTest::newRow("oldest pushed out") << 5 << 4 << 3;
    QTest::newRow("every old line pushed out") << 5 << 5 << 5;
    QTest::newRow("more new lines than the pane holds") << 5 << 3 << 8;
    QTest::newRow("one line into a full pane") << 5 << 5 << 1;
    // A maximum block count of 0 means no limit in Qt, so all ten lines stay.
    QTest::newRow("no limit") << 0 << 6 << 4;
}

void TestLogLines::keeps_the_newest()
{
    QFETCH(int, limit);
    QFETCH(int, held);
    QFETCH(int, incoming);
    QPlainTextEdit pane;
    pane.setMaximumBlockCount(limit);
    for (const QString &line : numbered(0, held))
        pane.appendPlainText(line);

    append_log_lines(&pane, numbered(held, incoming));

    const int total = held + incoming;
    const int kept = limit > 0 ? qMin(limit, total) : total;
    QCOMPARE(pane.toPlainText(), numbered(total - kept, kept).join(QLatin1Char('\n')));
    QCOMPARE(pane.document()->blockCount(), kept);
}

// A pane that shows its last line still shows it once old lines have gone.
void TestLogLines::follows_the_end()
{
    QPlainTextEdit pane;
    pane.setMaximumBlockCount(200);
    pane.resize(300, 120);
    pane.show();
    append_log_lines(&pane, numbered(0, 200));
    QScrollBar *bar = pane.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCOMPARE(pane.cursorForPosition(QPoint(5, pane.viewport()->height() - 5)).block().text(),
             QStringLiteral("line 199"));

    append_log_lines(&pane, numbered(200, 50));

    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(pane.document()->firstBlock().text(), QStringLiteral("line 50"));
    QCOMPARE(pane.cursorForPosition(QPoint(5, pane.viewport()->height() - 5)).block().text(),
             QStringLiteral("line 249"));
}

QTEST_MAIN(TestLogLines)
#include "tst_log_lines.moc"
