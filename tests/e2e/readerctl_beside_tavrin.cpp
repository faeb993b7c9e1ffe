// readerctl and a tavrin window in one network namespace: the window holds the
// search port, readerctl talks from a port of its own, and both find, read and
// write the readers (set up by readerctl_site.sh).
//
// Environment: READERCTL the program, E2E_READERS "NAME@ADDRESS,..." (the
// readers that answer on the window's networks).
#include "tavrin/widget.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QUdpSocket>
#include <QtTest>

class TestReaderctlBesideTavrin : public QObject
{
    Q_OBJECT

private slots:
    void bothWork();

private:
    QString readerctl(const QStringList &args, int expectedExit = 0)
    {
        QProcess p;
        p.start(qEnvironmentVariable("READERCTL"), args);
        if (!p.waitForFinished(30000))
            return QStringLiteral("did not finish");
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitCode() != expectedExit)
            qWarning("readerctl %s exited %d: %s", qPrintable(args.join(' ')), p.exitCode(),
                     p.readAllStandardError().constData());
        return p.exitCode() == expectedExit ? out : QString();
    }
};

void TestReaderctlBesideTavrin::bothWork()
{
    QMap<QString, QString> readers;
    for (const QString &item : qEnvironmentVariable("E2E_READERS").split(',', Qt::SkipEmptyParts))
        readers.insert(item.section('@', 0, 0), item.section('@', 1));
    QVERIFY(!readers.isEmpty());

    Widget w;
    w.show();
    QUdpSocket probe;
    QVERIFY2(!probe.bind(QHostAddress::AnyIPv4, 24582), "the window does not hold 24582");

    // readerctl finds every reader and writes one while the window runs.
    const QString found = readerctl({"discover", "--csv"});
    for (auto it = readers.cbegin(); it != readers.cend(); ++it)
        QVERIFY2(found.contains(it.key() + "," + it.value() + ","), qPrintable(found));
    const QString first = readers.firstKey();
    QVERIFY(readerctl({"set", first, "buzzer=off"}).contains("verified"));

    // The window still finds them all, and reads what readerctl wrote.
    auto *list = w.findChild<QListWidget *>("listWidget_device");
    w.findChild<QPushButton *>("pushButton_search_device")->click();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), readers.size(), 10000);
    const QList<QListWidgetItem *> items = list->findItems(first, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list->setCurrentItem(items.first());
    auto *log = w.findChild<QPlainTextEdit *>("plainTextEdit_result");
    QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains("get parameter success!"), 10000);
    QCOMPARE(w.findChild<QComboBox *>("comboBox_buzzer")->currentIndex(), 0);

    // And readerctl still works after the window's own traffic.
    QVERIFY(readerctl({"get", readers.value(first)}).contains("buzzer = 0 (off)"));
}

QTEST_MAIN(TestReaderctlBesideTavrin)
#include "readerctl_beside_tavrin.moc"
