// The test tab of the window, driven through its controls, with readers played
// by real TCP and UDP sockets on loopback.
#include "tavrin/receive_buffer.h"
#include "tavrin/widget.h"
#include "tests/tavrin/reply_head.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace
{

// The numbers are the positions in comboBox_type, since open() passes them to setCurrentIndex.
// They have to follow the order of the entries there.
enum Kind { TcpHttp = 0, Tcp = 1, Udp = 2 };

// The end of every reply body.
const QByteArray reply_end = "\"message\":\"\"}\r\n";

// Builds the request a reader sends. The defaults make a report that shows as Success and In, at
// one day after the epoch (86400 seconds).
QByteArray report(const QString &card, const QString &state = QStringLiteral("11"),
                  const QString &time = QStringLiteral("86400"))
{
    // All three values go into a single arg() call, which replaces the markers in one pass. With
    // chained calls a card such as "%5%1" would itself be taken for markers.
    return QStringLiteral("GET /qa/mcardsea?k1=%1&k2=1&k3=SN01&k4=%2&k5=%3 HTTP/1.1\r\n"
                          "Host: 127.0.0.1\r\n\r\n")
        .arg(card, state, time)
        .toUtf8();
}

// The card value a reply carries, or a null array when `reply` is not one.
QByteArray card_of(const QByteArray &reply)
{
    const QByteArray key = "\"cardid\":\"";
    const int from = reply.indexOf(key);
    // Head, card key and end must all be there, so a reply cut short gives a null array and fails
    // the comparison in the calling test.
    if (!reply.startsWith(reply_head) || from < 0 || !reply.endsWith(reply_end))
        return QByteArray();
    const int start = from + key.size();
    // The value runs to the next quote, so cards used with this helper must not contain one.
    return reply.mid(start, reply.indexOf('"', start) - start);
}

quint16 free_port()
{
    QTcpServer probe;
    // Port 0 lets the system pick an unused port. The probe closes when it goes out of scope,
    // which leaves the number for the window to open.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Reads from `socket` until `count` whole replies are there.
bool wait_replies(QTcpSocket &socket, QByteArray &data, int count = 1)
{
    // qWaitFor keeps the event loop turning, which is needed because the window that answers runs
    // in the same thread as the test. It gives up with false after five seconds.
    return QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            // Replies already in `data` count as well, so a caller waiting for a further reply on
            // fresh terms must clear it first.
            return data.count(reply_end) >= count;
        },
        5000);
}

} // namespace

class TestTestTab : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init() and cleanup() around each test and each data row, so each starts with a
    // new window, no open listener and empty labels.
    void init();
    void cleanup();

    void report_over_each_kind_data();
    void report_over_each_kind();
    void labels_follow_reports();
    void long_values_never_widen_the_window();
    void long_card_cut_in_the_log();
    void udp_datagrams_waiting_at_once();
    void burst_of_reports();
    void newer_tcp_client_replaces_older();
    void close_with_client_connected();
    void client_hangs_up();
    void signals_after_the_connection_was_let_go();
    void one_read_is_one_request();
    void port_field_data();
    void port_field();
    void port_in_use_data();
    void port_in_use();
    void reopen_with_other_kind_and_port();
    void clear_empties_labels_only();
    void window_closes_with_listener_open();

private:
    template <typename T> T *control(const char *name)
    {
        // Controls are found by object name. A missing one ends the run through qFatal, because
        // QVERIFY returns without a value and cannot be used in a function that returns one.
        T *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QString label(const char *name) { return control<QLabel>(name)->text(); }
    QStringList log_lines()
    {
        const QString text = control<QPlainTextEdit>("plainTextEdit_result")->toPlainText();
        // Splitting an empty text would give one empty line, so an empty log is answered with an
        // empty list and line counts start from zero.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // Goes through the controls as a user would and does not check the outcome, so it serves the
    // refused ports as well; callers ask tab_is_open() afterwards.
    void open(int kind, const QString &port)
    {
        control<QComboBox>("comboBox_type")->setCurrentIndex(kind);
        control<QLineEdit>("lineEdit_port")->setText(port);
        QTest::mouseClick(control<QPushButton>("pushButton_open"), Qt::LeftButton);
    }
    void close() { QTest::mouseClick(control<QPushButton>("pushButton_close"), Qt::LeftButton); }
    bool tab_is_open()
    {
        // The close button is the measure for "open": it is enabled exactly when the open button,
        // the kind and the port field are not, while the clear button is always enabled.
        const bool open = control<QPushButton>("pushButton_close")->isEnabled();
        // The controls always move together.
        if (open == control<QPushButton>("pushButton_open")->isEnabled() ||
            open == control<QComboBox>("comboBox_type")->isEnabled() ||
            open == control<QLineEdit>("lineEdit_port")->isEnabled() ||
            !control<QPushButton>("pushButton_clear")->isEnabled())
            qFatal("test tab controls out of step");
        return open;
    }
    // Null while no TCP listener exists. The window drops the object on closing, so several tests
    // use null as proof that nothing was left behind.
    QTcpServer *tcp_listener() { return w->findChild<QTcpServer *>(); }
    // The sockets the TCP listener has accepted and not yet freed.
    int accepted_connections()
    {
        QTcpServer *s = tcp_listener();
        // QTcpServer makes itself the parent of the sockets it accepts, so its child sockets are
        // the connections still held.
        return s ? s->findChildren<QTcpSocket *>().size() : 0;
    }
    // The tab's UDP socket: any but the first, which is the setting tab's.
    QUdpSocket *udp_listener()
    {
        const QList<QUdpSocket *> all = w->findChildren<QUdpSocket *>();
        return all.size() > 1 ? all.last() : nullptr;
    }
    // One report sent the way `kind` takes it; returns the whole reply.
    QByteArray exchange(int kind, quint16 port, const QByteArray &request)
    {
        if (kind == Udp) {
            // Bound before sending, so that there is a port for the answer to come back to.
            QUdpSocket client;
            client.bind(QHostAddress(QHostAddress::LocalHost), 0);
            client.writeDatagram(request, QHostAddress::LocalHost, port);
            if (!QTest::qWaitFor([&] { return client.hasPendingDatagrams(); }, 5000))
                return QByteArray();
            return client.receiveDatagram().data();
        }
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        // No wait for the connection is needed: the socket buffers what is written while it
        // connects and sends it afterwards.
        client.write(request);
        QByteArray data;
        // The result is not checked here. After a timeout the caller gets whatever arrived, and
        // card_of() turns an incomplete reply into a null array. The client is destroyed on
        // return, so the window also sees it hang up.
        wait_replies(client, data);
        return data;
    }

    // Owned by the test: made in init(), deleted in cleanup(). A test that deletes it early must
    // set it to null.
    Widget *w = nullptr;
};

void TestTestTab::init()
{
    // Registered so that the error type can travel as the argument of a queued signal.
    qRegisterMetaType<QAbstractSocket::SocketError>();
    w = new Widget;
    w->show();
}

void TestTestTab::cleanup()
{
    delete w;
    w = nullptr;
}

// Three cards for each of the three kinds, nine rows in all.
void TestTestTab::report_over_each_kind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QByteArray>("card_in_reply");

    const struct {
        const char *name;
        int kind;
    } kinds[] = {{"TCP HTTP", TcpHttp}, {"TCP", Tcp}, {"UDP", Udp}};
    for (const auto &k : kinds) {
        QTest::addRow("%s, example", k.name) << k.kind << "12345678" << QByteArray("12345678");
        QTest::addRow("%s, non-Latin-1 card", k.name) << k.kind << QStringLiteral("卡號é7")
                                                      << QByteArray("??\xe9"
                                                                    "7");
        // Text that looks like arg() markers has to come back unchanged, which would fail if the
        // reply were built by replacing markers inside values already put in.
        QTest::addRow("%s, placeholder in card", k.name) << k.kind << "%5%1" << QByteArray("%5%1");
    }
}

// The same report gives the same labels and reply on every kind; only TCP
// logs it.
void TestTestTab::report_over_each_kind()
{
    QFETCH(int, kind);
    QFETCH(QString, card);
    QFETCH(QByteArray, card_in_reply);
    const quint16 port = free_port();
    open(kind, QString::number(port));
    QVERIFY(tab_is_open());
    const QStringList log_before = log_lines();

    // The reply carries the window's current time. Reading the clock before and after the exchange
    // gives bounds for it that hold even if the second changes in between.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QByteArray reply = exchange(kind, port, report(card));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    QCOMPARE(card_of(reply), card_in_reply);
    const QByteArray body = reply.mid(reply_head.size());
    // The machine number 1 comes back as a bare number in "mjihao". The check stops at the opening
    // quote of the time, which cannot be known beforehand.
    QVERIFY2(body.startsWith("{\"data\":[{\"cardid\":\"" + card_in_reply +
                             "\",\"cjihao\":0,\"mjihao\":1,\"status\":0,\"time\":\""),
             body.constData());
    // Anchored at the end, so nothing may follow the body's last line break.
    const QRegularExpressionMatch time =
        QRegularExpression("\"time\":\"(\\d+)\",\"output\":1}\\],\"code\":0,\"message\":\"\"}\r\n$")
            .match(QString::fromLatin1(body));
    QVERIFY2(time.hasMatch(), body.constData());
    QVERIFY(time.captured(1).toLongLong() >= before && time.captured(1).toLongLong() <= after);

    // The label shows the card as sent, including the characters that the Latin-1 reply had to
    // replace.
    QCOMPARE(label("label_id"), card);
    QCOMPARE(label("label_machine"), QStringLiteral("1"));
    QCOMPARE(label("label_sn"), QStringLiteral("SN01"));
    QCOMPARE(label("label_status"), QStringLiteral("Success"));
    QCOMPARE(label("label_in_out"), QStringLiteral("In"));
    // 86400 seconds after the epoch, shown in UTC and so independent of the machine's time zone.
    QCOMPARE(label("label_utc_time"), QStringLiteral("Fri Jan 2 00:00:00 1970"));

    // Only the lines added by this exchange.
    const QStringList logged = log_lines().mid(log_before.size());
    if (kind == Udp) {
        QCOMPARE(logged, QStringList());
    } else {
        QCOMPARE(logged.size(), 1);
        // "<local date and time> <card>"
        const QString line = logged.at(0);
        QVERIFY2(line.endsWith(QLatin1Char(' ') + card), qPrintable(line));
        // Cut from the right, because the date has blanks of its own: the card and the blank
        // before it go, and the rest must parse as a date.
        const QString when = line.left(line.size() - card.size() - 1);
        QVERIFY2(QDateTime::fromString(when, Qt::TextDate).isValid(), qPrintable(line));
    }
}

void TestTestTab::long_values_never_widen_the_window()
{
    // Lets the layout settle, since the sizes taken next are what the long values are measured
    // against.
    QApplication::processEvents();
    const QSize size = w->size();
    const QSize minimum = w->minimumSizeHint();
    auto *id = control<QLabel>("label_id");
    const int room = id->width();
    QVERIFY(room > 0);

    // A 64 KB card value and machine number: cut to the labels' width, whole
    // in their tooltips; the window keeps its size and its smallest size.
    const QString card(65536, QLatin1Char('7'));
    const QString machine = QStringLiteral("M").repeated(65536);
    QStringList values;
    // Calls the parser directly, without a socket, so the test is about the labels alone. The card
    // consists of sevens only, so replacing "k2=1" touches nothing but the machine number.
    QVERIFY(w->parse_report_request(
        QString::fromUtf8(report(card).replace("k2=1", "k2=" + machine.toUtf8())), values));
    QApplication::processEvents();
    // Shortening is a matter of display: the values handed on to the reply stay whole.
    QCOMPARE(values.at(0), card);
    QCOMPARE(id->toolTip(), card);
    QCOMPARE(control<QLabel>("label_machine")->toolTip(), machine);
    // 2026 is the ellipsis that marks a shortened text.
    QVERIFY(id->text().endsWith(QChar(0x2026)));
    QVERIFY(id->fontMetrics().horizontalAdvance(id->text()) <= room);
    QCOMPARE(w->size(), size);
    // The smallest size has to stay as well; if the label's text counted towards it, the layout
    // would force the window wider.
    QCOMPARE(w->minimumSizeHint(), minimum);
    QCOMPARE(id->width(), room);

    // A wider window shows more of the value; a short value shows whole again.
    w->resize(size.width() + 200, size.height());
    // The new width reaches the label only after the event loop has run, hence the retry.
    QTRY_VERIFY(id->width() > room);
    QVERIFY(id->text().size() > 1 && id->text().endsWith(QChar(0x2026)));
    QVERIFY(w->parse_report_request(QString::fromUtf8(report("00001234")), values));
    QCOMPARE(id->text(), QStringLiteral("00001234"));
    QMetaObject::invokeMethod(control<QPushButton>("pushButton_clear"), "click");
    QCOMPARE(id->text(), QString());
    // The tooltip has to go with the text, or a cleared label would still show the old value on
    // hovering.
    QCOMPARE(id->toolTip(), QString());
}

void TestTestTab::labels_follow_reports()
{
    QStringList values;
    // In these reports a state of two characters means Success and one of a single character Fail,
    // and the last character gives the direction, 1 for In and 0 for Out. So "10" is Success and
    // Out.
    QVERIFY(w->parse_report_request(QString::fromUtf8(report("A", "10", "0")), values));
    QCOMPARE(label("label_status"), QStringLiteral("Success"));
    QCOMPARE(label("label_in_out"), QStringLiteral("Out"));
    QCOMPARE(label("label_utc_time"), QStringLiteral("Thu Jan 1 00:00:00 1970"));

    // A state of another length leaves status and direction as they were.
    QVERIFY(w->parse_report_request(QString::fromUtf8(report("B", "101", "x")), values));
    // The list holds card, machine number, serial number and time, in that order. The state goes
    // to the labels only, and a time that is not a number is passed on as it came.
    QCOMPARE(values, (QStringList{"B", "1", "SN01", "x"}));
    QCOMPARE(label("label_id"), QStringLiteral("B"));
    QCOMPARE(label("label_status"), QStringLiteral("Success"));
    QCOMPARE(label("label_in_out"), QStringLiteral("Out"));

    QVERIFY(w->parse_report_request(QString::fromUtf8(report("C", "1")), values));
    QCOMPARE(label("label_status"), QStringLiteral("Fail"));
    QCOMPARE(label("label_in_out"), QStringLiteral("In"));

    // What is not a report changes nothing.
    QVERIFY(!w->parse_report_request(QStringLiteral("GET /other?k1=D HTTP/1.1"), values));
    // The list is emptied even though the labels stay, so a caller cannot go on with the values of
    // the report before.
    QCOMPARE(values, QStringList());
    QCOMPARE(label("label_id"), QStringLiteral("C"));

    // A short report shows what it has and empties the rest.
    QVERIFY(w->parse_report_request(QStringLiteral("GET /qa/mcardsea?k1=E HTTP/1.1"), values));
    // Missing parameters become empty strings, so the list has four entries for any report and can
    // be indexed without a check.
    QCOMPARE(values, (QStringList{"E", "", "", ""}));
    QCOMPARE(label("label_machine"), QString());
    QCOMPARE(label("label_sn"), QString());
    // With no state given, status keeps the Fail of the report before, whereas the missing time is
    // shown as the epoch.
    QCOMPARE(label("label_status"), QStringLiteral("Fail"));
    QCOMPARE(label("label_utc_time"), QStringLiteral("Thu Jan 1 00:00:00 1970"));
    QString reply;
    w->build_report_reply(reply, values);
    // An empty machine number is written as an empty string in quotes, unlike the bare 1 of a full
    // report; without the quotes the reply would not be valid JSON.
    QVERIFY(reply.contains(QStringLiteral("\"cardid\":\"E\",\"cjihao\":0,\"mjihao\":\"\",")));
}

// The reader gets its whole card back; the log keeps the start of the line,
// marked as cut, so a peer cannot grow the pane's lines without bound.
void TestTestTab::long_card_cut_in_the_log()
{
    const quint16 port = free_port();
    open(Tcp, QString::number(port));
    const QString card(5000, QLatin1Char('7'));
    QCOMPARE(card_of(exchange(Tcp, port, report(card))), card.toLatin1());
    // Waits, because the log may be brought up to date after the reply has gone out.
    QTRY_VERIFY(!log_lines().isEmpty() && log_lines().last().contains(QLatin1String("7777")));
    const QString line = log_lines().last();
    // The limit covers the whole line, with the time at the front and the ellipsis at the end.
    QCOMPARE(line.size(), int(Widget::LOG_LINE_CHARS));
    QVERIFY(line.endsWith(QLatin1String("777") + QChar(0x2026)));
    // Drops the last part after a blank, which is the shortened card, and leaves the date.
    QVERIFY(QDateTime::fromString(line.section(QLatin1Char(' '), 0, -2), Qt::TextDate).isValid());
}

void TestTestTab::udp_datagrams_waiting_at_once()
{
    const quint16 port = free_port();
    open(Udp, QString::number(port));
    QVERIFY(udp_listener());
    QCOMPARE(udp_listener()->localPort(), port);

    // All sent before the window gets to run, so they wait together; one that
    // is not a report sits among them.
    QUdpSocket clients[3];
    for (int i = 0; i < 3; ++i) {
        QVERIFY(clients[i].bind(QHostAddress(QHostAddress::LocalHost), 0));
        // Client 1 sends this ahead of its report, so four datagrams wait and three of them
        // deserve an answer.
        if (i == 1)
            clients[i].writeDatagram("GET /elsewhere HTTP/1.1", QHostAddress::LocalHost, port);
        clients[i].writeDatagram(report(QStringLiteral("card%1").arg(i)), QHostAddress::LocalHost,
                                 port);
    }
    for (int i = 0; i < 3; ++i) {
        QVERIFY(QTest::qWaitFor([&] { return clients[i].hasPendingDatagrams(); }, 5000));
        // Each client gets its own card back, so replies go to the sender of the datagram and not
        // to whoever wrote last.
        QCOMPARE(card_of(clients[i].receiveDatagram().data()), QByteArray("card") + char('0' + i));
    }
    // In arrival order: the last one is shown (once the burst's labels are).
    QTRY_COMPARE(label("label_id"), QStringLiteral("card2"));
    // One answer for client 1, not two: the datagram that is no report is passed over in silence
    // and does not stop those behind it.
    QVERIFY(!clients[1].hasPendingDatagrams());
}

// More reports at once than one pass reads: each is answered, and the labels
// end as the reports left them (the status of the last one that set it).
void TestTestTab::burst_of_reports()
{
    const quint16 port = free_port();
    open(Udp, QString::number(port));
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // Room for the whole burst on both sides, so that none is lost on the way.
    const int count = 3000;
    // UDP drops what does not fit into the receive buffer, so the test depends on both buffers
    // being large enough for the burst.
    QVERIFY(grow_receive_buffer(udp_listener(), 8 * 1024 * 1024) > 0);
    QVERIFY(grow_receive_buffer(&client, 8 * 1024 * 1024) > 0);
    // Only the first report has a state of two characters; the 2999 others carry "101", which
    // leaves status and direction alone. The labels must therefore end with the last card but the
    // first report's Success and Out.
    for (int i = 0; i < count; ++i)
        client.writeDatagram(report(QString::number(i), i == 0 ? "10" : "101"),
                             QHostAddress::LocalHost, port);
    // Gathers distinct cards, so an answer sent twice cannot make up for one that is missing.
    QSet<QByteArray> answered;
    QVERIFY(QTest::qWaitFor(
        [&] {
            while (client.hasPendingDatagrams())
                answered.insert(card_of(client.receiveDatagram().data()));
            return answered.size() == count;
        },
        20000));
    QTRY_COMPARE(label("label_id"), QString::number(count - 1));
    QCOMPARE(label("label_status"), QStringLiteral("Success"));
    QCOMPARE(label("label_in_out"), QStringLiteral("Out"));
}

void TestTestTab::newer_tcp_client_replaces_older()
{
    const quint16 port = free_port();
    open(Tcp, QString::number(port));

    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, port);
    first.write(report("first"));
    QByteArray data;
    QVERIFY(wait_replies(first, data));
    QCOMPARE(card_of(data), QByteArray("first"));
    // Taken while connected, because a socket no longer knows its local port after the connection
    // has ended, and the log line is looked up by it.
    const quint16 first_port = first.localPort();

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    // The older connection is ended at once, the newer one is served.
    QTRY_COMPARE(first.state(), QAbstractSocket::UnconnectedState);
    // The window holds one TCP client at a time, and the replaced connection must also have been
    // freed by now.
    QCOMPARE(accepted_connections(), 1);
    second.write(report("second"));
    // Without this the first client's reply would satisfy the wait at once.
    data.clear();
    QVERIFY(wait_replies(second, data));
    QCOMPARE(card_of(data), QByteArray("second"));
    QCOMPARE(label("label_id"), QStringLiteral("second"));
    // The end of the older one is no longer silent: the log names it.
    const QString ended = QStringLiteral(" connection from 127.0.0.1:%1 closed by a newer one, a "
                                         "report may have been lost")
                              .arg(first_port);
    // Exactly one such line, so the replacement is reported once and not again when the old
    // socket's end is noticed.
    QTRY_VERIFY(log_lines().filter(ended).size() == 1);
}

void TestTestTab::close_with_client_connected()
{
    const quint16 port = free_port();
    open(TcpHttp, QString::number(port));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    // The client can be connected before the window has accepted it, so the test waits until there
    // really is a connection to close.
    QTRY_COMPARE(accepted_connections(), 1);

    close();
    QVERIFY(!tab_is_open());
    // Checked without waiting: the listener must be gone when the click returns. The client learns
    // of it through the network and gets time.
    QVERIFY(!tcp_listener());
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);

    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(late.state(), QAbstractSocket::UnconnectedState);
    // Refused, not merely closed, which shows that nobody listens on the port any more.
    QCOMPARE(late.error(), QAbstractSocket::ConnectionRefusedError);
}

void TestTestTab::client_hangs_up()
{
    const quint16 port = free_port();
    open(TcpHttp, QString::number(port));
    {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        client.write(report("bye"));
        QByteArray data;
        QVERIFY(wait_replies(client, data));
        client.disconnectFromHost();
    }
    // The window lets the connection go and frees it.
    QTRY_COMPARE(accepted_connections(), 0);
    // Losing a client ends the connection only; the listener stays.
    QVERIFY(tab_is_open());

    // The tab was opened as TcpHttp. Tcp can be passed because exchange() treats both TCP kinds
    // alike.
    QCOMPARE(card_of(exchange(Tcp, port, report("next"))), QByteArray("next"));
}

// A ready-read or a second error that reaches the window after an error has
// made it let the connection go: handled on the connection that signalled.
void TestTestTab::signals_after_the_connection_was_let_go()
{
    const quint16 port = free_port();
    open(TcpHttp, QString::number(port));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(accepted_connections(), 1);
    // The window's end of the connection, not the client's.
    QTcpSocket *held = tcp_listener()->findChild<QTcpSocket *>();

    int late_signals = 0;
    // Connected after the window's own slot, so it runs once the window has
    // handled the error.
    connect(held, &QAbstractSocket::errorOccurred, this, [&](QAbstractSocket::SocketError e) {
        // The error emitted below comes back into this lambda. The counter lets only the first
        // call go on, which keeps it from calling itself without end.
        if (late_signals++)
            return;
        // Direct calls run the window's slots right here, in the state just after it has let the
        // connection go, instead of waiting for the network to produce that order by chance.
        QMetaObject::invokeMethod(held, "readyRead", Qt::DirectConnection);
        QMetaObject::invokeMethod(held, "errorOccurred", Qt::DirectConnection,
                                  Q_ARG(QAbstractSocket::SocketError, e));
    });
    const int log_before = log_lines().size();
    client.disconnectFromHost();
    QTRY_VERIFY(late_signals > 0);
    QTRY_COMPARE(accepted_connections(), 0);
    // A client that hangs up in the normal way, late signals included, must add nothing to the
    // log.
    QCOMPARE(log_lines().size(), log_before);
    QCOMPARE(card_of(exchange(Tcp, port, report("still"))), QByteArray("still"));
}

void TestTestTab::one_read_is_one_request()
{
    const quint16 port = free_port();
    open(Tcp, QString::number(port));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(accepted_connections(), 1);
    // Counts reads on the window's socket, so the test can tell when a piece has been taken in
    // before it sends the next.
    QSignalSpy reads(tcp_listener()->findChild<QTcpSocket *>(), &QIODevice::readyRead);

    // Split in two reads: neither half is a report on its own.
    const QByteArray whole = report("split");
    const int cut = whole.indexOf("&k3");
    client.write(whole.left(cut));
    // The second half may go out only after the first was read; otherwise TCP could deliver both
    // together as one whole report.
    QTRY_COMPARE(reads.count(), 1);
    client.write(whole.mid(cut));
    QTRY_COMPARE(reads.count(), 2);

    // Two in one read: one reply, from the first.
    client.write(report("one") + report("two"));
    QTRY_COMPARE(reads.count(), 3);
    client.write(report("three"));

    QByteArray data;
    // Two replies for five requests or pieces: neither half of "split" and not "two" get one.
    QVERIFY(wait_replies(client, data, 2));
    // The search starts at 1 to step over the head of the first reply at position 0.
    const int second = data.indexOf(reply_head, 1);
    QVERIFY(second > 0);
    QCOMPARE(card_of(data.left(second)), QByteArray("one"));
    QCOMPARE(card_of(data.mid(second)), QByteArray("three"));
    // The burst's log lines are shown together, after the replies.
    QTRY_COMPARE(log_lines().filter(QRegularExpression(" (one|three)$")).size(), 2);
    // A half that was turned away leaves no trace in the log either.
    QCOMPARE(log_lines().filter(QStringLiteral("split")).size(), 0);
}

// There are two refusals: a number above 65535 gets one text, and anything that is not a whole
// number from 1 up gets the other.
void TestTestTab::port_field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("refusal");

    const QString above = QStringLiteral("port must less then 65535");
    const QString range = QStringLiteral("port must be a whole number from 1 to 65535");
    QTest::newRow("65535") << "65535" << true << 65535 << QString();
    // The lowest port accepted. Where the system keeps ports below 1024 for privileged processes,
    // opening it needs such rights.
    QTest::newRow("1") << "1" << true << 1 << QString();
    QTest::newRow("65536") << "65536" << false << 0 << above;
    QTest::newRow("99999") << "99999" << false << 0 << above;
    // Each of these once opened a port the system picked.
    QTest::newRow("empty") << "" << false << 0 << range;
    QTest::newRow("letters") << "http" << false << 0 << range;
    QTest::newRow("letter O for zero") << "8O80" << false << 0 << range;
    QTest::newRow("sign") << "-80" << false << 0 << range;
    QTest::newRow("zero") << "0" << false << 0 << range;
}

void TestTestTab::port_field()
{
    QFETCH(QString, text);
    QFETCH(bool, opens);
    QFETCH(int, port);
    QFETCH(QString, refusal);
    for (int kind : {TcpHttp, Udp}) {
        const QStringList log_before = log_lines();
        open(kind, text);
        QCOMPARE(tab_is_open(), opens);
        if (!opens) {
            // Compared as a whole line: the refusal stands in the log without a time in front,
            // unlike the line for a port that could not be opened.
            QCOMPARE(log_lines().mid(log_before.size()), QStringList{refusal});
            QVERIFY(!tcp_listener());
            QVERIFY(!udp_listener());
            continue;
        }
        // Opening successfully is not logged.
        QCOMPARE(log_lines(), log_before);
        quint16 bound = 0;
        if (kind == Udp) {
            QVERIFY(udp_listener());
            bound = udp_listener()->localPort();
        } else {
            QVERIFY(tcp_listener());
            bound = tcp_listener()->serverPort();
        }
        QCOMPARE(int(bound), port);
        QCOMPARE(card_of(exchange(kind, bound, report("p"))), QByteArray("p"));
        // Frees the port, since the next kind in the loop opens with the same text.
        close();
    }
}

void TestTestTab::port_in_use_data()
{
    QTest::addColumn<int>("kind");
    // The cast is needed because a row's values must have exactly the type of their column, and an
    // enum is not an int to QTest.
    QTest::newRow("TCP HTTP") << int(TcpHttp);
    QTest::newRow("TCP") << int(Tcp);
    QTest::newRow("UDP") << int(Udp);
}

// A port that cannot be opened is said so, and the tab stays closed.
void TestTestTab::port_in_use()
{
    QFETCH(int, kind);
    const quint16 port = free_port();
    QTcpServer tcp_holder;
    QUdpSocket udp_holder;
    // TCP and UDP ports are separate, so the holder has to use the same protocol as the kind under
    // test to get in its way.
    if (kind == Udp)
        QVERIFY(udp_holder.bind(QHostAddress::Any, port));
    else
        QVERIFY(tcp_holder.listen(QHostAddress::Any, port));

    const QStringList log_before = log_lines();
    open(kind, QString::number(port));
    QVERIFY(!tab_is_open());
    QVERIFY(!tcp_listener());
    QVERIFY(!udp_listener());
    const QStringList logged = log_lines().mid(log_before.size());
    QCOMPARE(logged.size(), 1);
    const QString marker = QStringLiteral(" port %1 could not be opened: ").arg(port);
    const int at = logged.at(0).indexOf(marker);
    // Something must stand before the marker; the next check parses it as the time of the entry.
    QVERIFY2(at > 0, qPrintable(logged.at(0)));
    QVERIFY(QDateTime::fromString(logged.at(0).left(at), Qt::TextDate).isValid());
    // The reason comes after the marker. Its wording is not compared, only that there is one.
    QVERIFY(logged.at(0).size() > at + marker.size()); // the reason

    // Once the port is free the tab opens as usual.
    tcp_holder.close();
    udp_holder.close();
    // The same window tries again, so the failed attempt must not have left a listener or locked
    // controls behind.
    open(kind, QString::number(port));
    QVERIFY(tab_is_open());
    QCOMPARE(card_of(exchange(kind, port, report("free"))), QByteArray("free"));
}

void TestTestTab::reopen_with_other_kind_and_port()
{
    const quint16 tcp_port = free_port();
    open(TcpHttp, QString::number(tcp_port));
    QVERIFY(tab_is_open());
    close();
    QVERIFY(!tab_is_open());
    QVERIFY(!tcp_listener());

    // A second port for the second kind, so the exchange below can only work if the new number was
    // taken over from the field.
    const quint16 udp_port = free_port();
    open(Udp, QString::number(udp_port));
    QVERIFY(tab_is_open());
    QVERIFY(!tcp_listener());
    QCOMPARE(card_of(exchange(Udp, udp_port, report("u"))), QByteArray("u"));
    close();
    QVERIFY(!udp_listener());
}

void TestTestTab::clear_empties_labels_only()
{
    const quint16 port = free_port();
    open(Tcp, QString::number(port));
    QVERIFY(!card_of(exchange(Tcp, port, report("shown"))).isEmpty());
    // Taken after the exchange, to compare with the log once the labels have been cleared.
    const QStringList log = log_lines();
    QCOMPARE(label("label_id"), QStringLiteral("shown"));

    QTest::mouseClick(control<QPushButton>("pushButton_clear"), Qt::LeftButton);
    for (const char *name : {"label_id", "label_machine", "label_sn", "label_status",
                             "label_in_out", "label_utc_time"})
        QVERIFY2(label(name).isEmpty(), name);
    QCOMPARE(log_lines(), log);
    // Clearing concerns the display only and does not close the listener.
    QVERIFY(tab_is_open());
}

void TestTestTab::window_closes_with_listener_open()
{
    const quint16 port = free_port();
    open(Tcp, QString::number(port));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(accepted_connections(), 1);

    // Deleted with the tab open and a client connected, so the destructor alone has to end the
    // connection and free the port.
    delete w;
    // Keeps cleanup() from deleting the window a second time; deleting null does nothing.
    w = nullptr;
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(late.state(), QAbstractSocket::UnconnectedState);
    // The port must be closed as thoroughly as after a click on the close button.
    QCOMPARE(late.error(), QAbstractSocket::ConnectionRefusedError);
}

// Supplies main() with an application object, which must exist before init() creates the first
// window.
QTEST_MAIN(TestTestTab)
#include "tst_testtab.moc"
