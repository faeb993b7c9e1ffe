// The receiver of the readers' card reports for a whole site: a server on one
// port (TCP with HTTP framing, TCP with line framing, or UDP) that answers
// every report with the fixed reply of report.h, as tavrin's test tab does,
// and keeps a tally of who reported. Unlike the test tab it serves every TCP
// connection at once, each answered on its own connection, and joins a report
// that arrives in several reads before reading it.
//
// Bounded: at most maxConnections() connections are served at once (later
// ones are closed at once and counted), and a request that grows past
// MAX_REQUEST_BYTES without its end ends its connection.
#pragma once

#include "site/report.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMetaType>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QTcpServer;
class QTcpSocket;
class QUdpSocket;
QT_END_NAMESPACE

namespace site
{

// How reports arrive: over TCP, a request ending at its empty line (and any
// Content-Length body skipped); over TCP, each line one text; over UDP, each
// datagram one text.
enum class ReportKind { TcpHttp, Tcp, Udp };

// "http", "tcp", "udp".
QString reportKindName(ReportKind kind);

// The requests of one TCP connection, joined across its reads: what has
// arrived of the next request, and the bytes of an HTTP body still to drop.
struct RequestFraming {
    QByteArray pending;
    qint64 skipBody = 0;
};

// Adds one read of a TCP connection to `framing` and appends the requests it
// completes to `requests`, in order: with line framing (ReportKind::Tcp) each
// line without its newline; with HTTP framing each header block up to and
// with its empty line ("\r\n\r\n" or "\n\n"), the body a Content-Length
// announces dropped. False when what is left of the next request is longer
// than `maxRequest` bytes without its end: the connection must end.
bool takeRequests(ReportKind kind, RequestFraming &framing, const QByteArray &data,
                  QList<QByteArray> &requests, int maxRequest);

struct ReportEvent {
    qint64 msecs = 0;     // when it arrived, milliseconds since the epoch
    QHostAddress address; // the sender (an IPv4 sender as IPv4, never mapped)
    quint16 port = 0;
    ReportKind kind = ReportKind::TcpHttp;
    Report report; // recognised; values Card, Machine, Sn, Time as received

    QString card() const { return report.values.value(Report::Card); }
    QString sn() const { return report.values.value(Report::Sn); }
};

// What one sender address has reported so far.
struct SenderTally {
    QHostAddress address;
    qint64 count = 0;
    qint64 firstMsecs = 0, lastMsecs = 0;
    QString lastCard;
    QString lastSn;
};

class ReportReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_MAX_CONNECTIONS = 1024;
    // The most a request may hold before its end: the limit the test tab
    // puts on one read.
    static constexpr int MAX_REQUEST_BYTES = 256 * 1024;

    explicit ReportReceiver(QObject *parent = nullptr);
    ~ReportReceiver() override;

    void setMaxConnections(int n) { maxConnections_ = n > 0 ? n : 1; }
    int maxConnections() const { return maxConnections_; }

    // Opens the port on every address. False, with the system's reason in
    // `error`, when it cannot be opened (taken, not allowed); port 0 is
    // refused: no reader would know the port the system picks.
    bool listen(ReportKind kind, quint16 port, QString *error = nullptr,
                const QHostAddress &address = QHostAddress::Any);
    // Closes the port and every connection; the tallies stay.
    void close();
    bool isListening() const { return tcp_ || udp_; }
    ReportKind kind() const { return kind_; }
    quint16 port() const { return port_; }

    int openConnections() const { return connections_.size(); }
    qint64 answered() const { return answered_; }
    qint64 refusedConnections() const { return refused_; }
    qint64 oversizedRequests() const { return oversized_; }

    // By sender address.
    const QHash<QHostAddress, SenderTally> &tallies() const { return tallies_; }
    void clearTallies() { tallies_.clear(); }

    // The sender as the tallies key it: an IPv4-mapped IPv6 address as IPv4.
    static QHostAddress plainAddress(const QHostAddress &address);

signals:
    // Each report, after its reply has been written.
    void reportReceived(const site::ReportEvent &event);
    // A connection over the bound, closed without being read.
    void connectionRefused(const QString &address, quint16 port);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onUdpReadyRead();
    void dropConnection(QTcpSocket *socket);
    // Drops the connections whose peer has closed them already.
    void reapClosed();
    // The reply on its connection, in order after anything written before.
    void writeReply(QTcpSocket *socket, const QByteArray &reply);
    void handle(const QByteArray &text, const QHostAddress &from, quint16 port, QTcpSocket *socket);

    ReportKind kind_ = ReportKind::TcpHttp;
    quint16 port_ = 0;
    int maxConnections_ = DEFAULT_MAX_CONNECTIONS;
    QTcpServer *tcp_ = nullptr;
    QUdpSocket *udp_ = nullptr;
    QHash<QTcpSocket *, RequestFraming> connections_;
    QHash<QHostAddress, SenderTally> tallies_;
    QByteArray datagram_;
    qint64 answered_ = 0;
    qint64 refused_ = 0;
    qint64 oversized_ = 0;
};

} // namespace site

Q_DECLARE_METATYPE(site::ReportEvent)
