// The receiver of the readers' card reports for a whole site: a server on one
// port (TCP with HTTP framing, TCP with line framing, or UDP) that answers
// every report with the fixed reply of report.h, as tavrin's test tab does,
// and keeps a tally of who reported. Unlike the test tab it serves every TCP
// connection at once, each answered on its own connection, and joins a report
// that arrives in several reads before reading it.
//
// Bounded, so that no client can hold it or grow it: at most maxConnections()
// connections are served at once (sized from the descriptors the process
// may open; past it the connection idle the longest is closed and counted);
// a connection that sends nothing for IDLE_TIMEOUT_MS, or does not finish a
// request within HEADER_TIMEOUT_MS of its first byte, is closed and counted;
// a request that grows past MAX_REQUEST_BYTES without its end ends its
// connection; a client that does not read its replies is not read either
// once OUTPUT_PAUSE_BYTES of them wait, and is dropped when they do not move
// for the idle time-out; at most MAX_SENDERS senders are tallied. When the
// process runs out of descriptors, accepting pauses (counted, signalled) and
// resumes as connections end.
//
// A connection that has sent nothing yet has no socket object: one epoll set
// watches all of them, and a connection gets its socket once it has something
// to read. Held idle connections so cost the event loop one descriptor to
// watch, not one each on every pass (a reader sends its report as soon as it
// connects, so its connection is served at once).
//
// In the HTTP kind the reply says "Connection: close", so after it the
// receiver shuts its sending side and drains what the client still sends
// until the client closes (or the idle time-out): an HTTP client that waits
// for the end of the reply (curl, a load tester, a monitoring probe) is not
// left hanging. With line framing the connection stays open for the next line.
#pragma once

#include "site/report.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMetaType>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QTcpServer;
class QSocketNotifier;
class QTcpSocket;
class QTimer;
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

// Raises the process's soft limit of open descriptors to its hard limit, as
// servers do at start; returns the soft limit it then has.
int raiseDescriptorLimit();
// The process's soft limit of open descriptors now.
int descriptorLimit();

class ReportReceiver : public QObject
{
    Q_OBJECT
public:
    // Enough that a thousand idle connections held by someone leave a
    // site's readers room; each costs a descriptor and a few KiB.
    static constexpr int DEFAULT_MAX_CONNECTIONS = 8192;
    // Descriptors left to the rest of the process when the connection bound
    // is sized from the descriptor limit.
    static constexpr int RESERVED_DESCRIPTORS = 32;
    // The most a request may hold before its end: the limit the test tab
    // puts on one read.
    static constexpr int MAX_REQUEST_BYTES = 256 * 1024;
    // A connection that sends nothing, and takes none of its replies, for
    // this long is closed; a reader sends its report as soon as it connects.
    static constexpr int IDLE_TIMEOUT_MS = 5000;
    // A request must be complete this long after its first byte arrived.
    static constexpr int HEADER_TIMEOUT_MS = 10000;
    // Replies waiting for a client to read them, past which its further
    // requests wait in turn.
    static constexpr int OUTPUT_PAUSE_BYTES = 64 * 1024;
    // Senders tallied at most; reports of further senders are answered and
    // signalled, and counted in droppedSenders().
    static constexpr int MAX_SENDERS = 20000;

    explicit ReportReceiver(QObject *parent = nullptr);
    ~ReportReceiver() override;

    // The bound asked for; listen() takes the smaller of it and what the
    // descriptor limit leaves (RESERVED_DESCRIPTORS kept back).
    void setMaxConnections(int n) { wantedConnections_ = n > 0 ? n : 1; }
    int maxConnections() const { return maxConnections_; }
    // For tests: other time-outs and sender cap than the defaults.
    void setTimeouts(int idleMs, int headerMs);
    void setMaxSenders(int n) { maxSenders_ = n > 0 ? n : 1; }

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

    // Served and idle (not yet sent anything) together.
    int openConnections() const { return connections_.size() + parked_.size(); }
    // Reports whose reply was written whole (to the system).
    qint64 answered() const { return answered_; }
    // Connections closed over the bound (the one idle the longest).
    qint64 refusedConnections() const { return refused_; }
    qint64 oversizedRequests() const { return oversized_; }
    // Connections closed by the idle or the header time-out.
    qint64 timedOutConnections() const { return timedOut_; }
    // Connections dropped because they did not read their replies.
    qint64 stalledConnections() const { return stalled_; }
    // Reports recognised whose reply could not be written (their connection
    // ended first, or the datagram was not sent).
    qint64 unanswered() const { return unanswered_; }
    // Times accepting paused because the process had no descriptor left.
    qint64 descriptorPauses() const { return descriptorPauses_; }
    // Reports from senders past the tally cap.
    qint64 droppedSenders() const { return droppedSenders_; }

    // By sender address.
    const QHash<QHostAddress, SenderTally> &tallies() const { return tallies_; }
    void clearTallies() { tallies_.clear(); }

    // The sender as the tallies key it: an IPv4-mapped IPv6 address as IPv4.
    static QHostAddress plainAddress(const QHostAddress &address);

signals:
    // Each report, after its reply has been written.
    void reportReceived(const site::ReportEvent &event);
    // A connection over the bound, closed to make room.
    void connectionRefused(const QString &address, quint16 port);
    // The process ran out of descriptors: accepting pauses until some free
    // (`paused`), or it accepts again (`!paused`).
    void acceptingPaused(bool paused);

private:
    // One TCP connection being served.
    struct Connection {
        RequestFraming framing;
        QList<QByteArray> waiting; // complete requests held back by unread replies
        // A reply handed to the socket and not yet written whole: its report
        // counts once the bytes written reach `end`.
        struct Unwritten {
            qint64 end = 0;
            ReportEvent event;
        };
        QList<Unwritten> unwritten;
        qint64 queued = 0;  // bytes handed to the socket's buffer
        qint64 written = 0; // of those, written to the system
        qint64 lastActivity = 0;
        qint64 requestStart = -1; // the first byte of an unfinished request
        bool closing = false;     // replied (HTTP): the sending side shut, drained
        QHostAddress from;
        quint16 port = 0;
    };

    // A connection accepted that has sent nothing yet, watched by epoll_.
    struct Parked {
        qint64 since = 0; // accepted
        QHostAddress from;
        quint16 port = 0;
    };

    // Takes what connections are waiting; out of descriptors, pauses.
    void onAcceptable();
    void resumeAccepting();
    // Makes room for one more connection within the bound.
    void makeRoom();
    // Watches a connection with nothing to read yet in epoll_; false when it
    // has (or has ended, or it cannot be watched): serve it at once.
    bool park(int fd, const QHostAddress &from, quint16 port);
    // Gives the parked connections that can be read their socket.
    void onParkedReadable();
    void dropParked(int fd);
    // Serves the connection on `fd` through a socket of its own.
    void take(int fd, const QHostAddress &from, quint16 port);
    void onReadyRead(QTcpSocket *socket);
    void onBytesWritten(QTcpSocket *socket, qint64 n);
    void onUdpReadyRead();
    // Handles the waiting requests of a connection while its unread replies
    // stay under OUTPUT_PAUSE_BYTES.
    void serve(QTcpSocket *socket);
    void dropConnection(QTcpSocket *socket);
    // Closes the connection idle the longest, to make room for a new one.
    void closeIdlest();
    // Drops the connections whose peer has closed them already.
    void reapClosed();
    // Ends the connections past their time-outs.
    void sweep();
    // Shuts the sending side once every reply is written (HTTP).
    void shutWhenWritten(QTcpSocket *socket, Connection &c);
    // The reply on its connection, in order after anything written before;
    // false when it was not all written to the system at once.
    bool writeReply(QTcpSocket *socket, Connection &c, const QByteArray &reply);
    // The report of a recognised request, with its reply; false when `text`
    // is no report.
    bool prepare(const QByteArray &text, const QHostAddress &from, quint16 port, ReportEvent &event,
                 QByteArray &reply) const;
    // A report whose reply was written: counted, tallied, signalled.
    void answer(const ReportEvent &event);

    ReportKind kind_ = ReportKind::TcpHttp;
    quint16 port_ = 0;
    int wantedConnections_ = DEFAULT_MAX_CONNECTIONS;
    int maxConnections_ = DEFAULT_MAX_CONNECTIONS;
    int idleTimeoutMs_ = IDLE_TIMEOUT_MS;
    int headerTimeoutMs_ = HEADER_TIMEOUT_MS;
    int maxSenders_ = MAX_SENDERS;
    QTcpServer *tcp_ = nullptr;
    QUdpSocket *udp_ = nullptr;
    QSocketNotifier *accept_ = nullptr;
    QTimer *sweep_ = nullptr;
    QTimer *resume_ = nullptr;
    QElapsedTimer clock_;
    bool outOfDescriptors_ = false;
    QHash<QTcpSocket *, Connection> connections_;
    QHash<int, Parked> parked_; // by descriptor
    int epoll_ = -1;
    QSocketNotifier *parkedReadable_ = nullptr;
    QHash<QHostAddress, SenderTally> tallies_;
    QByteArray datagram_;
    qint64 answered_ = 0;
    qint64 refused_ = 0;
    qint64 oversized_ = 0;
    qint64 timedOut_ = 0;
    qint64 stalled_ = 0;
    qint64 unanswered_ = 0;
    qint64 descriptorPauses_ = 0;
    qint64 droppedSenders_ = 0;
};

} // namespace site

Q_DECLARE_METATYPE(site::ReportEvent)
