// Drives the real tavrin window against simulated readers in other network
// namespaces (set up by tavrin_setting.sh): search on both networks, reading
// each reader into the form, and every "Set" button, checked against the
// simulator's saved blocks byte for byte. Run with --second-copy it only builds
// a window and prints its log pane (the port must already be taken); with
// --screenshot FILE it lists the readers, loads the first one and saves a
// picture of the window's setting tab; with --shared it tries every read and
// Set on two readers that share an address.
//
// Environment: E2E_READERS "NAME@ADDRESS,..." (the readers that must answer),
// E2E_STATE the simulator's state directory (NAME.block files).
#include "tavrin/widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace
{

QMap<QString, QString> expectedReaders()
{
    QMap<QString, QString> r;
    for (const QString &item : qEnvironmentVariable("E2E_READERS").split(',', Qt::SkipEmptyParts))
        r.insert(item.section('@', 0, 0), item.section('@', 1));
    return r;
}

QByteArray savedBlock(const QString &name)
{
    QFile f(qEnvironmentVariable("E2E_STATE") + "/" + name + ".block");
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Little-endian words and dotted addresses read here, apart from the code under test.
uint32_t le32(const QByteArray &b, int off)
{
    return uint8_t(b[off]) | uint32_t(uint8_t(b[off + 1])) << 8 |
           uint32_t(uint8_t(b[off + 2])) << 16 | uint32_t(uint8_t(b[off + 3])) << 24;
}

void put32(QByteArray &b, int off, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[off + i] = char(v >> (8 * i));
}

QString dotted(const QByteArray &b, int off)
{
    return QString("%1.%2.%3.%4")
        .arg(uint8_t(b[off + 3]))
        .arg(uint8_t(b[off + 2]))
        .arg(uint8_t(b[off + 1]))
        .arg(uint8_t(b[off]));
}

// Offsets where two blocks differ, as "offset:before>after" for a readable failure.
QStringList differences(const QByteArray &a, const QByteArray &b)
{
    QStringList d;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            d << QString("%1:%2>%3")
                     .arg(i)
                     .arg(uint8_t(a[i]), 2, 16, QChar('0'))
                     .arg(uint8_t(b[i]), 2, 16, QChar('0'));
    return d;
}

} // namespace

class TestTavrinSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchListsEveryReaderOnce();
    void selectingReadsEachReader();
    void setFormat();
    void setExternal();
    void setNetwork();
    void secondCopyFailsToBind();
    void cleanupTestCase();

private:
    template <class T> T *child(const char *name) { return w->findChild<T *>(name); }
    int linesEndingWith(const QString &text) const
    {
        int n = 0;
        for (const QString &l :
             w->findChild<QPlainTextEdit *>("plainTextEdit_result")->toPlainText().split('\n'))
            if (l.endsWith(text))
                ++n;
        return n;
    }
    // Clicks a button and waits for the log line that the reader's answer brings.
    bool clickAndWait(const char *button, const QString &line, int timeoutMs = 5000)
    {
        const int before = linesEndingWith(line);
        child<QPushButton>(button)->click();
        QElapsedTimer t;
        t.start();
        while (linesEndingWith(line) == before && t.elapsed() < timeoutMs)
            QTest::qWait(10);
        return linesEndingWith(line) > before;
    }
    void selectReader(const QString &name)
    {
        auto *list = child<QListWidget>("listWidget_device");
        const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        list->setCurrentItem(items.first());
    }
    // Waits until the simulator has saved a block different from `before`.
    QByteArray savedAfter(const QString &name, const QByteArray &before)
    {
        QByteArray now;
        QElapsedTimer t;
        t.start();
        do {
            now = savedBlock(name);
            if (now.size() == 720 && now != before)
                break;
            QTest::qWait(20);
        } while (t.elapsed() < 5000);
        return now;
    }

    std::unique_ptr<Widget> w;
    QMap<QString, QString> readers;
};

void TestTavrinSetting::initTestCase()
{
    readers = expectedReaders();
    QVERIFY(readers.size() >= 2);
    for (const QString &name : readers.keys())
        QCOMPARE(savedBlock(name).size(), 720);
    w.reset(new Widget);
    w->show();
}

void TestTavrinSetting::searchListsEveryReaderOnce()
{
    auto *list = child<QListWidget>("listWidget_device");
    child<QPushButton>("pushButton_search_device")->click();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), readers.size(), 10000);
    // A second search refreshes the rows and adds none: once every reader's
    // refresh line is there, every reply of that search was handled.
    child<QPushButton>("pushButton_search_device")->click();
    for (const QString &name : readers.keys())
        QTRY_COMPARE_WITH_TIMEOUT(
            linesEndingWith(" device " + name) - linesEndingWith(" new device " + name), 1, 5000);
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    names.sort();
    QCOMPARE(names, readers.keys());
    for (const QString &name : readers.keys())
        QCOMPARE(linesEndingWith(" new device " + name), 1);
}

void TestTavrinSetting::selectingReadsEachReader()
{
    for (const QString &name : readers.keys()) {
        const int before = linesEndingWith("get parameter success!");
        selectReader(name);
        QTRY_COMPARE(linesEndingWith("get parameter success!"), before + 1);
        const QByteArray b = savedBlock(name);
        QCOMPARE(child<QLineEdit>("lineEdit_ip")->text(), readers.value(name));
        QCOMPARE(child<QLineEdit>("lineEdit_netmask")->text(), dotted(b, 8));
        QCOMPARE(child<QLineEdit>("lineEdit_gateway")->text(), dotted(b, 12));
        QCOMPARE(child<QLineEdit>("lineEdit_server_port")->text(), QString::number(le32(b, 72)));
        QCOMPARE(child<QComboBox>("comboBox_output_type")->currentIndex(),
                 int(uint8_t(b[408])) - 1);
        QCOMPARE(child<QComboBox>("comboBox_uart_baudrate")->currentText(),
                 QString::number(le32(b, 516)));
        QCOMPARE(child<QLineEdit>("lineEdit_wg_high_pulse")->text(),
                 QString::number(le32(b, 508) * 100));
        QCOMPARE(child<QComboBox>("comboBox_buzzer")->currentIndex(), int(uint8_t(b[504])));
    }
}

void TestTavrinSetting::setFormat()
{
    const QString name = readers.firstKey();
    selectReader(name);
    QVERIFY(clickAndWait("pushButton_get_parameter", "get parameter success!"));
    const QByteArray before = savedBlock(name);
    QMap<QString, QByteArray> others;
    for (const QString &n : readers.keys())
        others[n] = savedBlock(n);

    child<QComboBox>("comboBox_output_type")->setCurrentIndex(4);               // RS232
    child<QComboBox>("comboBox_uart_baudrate")->setCurrentIndex(14);            // 57600
    child<QComboBox>("comboBox_uart_databits")->setCurrentIndex(2);             // 7
    child<QComboBox>("comboBox_uart_parity")->setCurrentIndex(1);               // Odd
    child<QComboBox>("comboBox_tavrin_prefix_suffix_type")->setCurrentIndex(0); // HEX
    child<QLineEdit>("lineEdit_tavrin_prefix")->setText("0d0a");
    child<QComboBox>("comboBox_card_prefix_suffix_type")->setCurrentIndex(1); // ASCII
    child<QLineEdit>("lineEdit_card_prefix")->setText("C");
    child<QLineEdit>("lineEdit_wg_low_pulse")->setText("300");
    child<QLineEdit>("lineEdit_wg_high_pulse")->setText("1599");
    QVERIFY(clickAndWait("pushButton_set_format", "set format parameter success!"));

    QByteArray expected = before;
    expected[408] = 5;
    put32(expected, 420, 0);
    expected.replace(424, 32, QByteArray::fromHex("0d0a") + QByteArray(30, '\0'));
    put32(expected, 456, 0);
    put32(expected, 508, 15);
    put32(expected, 512, 3);
    put32(expected, 516, 57600);
    put32(expected, 520, 7);
    put32(expected, 528, 1);
    put32(expected, 652, 1);
    expected.replace(656, 32, QByteArray("C") + QByteArray(31, '\0'));
    const QByteArray after = savedAfter(name, before);
    QVERIFY2(after == expected, qPrintable(differences(expected, after).join(' ')));
    for (const QString &n : readers.keys())
        if (n != name)
            QCOMPARE(savedBlock(n), others[n]);
}

void TestTavrinSetting::setExternal()
{
    const QString name = readers.firstKey();
    const QByteArray before = savedBlock(name);
    child<QComboBox>("comboBox_restart_interval")->setCurrentIndex(0);
    child<QComboBox>("comboBox_work_mode")->setCurrentIndex(2);
    child<QComboBox>("comboBox_scan_code_fill_light")->setCurrentIndex(0);
    child<QComboBox>("comboBox_buzzer")->setCurrentIndex(0);
    QVERIFY(clickAndWait("pushButton_set_exteral", "set exteral parameter success!"));

    QByteArray expected = before;
    put32(expected, 536, 0);
    expected[496] = 2;
    expected[492] = 0;
    expected[504] = 0;
    const QByteArray after = savedAfter(name, before);
    QVERIFY2(after == expected, qPrintable(differences(expected, after).join(' ')));
}

void TestTavrinSetting::setNetwork()
{
    const QString name = readers.firstKey();
    const QByteArray before = savedBlock(name);
    child<QLineEdit>("lineEdit_gateway")->setText("192.0.2.254");
    child<QLineEdit>("lineEdit_dns1")->setText("");
    child<QLineEdit>("lineEdit_server_addr")->setText("reports.example.test");
    child<QLineEdit>("lineEdit_server_port")->setText("8080");
    child<QComboBox>("comboBox_http_language")->setCurrentIndex(1);
    QVERIFY(clickAndWait("pushButton_set_network", "set network parameter success!"));

    QByteArray expected = before;
    put32(expected, 12, 0xC00002FE);
    put32(expected, 16, 0);
    expected.replace(24, 48, QByteArray("reports.example.test") + QByteArray(28, '\0'));
    put32(expected, 72, 8080);
    put32(expected, 76, 1);
    const QByteArray after = savedAfter(name, before);
    QVERIFY2(after == expected, qPrintable(differences(expected, after).join(' ')));

    // A field that holds no address stops the whole group.
    child<QLineEdit>("lineEdit_ip")->setText("192.0.2.300");
    child<QPushButton>("pushButton_set_network")->click();
    QCOMPARE(linesEndingWith("IP address is not valid, nothing of this group was sent!"), 1);
    // A search goes out after it from the same socket to the same reader port,
    // which the reader serves in order: once the reader's search reply is
    // here, a set network sent before would have been applied.
    const int refreshes = linesEndingWith(" device " + name);
    child<QPushButton>("pushButton_search_device")->click();
    QTRY_VERIFY_WITH_TIMEOUT(linesEndingWith(" device " + name) > refreshes, 5000);
    QCOMPARE(savedBlock(name), after);
}

void TestTavrinSetting::secondCopyFailsToBind()
{
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {"--second-copy"});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    const QString out = QString::fromUtf8(second.readAllStandardOutput());
    QVERIFY2(out.contains("UDP port 24582 could not be bound: "), qPrintable(out));
}

void TestTavrinSetting::cleanupTestCase()
{
    w.reset();
}

// The window as a user sees it after a search and a click on the first reader.
int screenshot(const QString &file)
{
    Widget w;
    w.show();
    w.findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
    auto *list = w.findChild<QListWidget *>("listWidget_device");
    const QMap<QString, QString> readers = expectedReaders();
    w.findChild<QPushButton *>("pushButton_search_device")->click();
    QElapsedTimer t;
    t.start();
    while (list->count() < readers.size() && t.elapsed() < 10000)
        QTest::qWait(20);
    const QList<QListWidgetItem *> first = list->findItems(readers.firstKey(), Qt::MatchExactly);
    if (!first.isEmpty())
        list->setCurrentItem(first.first());
    // Loaded once the form shows the reader's address; this holds in every
    // language the window may start in.
    auto *ip = w.findChild<QLineEdit *>("lineEdit_ip");
    const auto loaded = [&] { return ip->text() == readers.first(); };
    while (!loaded() && t.elapsed() < 15000)
        QTest::qWait(20);
    QTest::qWait(300);
    if (!loaded() || !w.grab().save(file)) {
        std::fprintf(stderr, "screenshot: the reader was not loaded or %s not written\n",
                     qPrintable(file));
        return 1;
    }
    std::printf("screenshot: %s\n", qPrintable(file));
    return 0;
}

// Two readers listed at one address (E2E_SHARED "NAME,NAME", or one name
// twice for two readers with one name, one row): selecting,
// reading and every Set on either one only logs that they share it. Prints
// the log pane; fails unless each attempt logged the line naming both.
int shared()
{
    const QStringList names = qEnvironmentVariable("E2E_SHARED").split(',');
    Widget w;
    w.show();
    auto *list = w.findChild<QListWidget *>("listWidget_device");
    auto *log = w.findChild<QPlainTextEdit *>("plainTextEdit_result");
    w.findChild<QPushButton *>("pushButton_search_device")->click();
    QElapsedTimer t;
    t.start();
    // Other readers answer the search too: wait for the named ones, not for a
    // count that theirs may fill first.
    const auto listed = [&] {
        for (const QString &name : names)
            if (list->findItems(name, Qt::MatchExactly).isEmpty())
                return false;
        return true;
    };
    while (!listed() && t.elapsed() < 10000)
        QTest::qWait(20);
    int attempts = 0;
    for (const QString &name : names) {
        const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
        if (items.isEmpty())
            break;
        // Twins are one row: selected anew each time.
        list->setCurrentRow(-1);
        list->setCurrentItem(items.first());
        ++attempts;
        for (const char *button : {"pushButton_get_parameter", "pushButton_set_network",
                                   "pushButton_set_format", "pushButton_set_exteral"}) {
            w.findChild<QPushButton *>(button)->click();
            ++attempts;
        }
    }
    // Anything a reader answered would be in the log by now.
    QTest::qWait(500);
    const QString text = log->toPlainText();
    std::printf("%s\n", qPrintable(text));
    const QString line = QStringLiteral("Two readers hold one address: %1 (").arg(names.join(", "));
    return attempts == 10 && text.count(line) == attempts ? 0 : 1;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().contains("--shared"))
        return shared();
    if (app.arguments().contains("--second-copy")) {
        Widget second;
        second.show();
        QCoreApplication::processEvents();
        std::printf(
            "%s\n",
            qPrintable(second.findChild<QPlainTextEdit *>("plainTextEdit_result")->toPlainText()));
        return second.isVisible() ? 0 : 1;
    }
    const int shot = app.arguments().indexOf("--screenshot");
    if (shot > 0 && shot + 1 < app.arguments().size())
        return screenshot(app.arguments().at(shot + 1));
    TestTavrinSetting t;
    return QTest::qExec(&t, argc, argv);
}

#include "tavrin_setting_driver.moc"
