// The setting tab of the real window, offscreen, against fake readers on
// loopback addresses: start-up state, finding readers, reading a reader's
// parameters into the form, the datagrams of the "Set" buttons, and the
// faults the window guards against.
#include "protocol/fields.h"
#include "site/journal.h"
#include "tavrin/default_server.h"
#include "tavrin/receive_buffer.h"
#include "tavrin/setting_form.h"
#include "tavrin/widget.h"
#include "tests/support/hex.h"
#include "tests/support/packets.h"
#include "tests/tavrin/fake_reader.h"
#include "tests/tavrin/loopback_capture.h"
#include "tests/tavrin/search_network.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace proto;

namespace
{

const QStringList outputControlNames = {
    "checkBox_usbhid_last_add_enter", "checkBox_usbhid_last_add_newline", "comboBox_uart_baudrate",
    "comboBox_uart_databits",         "comboBox_uart_stopbits",           "comboBox_uart_parity",
    "comboBox_uart_tavrin_format",    "comboBox_uart_card_format",        "lineEdit_wg_low_pulse",
    "lineEdit_wg_high_pulse",
};

const QString timePattern = QStringLiteral("^\\S+ \\S+ +\\d{1,2} \\d\\d:\\d\\d:\\d\\d \\d{4} ");

} // namespace

class TestSettingWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupState();
    void startupIndexes_data();
    void startupIndexes();
    void boxesListTheirFieldsValues_data();
    void boxesListTheirFieldsValues();
    void maxLengths_data();
    void maxLengths();
    void everyControlOfTheTableIsOnTheForm();
    void searchWithoutInterface();
    void discovery();
    void unaskedSearchRepliesIgnored();
    void listStopsAtItsLimit();
    void forgetReadersStartsAfresh();
    void malformedRepliesDropped();
    void readingFillsTheForm();
    void sameOutputTypeStillEnables();
    void replyFromAnotherSourceIgnored();
    void selectionShowsThatReadersValues();
    void setButtonsWithoutSelection();
    void writeNeverReadReader();
    void writeCarriesReadBytes();
    void longReaderValuesGoBackWhole();
    void setNetworkSendsTheReadersName();
    void setWarnsOfValuesChangedSinceRead();
    void invalidFieldsSendNothing_data();
    void invalidFieldsSendNothing();
    void setNetworkFollowsTheNewAddress();
    void setIsJournaled_data();
    void setIsJournaled();
    void searchSeesNetworksJoinedLater();
    void silentReaderIsReported();
    void secondCopyFailsToBind();
    void logPaneIsReadOnlyAndSaved();
    void receiveBufferHoldsABurst();
    void burstOfRepliesKeepsTheNewestLines();

private:
    template <class T> T *child(const QString &name)
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qFatal("no widget %s", qPrintable(name));
        return c;
    }
    QStringList log() const
    {
        return w->findChild<QPlainTextEdit *>("plainTextEdit_result")
            ->toPlainText()
            .split('\n', Qt::SkipEmptyParts);
    }
    // True when the log's last line is "<time> <text>".
    bool lastLineIs(const QString &text) const
    {
        const QStringList l = log();
        return !l.isEmpty() &&
               QRegularExpression(timePattern + QRegularExpression::escape(text) + "$")
                   .match(l.last())
                   .hasMatch();
    }
    void click(const QString &button) { child<QPushButton>(button)->click(); }
    // True once none of the window's waits for an answer (single-shot timers
    // of 2 s) runs: the moment a wait that was not ended would have spoken.
    bool answerWaitsOver() const
    {
        for (QTimer *t : w->findChildren<QTimer *>())
            if (t->isSingleShot() && t->interval() == 2000 && t->isActive())
                return false;
        return true;
    }
    // Lists a reader and selects its row; waits for the read that follows.
    void listAndSelect(FakeReader &reader, const QByteArray &name);
    // Waits (at most 30 s) until the list holds `rows` rows. Replies count only
    // while a search is recent, and a loaded machine may read a burst for
    // longer: the search is repeated each second while replies are still read.
    bool searchUntilListed(int rows);
    // Searches and lets `reader` answer as `name` until `done` holds (at most
    // six searches of 5 s each). A reply counts only while its search is
    // recent, and a loaded machine may stall a test longer than that between
    // the search and reading the reply: then the search is made again.
    bool searchAnswered(FakeReader &reader, const QByteArray &name,
                        const std::function<bool()> &done, uint32_t cmdAux = 0);

    std::unique_ptr<SearchNetwork> network;
    std::unique_ptr<Widget> w;
};

void TestSettingWindow::init()
{
    // Every test searches a network but those that start without one.
    const QByteArray test = QTest::currentTestFunction();
    if (test != "searchWithoutInterface" && test != "searchSeesNetworksJoinedLater") {
        network.reset(new SearchNetwork);
        QVERIFY(network->up());
    }
    w.reset(new Widget);
    w->show();
}

void TestSettingWindow::cleanup()
{
    // A failed case shows what the window said up to then.
    if (QTest::currentTestFailed() && w)
        qInfo().noquote() << "the window's log:\n" + log().join('\n');
    w.reset();
    network.reset();
}

void TestSettingWindow::listAndSelect(FakeReader &reader, const QByteArray &name)
{
    auto *list = child<QListWidget>("listWidget_device");
    const int rows = list->count();
    QVERIFY(searchAnswered(reader, name, [&] { return list->count() == rows + 1; }));
    const int before = reader.received.size();
    list->setCurrentRow(rows);
    QTRY_COMPARE(reader.received.size(), before + 2);
}

bool TestSettingWindow::searchAnswered(FakeReader &reader, const QByteArray &name,
                                       const std::function<bool()> &done, uint32_t cmdAux)
{
    for (int search = 0; search < 6 && !done(); ++search) {
        click("pushButton_search_device");
        reader.announce(name, cmdAux);
        (void)QTest::qWaitFor(done, int(SEARCH_REPLY_WINDOW_MS));
    }
    return done();
}

bool TestSettingWindow::searchUntilListed(int rows)
{
    auto *list = child<QListWidget>("listWidget_device");
    QElapsedTimer waited;
    waited.start();
    while (list->count() < rows && waited.elapsed() < 30000) {
        QTest::qWait(1000);
        if (list->count() < rows)
            click("pushButton_search_device");
    }
    return list->count() == rows;
}

void TestSettingWindow::startupState()
{
    QCOMPARE(child<QLabel>("label_ver")->text(), QString("V1.6.4"));
    QVERIFY(child<QLabel>("label_support")->text().startsWith("support: "));
    QCOMPARE(child<QLabel>("label_support")->textInteractionFlags(),
             Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    QVERIFY(child<QPushButton>("pushButton_open")->isEnabled());
    QVERIFY(!child<QPushButton>("pushButton_close")->isEnabled());
    for (const QString &name : outputControlNames)
        QVERIFY2(!child<QWidget>(name)->isEnabled(), qPrintable(name));
    QVERIFY(child<QWidget>("lineEdit_tavrin_prefix")->isEnabled());
    QVERIFY(!child<QWidget>("comboBox_http_language")->isHidden());
    QCOMPARE(child<QListWidget>("listWidget_device")->count(), 0);
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("comboBox_language")->currentIndex(), 0);
    QVERIFY(log().isEmpty());
}

void TestSettingWindow::startupIndexes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("type") << "comboBox_type" << 0 << "TCP HTTP";
    QTest::newRow("dhcp") << "comboBox_dhcp" << 0 << "Static IP";
    QTest::newRow("http language") << "comboBox_http_language" << 2 << "C#";
    QTest::newRow("output type") << "comboBox_output_type" << 0 << "USB virtual keyboard";
    QTest::newRow("card input") << "comboBox_card_input_format" << 0 << "6H";
    QTest::newRow("baud") << "comboBox_uart_baudrate" << 15 << "115200";
    QTest::newRow("data bits") << "comboBox_uart_databits" << 0 << "5";
    QTest::newRow("stop bits") << "comboBox_uart_stopbits" << 0 << "1";
    QTest::newRow("parity") << "comboBox_uart_parity" << 2 << "None";
    QTest::newRow("code format") << "comboBox_uart_tavrin_format" << 4 << "ASCII";
    QTest::newRow("code affix type") << "comboBox_tavrin_prefix_suffix_type" << 1 << "ASCII";
    QTest::newRow("card format") << "comboBox_uart_card_format" << 1 << "ASCII";
    QTest::newRow("card affix type") << "comboBox_card_prefix_suffix_type" << 1 << "ASCII";
    QTest::newRow("restart") << "comboBox_restart_interval" << 1 << "12Hours";
    QTest::newRow("work mode") << "comboBox_work_mode" << 0 << "Normal";
    QTest::newRow("buzzer") << "comboBox_buzzer" << 1 << "On";
    QTest::newRow("fill light") << "comboBox_scan_code_fill_light" << 1 << "Open";
}

void TestSettingWindow::startupIndexes()
{
    QFETCH(QString, box);
    auto *c = child<QComboBox>(box);
    QTEST(c->currentIndex(), "index");
    QTEST(c->currentText(), "text");
}

// The form maps item i of a box to the value at i of its field; a box whose
// items drifted from the field's values would show or send another value.
// Numbers are shown as they are; where the design's texts are the field's
// value names, they must follow the same order.
void TestSettingWindow::boxesListTheirFieldsValues_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("textsAreNames");
    QTest::newRow("dhcp") << "comboBox_dhcp"
                          << "dhcp" << false;
    QTest::newRow("http language") << "comboBox_http_language"
                                   << "http_language" << true;
    QTest::newRow("output type") << "comboBox_output_type"
                                 << "output_type" << true;
    QTest::newRow("card input") << "comboBox_card_input_format"
                                << "card_input_format" << true;
    QTest::newRow("baud rate") << "comboBox_uart_baudrate"
                               << "uart_baudrate" << true;
    QTest::newRow("data bits") << "comboBox_uart_databits"
                               << "uart_databits" << true;
    QTest::newRow("stop bits") << "comboBox_uart_stopbits"
                               << "uart_stopbits" << true;
    QTest::newRow("parity") << "comboBox_uart_parity"
                            << "uart_parity" << true;
    QTest::newRow("code format") << "comboBox_uart_tavrin_format"
                                 << "uart_tavrin_format" << true;
    QTest::newRow("code affix type") << "comboBox_tavrin_prefix_suffix_type"
                                     << "tavrin_prefix_type" << false;
    QTest::newRow("card format") << "comboBox_uart_card_format"
                                 << "uart_card_format" << true;
    QTest::newRow("card affix type") << "comboBox_card_prefix_suffix_type"
                                     << "card_prefix_suffix_type" << false;
    QTest::newRow("restart") << "comboBox_restart_interval"
                             << "restart_interval" << false;
    QTest::newRow("work mode") << "comboBox_work_mode"
                               << "work_mode" << true;
    QTest::newRow("buzzer") << "comboBox_buzzer"
                            << "buzzer" << true;
    QTest::newRow("fill light") << "comboBox_scan_code_fill_light"
                                << "scan_code_fill_light" << false;
}

void TestSettingWindow::boxesListTheirFieldsValues()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(bool, textsAreNames);
    auto *c = child<QComboBox>(box);
    const FieldInfo *f = findField(field.toStdString());
    QVERIFY(f);
    QCOMPARE(size_t(c->count()), f->values.size());
    if (!textsAreNames)
        return;
    for (int i = 0; i < c->count(); ++i) {
        const FieldValueName &v = f->values[size_t(i)];
        const QString name = *v.name ? QString::fromUtf8(v.name) : QString::number(v.value);
        QCOMPARE(c->itemText(i).toLower(), name.toLower());
    }
}

void TestSettingWindow::maxLengths_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("text");
    QTest::newRow("port") << "lineEdit_port" << 5 << "80";
    for (const char *e : {"ip", "netmask", "gateway", "dns1", "dns2"})
        QTest::newRow(e) << QString("lineEdit_") + e << 15 << QString();
    QTest::newRow("server") << "lineEdit_server_addr" << 47 << "192.168.1.10";
    QTest::newRow("server port") << "lineEdit_server_port" << 5 << "80";
    for (const char *e : {"tavrin_prefix", "tavrin_suffix", "card_prefix", "card_suffix"})
        QTest::newRow(e) << QString("lineEdit_") + e << 31 << "";
    QTest::newRow("low pulse") << "lineEdit_wg_low_pulse" << 4 << "400";
    QTest::newRow("high pulse") << "lineEdit_wg_high_pulse" << 4 << "2000";
}

void TestSettingWindow::maxLengths()
{
    QFETCH(QString, edit);
    QFETCH(int, max);
    QFETCH(QString, text);
    auto *e = child<QLineEdit>(edit);
    if (!text.isNull())
        QCOMPARE(e->text(), text);
    e->setEnabled(true);
    e->clear();
    QTest::keyClicks(e, QString(max + 3, '1'));
    QCOMPARE(e->text().size(), max);
}

// The form is read and shown by walking the table of setting_form.h: a
// control it names that widget.ui lacks, or of another class, would silently
// be neither read nor shown.
void TestSettingWindow::everyControlOfTheTableIsOnTheForm()
{
    for (const FormControl &c : formControls()) {
        const QString name = QLatin1String(c.widget);
        QVERIFY2(findField(c.field), c.field);
        QWidget *widget = child<QWidget>(name);
        switch (c.kind) {
        case ControlKind::Choice:
        case ControlKind::NumberItems:
            QVERIFY2(qobject_cast<QComboBox *>(widget), c.widget);
            break;
        case ControlKind::Flag:
            QVERIFY2(qobject_cast<QCheckBox *>(widget), c.widget);
            break;
        default:
            QVERIFY2(qobject_cast<QLineEdit *>(widget), c.widget);
        }
        if (*c.caption)
            QVERIFY2(!child<QLabel>(c.caption)->text().isEmpty(), c.caption);
    }
}

void TestSettingWindow::searchWithoutInterface()
{
    // The test's network namespace has loopback only.
    click("pushButton_search_device");
    QVERIFY(lastLineIs("Computer no ethernet card!"));
}

void TestSettingWindow::discovery()
{
    FakeReader first("127.0.0.2");
    FakeReader moved("127.0.0.3");
    FakeReader other("127.0.0.4");
    QVERIFY(first.bound() && moved.bound() && other.bound());
    auto *list = child<QListWidget>("listWidget_device");

    QVERIFY(searchAnswered(
        first, "R1", [&] { return list->count() == 1; }, 7));
    QTRY_VERIFY(lastLineIs("new device R1"));

    // A 16-byte name has no NUL: the byte after it is not part of it.
    QVERIFY(searchAnswered(other, "ABCDEFGHIJKLMNOP", [&] { return list->count() == 2; }));
    QCOMPARE(list->item(1)->text(), QString("ABCDEFGHIJKLMNOP"));
    QTRY_VERIFY(lastLineIs("new device ABCDEFGHIJKLMNOP"));

    // The same name again: no new row, the latest address wins.
    QVERIFY(searchAnswered(moved, "R1", [&] { return lastLineIs("device R1"); }));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("R1"));
    list->setCurrentRow(0);
    QTRY_COMPARE(moved.received.size(), 2);
    QCOMPARE(moved.received, requestDatagrams(0) + requestDatagrams(30));
    QVERIFY(first.received.isEmpty());

    // Read once, a reader is not asked again when selected again, even after
    // another search reply for it.
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    QVERIFY(searchAnswered(moved, "R1", [&] { return lastLineIs("device R1"); }));
    list->setCurrentRow(1);
    QTRY_COMPARE(other.received.size(), 2);
    list->setCurrentRow(0);
    // The external group's Set goes to the selected reader from the same
    // socket: its first datagram (command 40) comes right after anything the
    // selection sent.
    click("pushButton_set_exteral");
    QTRY_VERIFY(moved.received.size() > 2);
    QCOMPARE(moved.received[2].mid(8, 4), le32(40));
    QTRY_COMPARE(moved.received.size(), 10);
    // The button asks again.
    click("pushButton_get_parameter");
    QTRY_COMPARE(moved.received.size(), 12);
    QCOMPARE(moved.received.mid(10), requestDatagrams(0) + requestDatagrams(30));
}

void TestSettingWindow::unaskedSearchRepliesIgnored()
{
    FakeReader reader("127.0.0.2");
    FakeReader outside(SearchNetwork::outsideAddress);
    QVERIFY(reader.bound() && outside.bound());
    auto *list = child<QListWidget>("listWidget_device");

    // Before any search: not listed. An acknowledgement is the barrier.
    reader.announce("EARLY");
    reader.sendReply(33, QByteArray());
    QTRY_VERIFY(lastLineIs("set network parameter success!"));
    QCOMPARE(list->count(), 0);

    // During a search: only from inside the searched network.
    click("pushButton_search_device");
    outside.announce("OUTSIDE");
    reader.announce("R1");
    QTRY_VERIFY(lastLineIs("new device R1"));
    QCOMPARE(list->count(), 1);

    // When the search's time is up, one line counts what was ignored, and
    // later replies are not listed.
    QTRY_VERIFY_WITH_TIMEOUT(lastLineIs("2 search replies were ignored: no search of this window "
                                        "asked for them"),
                             int(SEARCH_REPLY_WINDOW_MS) + 3000);
    reader.announce("LATE");
    reader.sendReply(33, QByteArray());
    QTRY_VERIFY(lastLineIs("set network parameter success!"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(log().filter("ignored").size(), 1);
}

void TestSettingWindow::listStopsAtItsLimit()
{
    FakeReader reader("127.0.0.2");
    auto *list = child<QListWidget>("listWidget_device");
    const auto name = [](int i) { return "R" + QByteArray::number(i); };
    // In batches small enough for the receive buffer, each within a search.
    for (int from = 0; from < Widget::MAX_READERS; from += 500) {
        click("pushButton_search_device");
        for (int i = from; i < from + 500; ++i)
            reader.announce(name(i));
        QVERIFY(searchUntilListed(from + 500));
    }
    const QString full = "the list holds 10000 readers; further readers are not listed";
    QVERIFY(!log().join('\n').contains(full));

    click("pushButton_search_device");
    reader.announce("ONE-TOO-MANY");
    QTRY_VERIFY(lastLineIs(full));
    reader.announce("TWO-TOO-MANY");
    // A reader already listed is still refreshed.
    reader.announce(name(7));
    QTRY_VERIFY(lastLineIs("device R7"));
    QCOMPARE(list->count(), Widget::MAX_READERS);
    QCOMPARE(log().filter(full).size(), 1);
}

void TestSettingWindow::forgetReadersStartsAfresh()
{
    FakeReader reader("127.0.0.2");
    auto *list = child<QListWidget>("listWidget_device");
    listAndSelect(reader, "R1"); // a search, a selection and a read awaited
    w->forgetReaders();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(w->find_device("R1"), -1);

    // The search before is over: its replies are not listed, and neither it
    // nor the read reports a missing answer later.
    reader.announce("R2");
    reader.sendReply(33, QByteArray());
    QTRY_VERIFY(lastLineIs("set network parameter success!"));
    QTRY_VERIFY_WITH_TIMEOUT(answerWaitsOver(), 30000);
    QCOMPARE(list->count(), 0);
    QVERIFY(!log().join('\n').contains("answer"));

    // A new search lists from the first row again.
    listAndSelect(reader, "R2");
    QCOMPARE(w->find_device("R2"), 0);
    QCOMPARE(w->find_device("R1"), -1);
}

void TestSettingWindow::malformedRepliesDropped()
{
    FakeReader reader("127.0.0.2");
    auto *list = child<QListWidget>("listWidget_device");
    DISCOVER_DEV_T d;
    d.setName("BAD");
    const QByteArray record(reinterpret_cast<const char *>(d.bytes.data()), 96);
    QByteArray badSum = replyDatagram(3, record);
    badSum[16] = char(badSum[16] ^ 1);
    QByteArray longer = replyDatagram(3, record);
    longer[12] = char(97); // claims more than it carries
    reader.sendReply(3, record.left(95));
    reader.sendReply(3, record + '\0');
    reader.sendRaw(badSum);
    reader.sendRaw(longer);
    reader.sendRaw(replyDatagram(3, record).left(16));
    reader.sendReply(35, QByteArray());
    reader.sendReply(29, QByteArray()); // an unasked acknowledgement is still logged
    QTRY_VERIFY(lastLineIs("set format parameter success!"));
    QCOMPARE(list->count(), 0);
    QCOMPARE(log().size(), 1);
}

void TestSettingWindow::readingFillsTheForm()
{
    FakeReader reader("127.0.0.2");
    ParameterBlock &b = reader.block;
    b.setU32(field::ip, 0x7F000002);
    b.setU32(field::netmask, 0xFF000000);
    b.setU32(field::gateway, 0x7F000001);
    b.setText(field::server_addr, std::string("mqtt://") + DEFAULT_SERVER_HOST);
    b.setU32(field::server_port, 1883);
    b.setU32(field::http_language, 1);
    b.setU32(field::dhcp, 1);
    b.setSlot(field::output_type, 6); // WG26
    b.setSlot(field::card_input_format, 3);
    b.setU8(field::usbhid_last_add_newline, 1);
    b.setU32(field::tavrin_prefix_type, 0);
    b.setBytes(field::tavrin_prefix, reinterpret_cast<const uint8_t *>("\r\n"), 2);
    b.setU32(field::tavrin_suffix_type, 1);
    b.setText(field::tavrin_suffix, "END");
    b.setU32(field::wg_high_pulse, 20);
    b.setU32(field::wg_low_pulse, 3);
    b.setU32(field::uart_baudrate, 128000);
    b.setU32(field::uart_databits, 9);
    b.setU32(field::uart_stopbits, 2);
    b.setU32(field::uart_parity, 1);
    b.setU32(field::restart_interval, 2);
    b.setSlot(field::buzzer, 0);
    b.setSlot(field::work_mode, 1);
    b.setU32(field::card_prefix_suffix_type, 0);
    b.setBytes(field::card_suffix, reinterpret_cast<const uint8_t *>("\xAB"), 1);

    listAndSelect(reader, "R1");
    QCOMPARE(reader.received, requestDatagrams(0) + requestDatagrams(30));
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    QCOMPARE(log().at(log().size() - 2).section(' ', -2), QString("get parameter"));

    const QMap<QString, QString> texts = {
        {"lineEdit_ip", "127.0.0.2"},
        {"lineEdit_netmask", "255.0.0.0"},
        {"lineEdit_gateway", "127.0.0.1"},
        {"lineEdit_dns1", "0.0.0.0"},
        {"lineEdit_server_addr", "192.168.1.10"},
        {"lineEdit_server_port", "1883"},
        {"lineEdit_tavrin_prefix", "0d0a"},
        {"lineEdit_tavrin_suffix", "END"},
        {"lineEdit_card_prefix", ""},
        {"lineEdit_card_suffix", "ab"},
        {"lineEdit_wg_high_pulse", "2000"},
        {"lineEdit_wg_low_pulse", "300"},
    };
    for (auto it = texts.begin(); it != texts.end(); ++it)
        QVERIFY2(child<QLineEdit>(it.key())->text() == it.value(), qPrintable(it.key()));
    const QMap<QString, QString> shown = {
        {"comboBox_dhcp", "DHCP"},
        {"comboBox_http_language", "JSP"},
        {"comboBox_output_type", "WG26"},
        {"comboBox_card_input_format", "8H10D"},
        {"comboBox_tavrin_prefix_suffix_type", "HEX"},
        {"comboBox_uart_baudrate", "128000"},
        {"comboBox_uart_databits", "8"},
        {"comboBox_uart_stopbits", "2"},
        {"comboBox_uart_parity", "Odd"},
        {"comboBox_uart_tavrin_format", "Decimal"},
        {"comboBox_restart_interval", "24Hours"},
        {"comboBox_buzzer", "Off"},
        {"comboBox_work_mode", "Single"},
        {"comboBox_scan_code_fill_light", "Close"},
        {"comboBox_uart_card_format", "HEX"},
        {"comboBox_card_prefix_suffix_type", "HEX"},
    };
    for (auto it = shown.begin(); it != shown.end(); ++it)
        QVERIFY2(child<QComboBox>(it.key())->currentText() == it.value(), qPrintable(it.key()));
    QVERIFY(!child<QCheckBox>("checkBox_usbhid_last_add_enter")->isChecked());
    QVERIFY(child<QCheckBox>("checkBox_usbhid_last_add_newline")->isChecked());

    // WG26 leaves only the pulse widths editable among the output-dependent controls.
    for (const QString &name : outputControlNames)
        QCOMPARE(child<QWidget>(name)->isEnabled(), name.contains("pulse"));
    QVERIFY(!child<QWidget>("lineEdit_card_prefix")->isEnabled());

    // The user's choice of output type moves the enabled sets.
    child<QComboBox>("comboBox_output_type")->setCurrentIndex(4); // RS232
    QVERIFY(child<QWidget>("comboBox_uart_parity")->isEnabled());
    QVERIFY(child<QWidget>("lineEdit_card_prefix")->isEnabled());
    QVERIFY(!child<QWidget>("lineEdit_wg_low_pulse")->isEnabled());
    QVERIFY(!child<QWidget>("checkBox_usbhid_last_add_enter")->isEnabled());
}

void TestSettingWindow::sameOutputTypeStillEnables()
{
    // The form already shows "USB virtual keyboard"; a reader of that type
    // must still make the keyboard controls editable.
    FakeReader reader("127.0.0.2");
    reader.block.setU32(field::ip, 0x7F000002);
    reader.block.setSlot(field::output_type, 1);
    listAndSelect(reader, "R1");
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    QVERIFY(child<QWidget>("checkBox_usbhid_last_add_enter")->isEnabled());
    QVERIFY(child<QWidget>("comboBox_uart_card_format")->isEnabled());
    QVERIFY(!child<QWidget>("comboBox_uart_baudrate")->isEnabled());
}

void TestSettingWindow::replyFromAnotherSourceIgnored()
{
    FakeReader reader("127.0.0.2");
    reader.answerParameterRead = false;
    FakeReader stranger("127.0.0.9");
    listAndSelect(reader, "R1");
    QVERIFY(lastLineIs("get parameter"));

    ParameterBlock forged;
    forged.setU32(field::ip, 0x0A0A0A0A);
    const QByteArray data(reinterpret_cast<const char *>(forged.data()), int(forged.size()));
    stranger.sendReply(31, data);
    stranger.sendReply(33, QByteArray()); // a later datagram as a barrier
    QTRY_VERIFY(lastLineIs("set network parameter success!"));
    QCOMPARE(child<QLineEdit>("lineEdit_ip")->text(), QString("192.168.1.99"));
    QVERIFY(!log().join('\n').contains("get parameter success!"));

    // The selected reader's own reply is applied.
    reader.sendReply(31, data);
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    QCOMPARE(child<QLineEdit>("lineEdit_ip")->text(), QString("10.10.10.10"));
}

void TestSettingWindow::selectionShowsThatReadersValues()
{
    // Moving back to a reader read before shows its own values, as read and
    // as set since, without asking it again; a Set then carries its values.
    FakeReader r1("127.0.0.2");
    FakeReader r2("127.0.0.3");
    r1.block.setU32(field::ip, 0x7F000002);
    r1.block.setU32(field::uart_baudrate, 9600);
    r1.block.setSlot(field::output_type, 6); // WG26
    r1.block.setU32(field::wg_high_pulse, 30);
    r1.block.setU32(field::wg_low_pulse, 4);
    r1.block.setU32(field::uart_stopbits, 1);
    r1.block.setU32(field::uart_parity, 2);
    r1.block.setU32(field::uart_tavrin_format, 4);
    r2.block.setU32(field::ip, 0x7F000003);
    r2.block.setU32(field::uart_baudrate, 57600);
    r2.block.setSlot(field::output_type, 5); // RS232
    auto *list = child<QListWidget>("listWidget_device");
    auto *ip = child<QLineEdit>("lineEdit_ip");
    auto *baud = child<QComboBox>("comboBox_uart_baudrate");
    auto *high = child<QLineEdit>("lineEdit_wg_high_pulse");

    listAndSelect(r1, "R1");
    QTRY_COMPARE(ip->text(), QString("127.0.0.2"));
    high->setText("4000");
    click("pushButton_set_format");
    QTRY_COMPARE(r1.received.size(), 2 + 16);
    listAndSelect(r2, "R2");
    QTRY_COMPARE(ip->text(), QString("127.0.0.3"));
    QCOMPARE(baud->currentText(), QString("57600"));
    QVERIFY(!high->isEnabled());
    // The reply's log line follows the form with its burst.
    QTRY_VERIFY(lastLineIs("get parameter success!"));

    const int linesBefore = log().size();
    list->setCurrentRow(0);
    QCOMPARE(ip->text(), QString("127.0.0.2"));
    QCOMPARE(baud->currentText(), QString("9600"));
    QCOMPARE(high->text(), QString("4000"));
    QCOMPARE(child<QComboBox>("comboBox_output_type")->currentText(), QString("WG26"));
    QVERIFY(high->isEnabled());
    QCOMPARE(log().size(), linesBefore);

    // The reselection asked nothing: on the same socket, the Set's datagrams
    // come right after those that came before.
    click("pushButton_set_format");
    QTRY_COMPARE(r1.received.size(), 2 + 16 + 16);
    r1.received = r1.received.mid(2 + 16);
    QCOMPARE(r1.received[0].mid(8, 4), le32(6));
    QCOMPARE(r1.received.mid(6, 2),
             requestDatagrams(38, hex("80250000 08000000 01000000 02000000 04000000")));
    QCOMPARE(r1.received.mid(14, 2), requestDatagrams(28, hex("28000000 04000000")));
    QVERIFY(r2.received.size() == 2);
}

void TestSettingWindow::setButtonsWithoutSelection()
{
    for (const char *b : {"pushButton_get_parameter", "pushButton_set_network",
                          "pushButton_set_format", "pushButton_set_exteral"}) {
        click(b);
        QVERIFY2(lastLineIs("Please select device!"), b);
    }
    QCOMPARE(log().size(), 4);
}

void TestSettingWindow::writeNeverReadReader()
{
    // A reader that never answered the read: every byte the form does not
    // supply goes out as 0.
    FakeReader reader("127.0.0.2");
    reader.answerParameterRead = false;
    listAndSelect(reader, "R1");
    reader.received.clear();

    click("pushButton_set_format");
    QVERIFY(lastLineIs("set format"));
    const QList<QByteArray> format =
        requestDatagrams(6, hex("01000000")) + requestDatagrams(8, hex("01000000")) +
        requestDatagrams(10, hex("00000000")) +
        requestDatagrams(38, hex("00c20100 05000000 01000000 02000000 04000000")) +
        requestDatagrams(12, hex("01000000") + QByteArray(32, '\0')) +
        requestDatagrams(14, hex("01000000") + QByteArray(32, '\0')) +
        requestDatagrams(44, hex("01000000 01000000") + QByteArray(64, '\0')) +
        requestDatagrams(28, hex("14000000 04000000"));
    QTRY_COMPARE(reader.received.size(), format.size());
    QCOMPARE(reader.received, format);

    reader.received.clear();
    click("pushButton_set_exteral");
    QVERIFY(lastLineIs("set exteral parameter"));
    const QList<QByteArray> external =
        requestDatagrams(40, hex("01000000")) + requestDatagrams(18, hex("00000000")) +
        requestDatagrams(16, hex("01000000")) + requestDatagrams(22, hex("01000000"));
    QTRY_COMPARE(reader.received.size(), external.size());
    QCOMPARE(reader.received, external);

    reader.sendReply(23, hex("01000000"));
    QTRY_VERIFY(lastLineIs("set exteral parameter success!"));
}

void TestSettingWindow::writeCarriesReadBytes()
{
    FakeReader reader("127.0.0.2");
    ParameterBlock &b = reader.block;
    b.setU32(field::ip, 0x7F000002);
    b.setU32(field::output_type, 0xC3C2C10A); // TCP, upper bytes set
    b.setU32(field::buzzer, 0xB3B2B100);
    const uint8_t keyboard[] = {1, 0, 0xD1, 0xD2};
    b.setBytes(Field{416, 4}, keyboard, 4);
    b.setU32(field::uart_baudrate, 9600);
    b.setU32(field::uart_databits, 7);
    b.setU32(field::uart_stopbits, 1);
    b.setU32(field::wg_high_pulse, 21);
    b.setU32(field::wg_low_pulse, 5);
    listAndSelect(reader, "R1");
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    reader.received.clear();

    child<QLineEdit>("lineEdit_wg_high_pulse")->setText("2050");
    click("pushButton_set_format");
    QTRY_COMPARE(reader.received.size(), 16);
    QCOMPARE(reader.received.mid(0, 6), requestDatagrams(6, hex("0ac1c2c3")) +
                                            requestDatagrams(8, hex("00000000")) +
                                            requestDatagrams(10, hex("0100d1d2")));
    QCOMPARE(reader.received.mid(6, 2),
             requestDatagrams(38, hex("80250000 07000000 01000000 00000000 00000000")));
    QCOMPARE(reader.received.mid(14, 2), requestDatagrams(28, hex("14000000 05000000")));

    reader.received.clear();
    click("pushButton_set_exteral");
    QTRY_COMPARE(reader.received.size(), 8);
    QCOMPARE(reader.received.mid(6, 2), requestDatagrams(22, hex("00b1b2b3")));
}

void TestSettingWindow::longReaderValuesGoBackWhole()
{
    // Values longer than the form's typing limits are shown whole and written
    // back unchanged, not cut to the limit.
    FakeReader reader("127.0.0.2");
    ParameterBlock &b = reader.block;
    b.setU32(field::ip, 0x7F000002);
    b.setU32(field::wg_high_pulse, 150); // 15000 us: five digits
    b.setU32(field::wg_low_pulse, 4);
    b.setU32(field::tavrin_prefix_type, 0);
    const QByteArray prefix = hex("0102030405060708090a0b0c0d0e0f1011121314");
    b.setBytes(field::tavrin_prefix, reinterpret_cast<const uint8_t *>(prefix.constData()),
               size_t(prefix.size()));
    listAndSelect(reader, "R1");
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    QCOMPARE(child<QLineEdit>("lineEdit_wg_high_pulse")->text(), QString("15000"));
    QCOMPARE(child<QLineEdit>("lineEdit_tavrin_prefix")->text(), QString(prefix.toHex()));
    reader.received.clear();

    click("pushButton_set_format");
    QTRY_COMPARE(reader.received.size(), 16);
    QCOMPARE(reader.received.mid(8, 2),
             requestDatagrams(12, hex("00000000") + prefix + QByteArray(12, '\0')));
    QCOMPARE(reader.received.mid(14, 2), requestDatagrams(28, hex("96000000 04000000")));

    // A value that fits gives the field its own limit back.
    b.setU32(field::wg_high_pulse, 20);
    reader.received.clear();
    click("pushButton_get_parameter");
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    QCOMPARE(child<QLineEdit>("lineEdit_wg_high_pulse")->maxLength(), 4);
}

void TestSettingWindow::setNetworkSendsTheReadersName()
{
    // The name goes back exactly as the reader sent it, also when it is not
    // plain ASCII (here UTF-8 "Tür-1", shown as such in the list).
    LoopbackCapture capture(SEARCH_PORT);
    QVERIFY(capture.ok());
    FakeReader reader("127.0.0.5");
    reader.answerParameterRead = false;
    listAndSelect(reader, "T\xc3\xbcr-1");
    QCOMPARE(child<QListWidget>("listWidget_device")->item(0)->text(), QString::fromUtf8("Tür-1"));
    capture.take(10, 200); // the search reply seen on its way in

    child<QLineEdit>("lineEdit_dns2")->clear();
    click("pushButton_set_network");
    QVERIFY(log().at(log().size() - 2).endsWith("set network"));
    const QByteArray data = hex("54c3bc722d31 00000000000000000000"
                                "00000000 6301a8c0 00ffffff 0101a8c0 08080808 00000000"
                                "3139322e3136382e312e3130") +
                            QByteArray(36, '\0') + hex("50000000 02000000");
    QCOMPARE(capture.take(2), requestDatagrams(32, data));
}

// Another tool changed the reader after the form was read: the Set still sends
// exactly the form's values (as specified), and the log says what it wrote
// over. A Set over unchanged values says nothing.
void TestSettingWindow::setWarnsOfValuesChangedSinceRead()
{
    FakeReader reader("127.0.0.2");
    reader.block.setU32(field::output_type, 1);
    listAndSelect(reader, "R1");
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    const auto warnings = [this] { return log().filter("Warning").size(); };

    reader.received.clear();
    click("pushButton_set_format");
    QTRY_COMPARE(reader.received.size(), 16);
    QCOMPARE(reader.received.mid(0, 2), requestDatagrams(6, hex("01000000")));
    QTRY_COMPARE(reader.fromOtherPorts.size(), 1);
    // The reader stores what the Set sent.
    for (int i = 0; i + 1 < reader.received.size(); i += 2) {
        const QByteArray &data = reader.received.at(i + 1);
        QVERIFY(reader.block.applySlice(
            decodeHeader(reinterpret_cast<const uint8_t *>(reader.received.at(i).constData()))
                .cmdId,
            reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size())));
    }

    // Output type and buzzer set elsewhere; the form still says USB keyboard.
    reader.block.setU32(field::output_type, 6);
    reader.block.setU32(field::buzzer, 0);
    reader.received.clear();
    click("pushButton_set_format");
    QTRY_COMPARE(reader.received.size(), 16);
    QCOMPARE(reader.received.mid(0, 2), requestDatagrams(6, hex("01000000")));
    QTRY_COMPARE(warnings(), 1);
    const QString line = log().filter("Warning").first();
    // Only the group's fields: the buzzer is not the format group's.
    QVERIFY2(line.endsWith("Warning: R1 (output_type: 1 (USB virtual keyboard) → 6 (WG26)) had "
                           "changed since it was read, and the Set wrote the form's values over "
                           "it"),
             qPrintable(line));
    QCOMPARE(reader.fromOtherPorts.size(), 2);
}

void TestSettingWindow::invalidFieldsSendNothing_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("ip") << "lineEdit_ip"
                        << "192.168.1.300"
                        << "pushButton_set_network"
                        << "IP address";
    QTest::newRow("server port") << "lineEdit_server_port"
                                 << "70000"
                                 << "pushButton_set_network"
                                 << "Server Port";
    QTest::newRow("low pulse") << "lineEdit_wg_low_pulse"
                               << "4x0"
                               << "pushButton_set_format"
                               << "Low Pulse";
    QTest::newRow("high pulse") << "lineEdit_wg_high_pulse"
                                << ""
                                << "pushButton_set_format"
                                << "High Pulse";
}

void TestSettingWindow::invalidFieldsSendNothing()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    FakeReader reader("127.0.0.2");
    reader.answerParameterRead = false;
    listAndSelect(reader, "R1");
    reader.received.clear();

    child<QLineEdit>(edit)->setText(text);
    click(button);
    QVERIFY(lastLineIs(caption + " is not valid, nothing of this group was sent!"));
    // Another request as a barrier: only it arrives.
    click("pushButton_get_parameter");
    QTRY_COMPARE(reader.received.size(), 2);
    QCOMPARE(reader.received, requestDatagrams(0) + requestDatagrams(30));
}

void TestSettingWindow::setNetworkFollowsTheNewAddress()
{
    FakeReader reader("127.0.0.2");
    FakeReader moved("127.0.0.6");
    reader.answerParameterRead = moved.answerParameterRead = false;
    listAndSelect(reader, "R1");

    // DHCP: the reader's next address is not known here; the record stays.
    child<QComboBox>("comboBox_dhcp")->setCurrentIndex(1);
    child<QLineEdit>("lineEdit_ip")->setText("127.0.0.6");
    click("pushButton_set_network");
    QVERIFY(lastLineIs("set network"));
    click("pushButton_get_parameter");
    QTRY_COMPARE(reader.received.size(), 4);

    child<QComboBox>("comboBox_dhcp")->setCurrentIndex(0);
    click("pushButton_set_network");
    QVERIFY(lastLineIs("The reader now has the address 127.0.0.6; later requests go there."));
    QVERIFY(log().at(log().size() - 2).endsWith("set network"));
    click("pushButton_get_parameter");
    QTRY_COMPARE(moved.received.size(), 2);
    QCOMPARE(moved.received, requestDatagrams(0) + requestDatagrams(30));
    QCOMPARE(reader.received.size(), 4);

    // The same address again moves nothing and says nothing more.
    click("pushButton_set_network");
    QVERIFY(lastLineIs("set network"));
}

namespace
{

// Runs `ip` with the arguments; true when it succeeded.
bool ip(const QStringList &arguments)
{
    return QProcess::execute("ip", arguments) == 0;
}

const QString checkText = " Check the cable, that this computer and the readers are on the same "
                          "network, that the firewall lets UDP ports 24582 and 24680 through, and "
                          "that no other program uses UDP port 24582.";

} // namespace

void TestSettingWindow::setIsJournaled_data()
{
    QTest::addColumn<bool>("usable");
    QTest::newRow("recorded") << true;
    QTest::newRow("journal unusable, Cancel") << false;
}

// A Set is recorded in the site's journal before it is sent: the group's
// changed field with whether it was sent, acknowledged and read back. A
// journal that cannot be written asks first; Cancel sends nothing.
void TestSettingWindow::setIsJournaled()
{
    QFETCH(bool, usable);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString path = data.filePath("reader-tools/journal.sqlite");
    const QByteArray garbage("no database\n");
    if (!usable) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    FakeReader reader("127.0.0.3");
    reader.block.setU32(field::buzzer, 1);
    listAndSelect(reader, "R1");
    QTRY_VERIFY(lastLineIs("get parameter success!"));
    child<QComboBox>("comboBox_buzzer")->setCurrentIndex(0);
    reader.received.clear();

    QString asked;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QMessageBox *box : w->findChildren<QMessageBox *>())
            if (box->isVisible()) {
                asked = box->text();
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == "Cancel")
                        b->click();
            }
    });
    answer.start(20);
    click("pushButton_set_exteral");
    answer.stop();
    if (!usable) {
        QVERIFY2(asked.startsWith("The site journal cannot be written: the journal " + path) &&
                     asked.endsWith("Write without recording it?"),
                 qPrintable(asked));
        QVERIFY(lastLineIs("Nothing was sent: the site journal cannot be written."));
        QTest::qWait(300);
        QVERIFY(reader.received.isEmpty() && reader.fromOtherPorts.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
        return;
    }
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    // The reader takes the four commands and acknowledges each; the window
    // then reads it back.
    QTRY_COMPARE(reader.received.size(), 8);
    for (int i = 0; i + 1 < reader.received.size(); i += 2) {
        const QByteArray &d = reader.received.at(i + 1);
        const uint32_t id =
            decodeHeader(reinterpret_cast<const uint8_t *>(reader.received.at(i).constData()))
                .cmdId;
        QVERIFY(reader.block.applySlice(id, reinterpret_cast<const uint8_t *>(d.constData()),
                                        size_t(d.size())));
        reader.sendReply(replyId(id), QByteArray());
    }
    QTRY_VERIFY(lastLineIs("set exteral parameter success!"));
    site::Journal journal;
    QVERIFY2(journal.open(path, site::currentIdentity("test", "0")),
             qPrintable(journal.lastError()));
    QVector<site::AttemptRecord> attempts;
    QTRY_VERIFY((attempts = journal.attempts()).size() == 1 && attempts[0].result != "pending");
    const site::AttemptRecord &a = attempts[0];
    QCOMPARE(a.tool, QString("tavrin"));
    QCOMPARE(a.kind, QString("set"));
    QCOMPARE(a.readerName, QString("R1"));
    QCOMPARE(a.address, QString("127.0.0.3"));
    QCOMPARE(a.result, QString("verified"));
    QCOMPARE(a.fields.size(), 1);
    QCOMPARE(a.fields[0].field, QString("buzzer"));
    QVERIFY(a.fields[0].before.startsWith("1") && a.fields[0].after.startsWith("0"));
    QVERIFY(a.fields[0].sent && a.fields[0].acknowledged && a.fields[0].verified);
}

void TestSettingWindow::searchSeesNetworksJoinedLater()
{
    // The test's own namespace: a network joined after the window started.
    // Only in a namespace of the test's own, which has loopback alone.
    if (geteuid() != 0 || QNetworkInterface::allInterfaces().size() != 1)
        QSKIP("needs root and a network namespace of its own (tests/isolate)");
    click("pushButton_search_device");
    QVERIFY(lastLineIs("Computer no ethernet card!"));
    QVERIFY(ip({"link", "add", "uxjoin0", "type", "veth", "peer", "name", "uxjoinp"}));
    const auto removeLink = qScopeGuard([] { ip({"link", "del", "uxjoin0"}); });
    QVERIFY(ip({"addr", "add", "10.213.0.1/24", "dev", "uxjoin0"}));
    QVERIFY(ip({"link", "set", "uxjoin0", "up"}));
    QVERIFY(ip({"link", "set", "uxjoinp", "up"}));
    // The link carries once both ends are up.
    QTRY_VERIFY(QNetworkInterface::interfaceFromName("uxjoin0").flags().testFlag(
        QNetworkInterface::IsRunning));

    const int lines = log().size();
    click("pushButton_search_device");
    QCOMPARE(log().size(), lines);
    QTRY_VERIFY_WITH_TIMEOUT(log().size() > lines, 10000);
    QVERIFY(lastLineIs("No reader answered the search within 2 s." + checkText));

    // An answer in time ends the wait silently; a late one is still taken.
    // The reader answers from inside the network joined.
    FakeReader reader("10.213.0.1");
    QVERIFY(reader.bound());
    QVERIFY(searchAnswered(reader, "R1", [&] { return lastLineIs("new device R1"); }));
    QTRY_VERIFY_WITH_TIMEOUT(answerWaitsOver(), 30000);
    QVERIFY(lastLineIs("new device R1"));
    click("pushButton_search_device");
    QTRY_VERIFY_WITH_TIMEOUT(lastLineIs("No reader answered the search within 2 s." + checkText),
                             10000);
    reader.announce("R2");
    QTRY_VERIFY(lastLineIs("new device R2"));
}

void TestSettingWindow::silentReaderIsReported()
{
    FakeReader reader("127.0.0.2");
    reader.answerParameterRead = false;
    listAndSelect(reader, "R1");
    QVERIFY(lastLineIs("get parameter"));
    QTRY_VERIFY_WITH_TIMEOUT(lastLineIs("R1 did not answer within 2 s." + checkText), 30000);
    // The late answer is taken as ever.
    const QByteArray block(reinterpret_cast<const char *>(reader.block.data()),
                           int(reader.block.size()));
    reader.sendReply(31, block);
    QTRY_VERIFY(lastLineIs("get parameter success!"));

    click("pushButton_set_exteral");
    QTRY_VERIFY_WITH_TIMEOUT(lastLineIs("R1 did not answer within 2 s." + checkText), 30000);
    reader.sendReply(23, hex("01000000"));
    QTRY_VERIFY(lastLineIs("set exteral parameter success!"));

    // Answered in time: no word.
    click("pushButton_get_parameter");
    reader.sendReply(31, block);
    click("pushButton_set_format");
    reader.sendReply(29, hex("01000000"));
    QTRY_VERIFY(lastLineIs("set format parameter success!"));
    QTRY_VERIFY_WITH_TIMEOUT(answerWaitsOver(), 30000);
    QVERIFY(lastLineIs("set format parameter success!"));
}

void TestSettingWindow::secondCopyFailsToBind()
{
    const QString refusal = "UDP port 24582 could not be bound: .+\\. Close the other copy of "
                            "this program or the program that holds the port, then press Search "
                            "device again\\.$";
    auto second = std::make_unique<Widget>();
    second->show();
    auto *pane = second->findChild<QPlainTextEdit *>("plainTextEdit_result");
    QStringList lines = pane->toPlainText().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(QRegularExpression(timePattern + refusal).match(lines.first()).hasMatch(),
             qPrintable(lines.first()));
    QVERIFY(second->isVisible());
    QVERIFY(log().isEmpty()); // the first copy keeps its port and says nothing

    // Search says again why it cannot work...
    second->findChild<QPushButton *>("pushButton_search_device")->click();
    lines = pane->toPlainText().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(QRegularExpression(timePattern + refusal).match(lines.last()).hasMatch());
    // ...and works once the port is free.
    w.reset();
    second->findChild<QPushButton *>("pushButton_search_device")->click();
    // (it searches the test's network, which writes no line)
    QCOMPARE(pane->toPlainText().split('\n').size(), 2);
    FakeReader reader("127.0.0.2");
    reader.announce("R1");
    QTRY_VERIFY(pane->toPlainText().endsWith("new device R1"));
}

void TestSettingWindow::logPaneIsReadOnlyAndSaved()
{
    auto *pane = child<QPlainTextEdit>("plainTextEdit_result");
    click("pushButton_get_parameter");
    const QString text = pane->toPlainText();
    QVERIFY(pane->isReadOnly());
    pane->setFocus();
    QTest::keyClicks(pane, "typed");
    QCOMPARE(pane->toPlainText(), text);

    // The context menu offers "Save log…"; the file holds the log's lines.
    QTemporaryDir dir;
    const QString path = dir.filePath("tavrin.log");
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *save = nullptr;
        for (QAction *a : menu->actions()) {
            offered << a->text();
            if (a->text() == "Save log…")
                save = a;
        }
        QVERIFY(save);
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        menu->close();
        save->trigger();
    });
    emit pane->customContextMenuRequested(QPoint(5, 5));
    QVERIFY2(offered.contains("Save log…"), qPrintable(offered.join(", ")));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), text + '\n');
}

void TestSettingWindow::receiveBufferHoldsABurst()
{
    // The window's own socket gets what it asked for...
    auto *socket = w->findChild<QUdpSocket *>();
    QVERIFY(socket);
    QVERIFY(socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() >=
            SETTING_RECEIVE_BUFFER);

    // ...also where the kernel's limit for unprivileged sockets is lower.
    QFile limitFile("/proc/sys/net/core/rmem_max");
    QVERIFY(limitFile.open(QIODevice::ReadOnly));
    const int limit = limitFile.readAll().trimmed().toInt();
    if (geteuid() != 0 || limit > 64 * 1024 * 1024)
        QSKIP("needs root and a limit that can be exceeded");
    QUdpSocket other;
    QVERIFY(other.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(grow_receive_buffer(&other, 2 * limit) >= 2 * limit);
}

// More replies at once than one pass reads and than the pane keeps: every
// reader is listed, the pane holds the newest lines in arrival order, and a
// known name is still found afterwards.
void TestSettingWindow::burstOfRepliesKeepsTheNewestLines()
{
    FakeReader reader("127.0.0.2");
    QVERIFY(reader.bound());
    const int count = Widget::LOG_LINE_LIMIT + 100;
    const auto name = [](int i) {
        return QByteArray("N") + QByteArray::number(i).rightJustified(5, '0');
    };
    auto *list = child<QListWidget>("listWidget_device");
    click("pushButton_search_device");
    for (int i = 0; i < count; ++i)
        reader.announce(name(i));
    QVERIFY(searchUntilListed(count));
    QTRY_VERIFY(lastLineIs("new device " + name(count - 1)));
    const QStringList lines = log();
    QCOMPARE(lines.size(), int(Widget::LOG_LINE_LIMIT));
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).endsWith(" new device " + name(count - Widget::LOG_LINE_LIMIT + i)),
                 qPrintable(lines.at(i)));

    QVERIFY(searchAnswered(reader, name(7), [&] { return lastLineIs("device " + name(7)); }));
    QCOMPARE(list->count(), count);
    QCOMPARE(w->find_device(name(7)), 7);
}

QTEST_MAIN(TestSettingWindow)
#include "tst_setting_window.moc"
