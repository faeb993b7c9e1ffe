#include "site/reportreceiver.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <sys/socket.h>

#include <cerrno>

namespace site
{

namespace
{

// The end of an HTTP request's header block: the index just past its empty
// line ("\r\n\r\n", or "\n\n" from a sender that ends lines with LF only), or
// -1 when it has not arrived yet.
int headerEnd(const QByteArray &data)
{
    const int crlf = data.indexOf("\r\n\r\n");
    const int lf = data.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf + 2 <= lf))
        return crlf + 4;
    if (lf >= 0)
        return lf + 2;
    return -1;
}

// The Content-Length a header block announces; 0 when none or not a number.
qint64 contentLength(const QByteArray &header)
{
    static const QByteArray name("content-length:");
    for (const QByteArray &line : header.split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.size() > name.size() && l.left(name.size()).toLower() == name) {
            bool ok = false;
            const qint64 n = l.mid(name.size()).trimmed().toLongLong(&ok);
            return ok && n > 0 ? n : 0;
        }
    }
    return 0;
}

} // namespace

bool takeRequests(ReportKind kind, RequestFraming &framing, const QByteArray &data,
                  QList<QByteArray> &requests, int maxRequest)
{
    qint64 skip = qMin<qint64>(framing.skipBody, data.size());
    framing.skipBody -= skip;
    framing.pending.append(data.constData() + skip, int(data.size() - skip));
    int start = 0;
    for (;;) {
        const QByteArray rest = QByteArray::fromRawData(framing.pending.constData() + start,
                                                        framing.pending.size() - start);
        if (kind == ReportKind::Tcp) {
            const int newline = rest.indexOf('\n');
            if (newline < 0)
                break;
            requests << QByteArray(rest.constData(), newline);
            start += newline + 1;
            continue;
        }
        const int end = headerEnd(rest);
        if (end < 0)
            break;
        const QByteArray header(rest.constData(), end);
        requests << header;
        start += end;
        // A body, should a sender add one, is no part of the next request.
        const qint64 body = contentLength(header);
        skip = qMin<qint64>(body, framing.pending.size() - start);
        start += int(skip);
        framing.skipBody = body - skip;
    }
    framing.pending.remove(0, start);
    return framing.pending.size() <= maxRequest;
}

QString reportKindName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::TcpHttp:
        return QStringLiteral("http");
    case ReportKind::Tcp:
        return QStringLiteral("tcp");
    case ReportKind::Udp:
        return QStringLiteral("udp");
    }
    return QString();
}

QHostAddress ReportReceiver::plainAddress(const QHostAddress &address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : address;
}

ReportReceiver::ReportReceiver(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<site::ReportEvent>();
}

ReportReceiver::~ReportReceiver()
{
    close();
}

bool ReportReceiver::listen(ReportKind kind, quint16 port, QString *error,
                            const QHostAddress &address)
{
    close();
    if (port == 0) {
        if (error)
            *error = QStringLiteral("port 0 is no port a reader can be given");
        return false;
    }
    kind_ = kind;
    if (kind == ReportKind::Udp) {
        udp_ = new QUdpSocket(this);
        if (!udp_->bind(address, port)) {
            if (error)
                *error = udp_->errorString();
            delete udp_;
            udp_ = nullptr;
            return false;
        }
        // A burst from a whole site is held by the system until it is read.
        udp_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 * 1024 * 1024);
        datagram_.resize(65536);
        connect(udp_, &QUdpSocket::readyRead, this, &ReportReceiver::onUdpReadyRead);
    } else {
        tcp_ = new QTcpServer(this);
        if (!tcp_->listen(address, port)) {
            if (error)
                *error = tcp_->errorString();
            delete tcp_;
            tcp_ = nullptr;
            return false;
        }
        // Qt listens with a backlog of 50; a site's readers connecting at once
        // would have their connections dropped by the system and retried
        // only a second later. Listening again on the same socket sets the
        // backlog to the connection bound.
        ::listen(int(tcp_->socketDescriptor()), maxConnections_);
        connect(tcp_, &QTcpServer::newConnection, this, &ReportReceiver::onNewConnection);
    }
    port_ = port;
    return true;
}

void ReportReceiver::close()
{
    const QList<QTcpSocket *> sockets = connections_.keys();
    connections_.clear();
    for (QTcpSocket *s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    if (tcp_) {
        tcp_->close();
        delete tcp_;
        tcp_ = nullptr;
    }
    if (udp_) {
        udp_->close();
        delete udp_;
        udp_ = nullptr;
    }
    port_ = 0;
}

void ReportReceiver::onNewConnection()
{
    while (tcp_ && tcp_->hasPendingConnections()) {
        QTcpSocket *s = tcp_->nextPendingConnection();
        if (!s)
            break;
        // Taken from the server: a connection is freed by this receiver alone.
        s->setParent(this);
        if (connections_.size() >= maxConnections_)
            reapClosed();
        if (connections_.size() >= maxConnections_) {
            ++refused_;
            emit connectionRefused(plainAddress(s->peerAddress()).toString(), s->peerPort());
            s->abort();
            s->deleteLater();
            continue;
        }
        connections_.insert(s, RequestFraming());
        // A sender that never pauses is held back by its own connection.
        s->setReadBufferSize(MAX_REQUEST_BYTES);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { dropConnection(s); });
        connect(s, &QAbstractSocket::errorOccurred, this,
                [this, s](QAbstractSocket::SocketError) { dropConnection(s); });
        if (s->bytesAvailable() > 0)
            onReadyRead(s);
    }
}

void ReportReceiver::reapClosed()
{
    // Readers that got their reply and hung up may not have been seen to go
    // yet when a burst of new connections is taken: the system knows.
    const QList<QTcpSocket *> sockets = connections_.keys();
    for (QTcpSocket *s : sockets) {
        char byte;
        const ssize_t n = ::recv(int(s->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
            continue; // open, or data still to read
        if (s->bytesAvailable() > 0)
            onReadyRead(s);
        dropConnection(s);
    }
}

void ReportReceiver::dropConnection(QTcpSocket *socket)
{
    if (!connections_.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void ReportReceiver::onReadyRead(QTcpSocket *socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    QList<QByteArray> requests;
    const bool ok = takeRequests(kind_, it.value(), socket->read(socket->bytesAvailable()),
                                 requests, MAX_REQUEST_BYTES);
    const QHostAddress from = plainAddress(socket->peerAddress());
    const quint16 port = socket->peerPort();
    for (const QByteArray &text : qAsConst(requests)) {
        handle(text, from, port, socket);
        if (!connections_.contains(socket))
            return; // the reply's write failed and ended it
    }
    if (!ok) {
        ++oversized_;
        dropConnection(socket);
    }
}

void ReportReceiver::onUdpReadyRead()
{
    QHostAddress from;
    quint16 port = 0;
    while (udp_ && udp_->hasPendingDatagrams()) {
        const qint64 n = udp_->readDatagram(datagram_.data(), datagram_.size(), &from, &port);
        if (n < 0)
            break;
        handle(QByteArray::fromRawData(datagram_.constData(), int(n)), plainAddress(from), port,
               nullptr);
    }
}

void ReportReceiver::writeReply(QTcpSocket *socket, const QByteArray &reply)
{
    // Straight to the system while nothing waits before it: the socket's own
    // write buffer would keep a block of tens of KiB per connection for a
    // reply of a few hundred bytes, and with a whole site connecting at once
    // those blocks were most of this receiver's memory. What the system does
    // not take at once, and every error, goes the socket's way.
    qint64 sent = 0;
    if (socket->bytesToWrite() == 0) {
        const ssize_t n = ::send(int(socket->socketDescriptor()), reply.constData(),
                                 size_t(reply.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        sent = n > 0 ? n : 0;
    }
    if (sent < reply.size()) {
        socket->write(reply.constData() + sent, reply.size() - sent);
        socket->flush();
    }
}

void ReportReceiver::handle(const QByteArray &text, const QHostAddress &from, quint16 port,
                            QTcpSocket *socket)
{
    ReportEvent event;
    event.report = Report::parse(Report::decode(text));
    if (!event.report.recognised)
        return;
    event.msecs = QDateTime::currentMSecsSinceEpoch();
    const QByteArray reply = Report::wire_reply(event.report.values, event.msecs / 1000);
    if (socket) {
        writeReply(socket, reply);
    } else if (udp_) {
        udp_->writeDatagram(reply, from, port);
    }
    ++answered_;
    event.address = from;
    event.port = port;
    event.kind = kind_;

    SenderTally &t = tallies_[from];
    if (t.count == 0) {
        t.address = from;
        t.firstMsecs = event.msecs;
    }
    ++t.count;
    t.lastMsecs = event.msecs;
    t.lastCard = event.card();
    t.lastSn = event.sn();
    emit reportReceived(event);
}

} // namespace site
