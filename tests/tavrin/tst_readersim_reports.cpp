// End to end: the simulator sends card reports, as a reader does, to the open
// test tab over TCP (a connection per report) and over UDP, and every report
// is shown and answered.
#include "tavrin/widget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

class TestReadersimReports : public QObject
{
    Q_OBJECT

private slots:
    void reports_reach_the_tab_data();
    void reports_reach_the_tab();
};

void TestReadersimReports::reports_reach_the_tab_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("udp");
    QTest::newRow("TCP") << 1 << false;
    QTest::newRow("UDP") << 2 << true;
}

void TestReadersimReports::reports_reach_the_tab()
{
    QFETCH(int, kind);
    QFETCH(bool, udp);
#ifndef READERSIM_PROGRAM
    QSKIP("the simulator is not built");
#else
    // One connection at a time, the newest winning: a reader reports one card
    // after another. Each report here is its own run of the simulator, started
    // once the one before has its reply, so that no newer connection ever ends
    // an older one however slow the machine.
    const int count = 10;
    quint16 port;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }

    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.findChild<QComboBox *>("comboBox_type")->setCurrentIndex(kind);
    w.findChild<QLineEdit *>("lineEdit_port")->setText(QString::number(port));
    QTest::mouseClick(w.findChild<QPushButton *>("pushButton_open"), Qt::LeftButton);
    QVERIFY(w.findChild<QPushButton *>("pushButton_close")->isEnabled());
    auto *log = w.findChild<QPlainTextEdit *>("plainTextEdit_result");
    const int lines_before = log->toPlainText().isEmpty() ? 0 : log->blockCount();

    QByteArray all, out;
    for (int i = 0; i < count; ++i) {
        QStringList args{"--report", QStringLiteral("127.0.0.1:%1").arg(port),
                         "--card",   QString::number(1000 + i).rightJustified(8, '0'),
                         "--status", "10",
                         "--time",   "86400"};
        if (udp)
            args << "--udp";
        QProcess sim;
        sim.setProcessChannelMode(QProcess::MergedChannels);
        sim.start(QStringLiteral(READERSIM_PROGRAM), args);
        QVERIFY(sim.waitForStarted(5000));
        // The window serves while we wait for the simulator's closing line.
        out.clear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                out += sim.readAll();
                return sim.state() == QProcess::NotRunning;
            },
            60000));
        out += sim.readAll();
        QVERIFY2(out.contains("reports sent 1, replies 1"), out.constData());
        QCOMPARE(sim.exitCode(), 0);
        all += out;
    }
    QCOMPARE(all.count("reply to report "), count);
    QCOMPARE(all.count(": HTTP/1.1 200 OK"), count);

    // The labels show the last report sent.
    const QByteArray last_sent = "report 1 sent: ";
    const int at = out.indexOf(last_sent);
    QVERIFY(at >= 0);
    const QByteArray request = out.mid(at + last_sent.size()).split('\n').first();
    const int k1 = request.indexOf("k1=") + 3;
    const QString last_card = QString::fromLatin1(request.mid(k1, request.indexOf('&', k1) - k1));
    QCOMPARE(w.findChild<QLabel *>("label_id")->text(), last_card);
    QCOMPARE(w.findChild<QLabel *>("label_status")->text(), QStringLiteral("Success"));
    QCOMPARE(w.findChild<QLabel *>("label_in_out")->text(), QStringLiteral("Out"));
    QCOMPARE(w.findChild<QLabel *>("label_utc_time")->text(),
             QStringLiteral("Fri Jan 2 00:00:00 1970"));

    // TCP logs each report, UDP none.
    const int lines = log->toPlainText().isEmpty() ? 0 : log->blockCount();
    QCOMPARE(lines - lines_before, udp ? 0 : count);
    if (!udp)
        QVERIFY(log->toPlainText().endsWith(QLatin1Char(' ') + last_card));
#endif
}

QTEST_MAIN(TestReadersimReports)
#include "tst_readersim_reports.moc"
