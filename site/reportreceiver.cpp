#include "site/reportreceiver.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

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

// The address and port of a peer as accept() gave them.
void peerOf(const sockaddr_storage &peer, QHostAddress &address, quint16 &port)
{
    address = ReportReceiver::plainAddress(QHostAddress(reinterpret_cast<const sockaddr *>(&peer)));
    if (peer.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port);
    else if (peer.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port);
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

int descriptorLimit()
{
    struct rlimit limit {
    };
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > rlim_t(INT_MAX))
        return INT_MAX;
    return int(limit.rlim_cur);
}

int raiseDescriptorLimit()
{
    struct rlimit limit {
    };
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return descriptorLimit();
}

QHostAddress ReportReceiver::plainAddress(const QHostAddress &address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : address;
}

ReportReceiver::ReportReceiver(QObject *parent)
    : QObject(parent), sweep_(new QTimer(this)), resume_(new QTimer(this))
{
    qRegisterMetaType<site::ReportEvent>();
    clock_.start();
    connect(sweep_, &QTimer::timeout, this, &ReportReceiver::sweep);
    resume_->setSingleShot(true);
    connect(resume_, &QTimer::timeout, this, &ReportReceiver::resumeAccepting);
}

ReportReceiver::~ReportReceiver()
{
    close();
}

void ReportReceiver::setTimeouts(int idleMs, int headerMs)
{
    idleTimeoutMs_ = qMax(1, idleMs);
    headerTimeoutMs_ = qMax(1, headerMs);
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
    maxConnections_ =
        qBound(1, descriptorLimit() - RESERVED_DESCRIPTORS, qMax(1, wantedConnections_));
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
        // Connections are taken here, not by the server: out of descriptors,
        // it would try again and again at once, and say nothing.
        tcp_->pauseAccepting();
        accept_ = new QSocketNotifier(tcp_->socketDescriptor(), QSocketNotifier::Read, this);
        connect(accept_, &QSocketNotifier::activated, this, &ReportReceiver::onAcceptable);
        // Connections that have sent nothing yet wait in this set (park());
        // without it, each gets its socket at once.
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        if (epoll_ >= 0) {
            parkedReadable_ = new QSocketNotifier(epoll_, QSocketNotifier::Read, this);
            connect(parkedReadable_, &QSocketNotifier::activated, this,
                    &ReportReceiver::onParkedReadable);
        }
        sweep_->start(qBound(50, qMin(idleTimeoutMs_, headerTimeoutMs_) / 5, 1000));
    }
    port_ = port;
    return true;
}

void ReportReceiver::close()
{
    const QList<QTcpSocket *> sockets = connections_.keys();
    for (QTcpSocket *s : sockets)
        unanswered_ += connections_.value(s).unwritten.size();
    connections_.clear();
    for (QTcpSocket *s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    for (auto it = parked_.cbegin(); it != parked_.cend(); ++it)
        ::close(it.key());
    parked_.clear();
    delete parkedReadable_;
    parkedReadable_ = nullptr;
    if (epoll_ >= 0)
        ::close(epoll_);
    epoll_ = -1;
    sweep_->stop();
    resume_->stop();
    outOfDescriptors_ = false;
    delete accept_;
    accept_ = nullptr;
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

void ReportReceiver::onAcceptable()
{
    const int listening = int(tcp_->socketDescriptor());
    // A bounded batch, so that a storm of connections leaves room for the
    // rest of the event loop.
    for (int n = 0; n < 256 && accept_; ++n) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        const int fd = ::accept4(listening, reinterpret_cast<sockaddr *>(&peer), &size,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection waits in the system's queue until a
                // descriptor frees: as soon as one of ours ends, or shortly,
                // should another part of the process hold them.
                accept_->setEnabled(false);
                if (!outOfDescriptors_) {
                    outOfDescriptors_ = true;
                    ++descriptorPauses_;
                    emit acceptingPaused(true);
                }
                resume_->start(200);
            }
            return;
        }
        if (outOfDescriptors_) {
            outOfDescriptors_ = false;
            emit acceptingPaused(false);
        }
        QHostAddress from;
        quint16 port = 0;
        peerOf(peer, from, port);
        makeRoom();
        if (!park(fd, from, port))
            take(fd, from, port);
    }
}

void ReportReceiver::resumeAccepting()
{
    if (accept_ && !accept_->isEnabled()) {
        accept_->setEnabled(true);
        onAcceptable();
    }
}

void ReportReceiver::makeRoom()
{
    if (openConnections() >= maxConnections_)
        reapClosed();
    if (openConnections() >= maxConnections_)
        closeIdlest();
}

bool ReportReceiver::park(int fd, const QHostAddress &from, quint16 port)
{
    if (epoll_ < 0)
        return false;
    char byte;
    if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0 ||
        (errno != EAGAIN && errno != EWOULDBLOCK))
        return false;
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLRDHUP;
    watch.data.fd = fd;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &watch) != 0)
        return false;
    parked_.insert(fd, {clock_.elapsed(), from, port});
    return true;
}

void ReportReceiver::onParkedReadable()
{
    epoll_event ready[256];
    const int n = ::epoll_wait(epoll_, ready, 256, 0);
    for (int i = 0; i < n; ++i) {
        const int fd = ready[i].data.fd;
        const auto it = parked_.find(fd);
        if (it == parked_.end())
            continue;
        const Parked p = it.value();
        parked_.erase(it);
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        take(fd, p.from, p.port);
    }
}

void ReportReceiver::dropParked(int fd)
{
    if (!parked_.remove(fd))
        return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    if (outOfDescriptors_)
        resumeAccepting();
}

void ReportReceiver::take(int fd, const QHostAddress &from, quint16 port)
{
    auto *s = new QTcpSocket(this);
    if (!s->setSocketDescriptor(fd)) {
        ::close(fd);
        delete s;
        return;
    }
    Connection c;
    c.lastActivity = clock_.elapsed();
    c.from = from;
    c.port = port;
    connections_.insert(s, c);
    // A sender that never pauses is held back by its own connection.
    s->setReadBufferSize(MAX_REQUEST_BYTES);
    connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
    connect(s, &QTcpSocket::bytesWritten, this, [this, s](qint64 n) { onBytesWritten(s, n); });
    connect(s, &QTcpSocket::disconnected, this, [this, s] { dropConnection(s); });
    connect(s, &QAbstractSocket::errorOccurred, this,
            [this, s](QAbstractSocket::SocketError) { dropConnection(s); });
    if (s->bytesAvailable() > 0)
        onReadyRead(s);
}

void ReportReceiver::closeIdlest()
{
    QTcpSocket *idlest = nullptr;
    int idlestParked = -1; // when one that never sent anything is older
    qint64 since = LLONG_MAX;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) {
        if (it->lastActivity < since) {
            idlest = it.key();
            since = it->lastActivity;
        }
    }
    for (auto it = parked_.cbegin(); it != parked_.cend(); ++it) {
        if (it->since < since) {
            idlestParked = it.key();
            since = it->since;
        }
    }
    if (idlestParked >= 0) {
        const Parked p = parked_.value(idlestParked);
        ++refused_;
        emit connectionRefused(p.from.toString(), p.port);
        dropParked(idlestParked);
    } else if (idlest) {
        const Connection &c = connections_[idlest];
        ++refused_;
        emit connectionRefused(c.from.toString(), c.port);
        dropConnection(idlest);
    }
}

void ReportReceiver::reapClosed()
{
    // Readers that got their reply and hung up may not have been seen to go
    // yet when a burst of new connections is taken: the system knows.
    const auto ended = [](int fd) {
        char byte;
        const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return !(n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)));
    };
    const QList<QTcpSocket *> sockets = connections_.keys();
    for (QTcpSocket *s : sockets) {
        if (!ended(int(s->socketDescriptor())))
            continue; // open, or data still to read
        if (s->bytesAvailable() > 0)
            onReadyRead(s);
        dropConnection(s);
    }
    const QList<int> parked = parked_.keys();
    for (int fd : parked)
        if (ended(fd))
            dropParked(fd);
}

void ReportReceiver::sweep()
{
    const qint64 now = clock_.elapsed();
    QList<int> idleParked;
    for (auto it = parked_.cbegin(); it != parked_.cend(); ++it)
        if (now - it->since > idleTimeoutMs_)
            idleParked << it.key();
    for (int fd : qAsConst(idleParked)) {
        ++timedOut_;
        dropParked(fd);
    }
    QList<QTcpSocket *> idle, slow, stalled;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) {
        const Connection &c = it.value();
        const bool idleLong = now - c.lastActivity > idleTimeoutMs_;
        if (c.queued > c.written) {
            // Held back by its own unread replies: its request waits for it.
            if (idleLong)
                stalled << it.key();
        } else if (c.requestStart >= 0 && !c.closing && now - c.requestStart > headerTimeoutMs_) {
            slow << it.key();
        } else if (idleLong) {
            idle << it.key();
        }
    }
    for (QTcpSocket *s : qAsConst(slow)) {
        ++timedOut_;
        dropConnection(s);
    }
    for (QTcpSocket *s : qAsConst(stalled)) {
        ++stalled_;
        dropConnection(s);
    }
    for (QTcpSocket *s : qAsConst(idle)) {
        // A connection drained after its reply has done its work.
        if (!connections_.value(s).closing)
            ++timedOut_;
        dropConnection(s);
    }
}

void ReportReceiver::dropConnection(QTcpSocket *socket)
{
    const auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    unanswered_ += it->unwritten.size();
    connections_.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (outOfDescriptors_)
        resumeAccepting();
}

void ReportReceiver::onReadyRead(QTcpSocket *socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    Connection &c = it.value();
    if (c.closing) {
        // Replied and shut: what the client still sends is no request.
        if (socket->bytesAvailable() > 0) {
            socket->skip(socket->bytesAvailable());
            c.lastActivity = clock_.elapsed();
        }
        return;
    }
    // A client that does not read its replies is not read either: the
    // system then holds its further requests, and at last the client.
    if (c.queued - c.written > OUTPUT_PAUSE_BYTES || !c.waiting.isEmpty())
        return;
    const QByteArray data = socket->read(socket->bytesAvailable());
    if (data.isEmpty())
        return;
    c.lastActivity = clock_.elapsed();
    const bool ok = takeRequests(kind_, c.framing, data, c.waiting, MAX_REQUEST_BYTES);
    c.requestStart =
        c.framing.pending.isEmpty()
            ? -1
            : (c.requestStart >= 0 && c.waiting.isEmpty() ? c.requestStart : c.lastActivity);
    if (!ok) {
        ++oversized_;
        dropConnection(socket);
        return;
    }
    serve(socket);
}

void ReportReceiver::serve(QTcpSocket *socket)
{
    bool replied = false;
    for (;;) {
        auto it = connections_.find(socket);
        if (it == connections_.end())
            return; // the reply's write failed and ended it
        Connection &c = it.value();
        if (c.waiting.isEmpty() || c.queued - c.written > OUTPUT_PAUSE_BYTES) {
            if (replied && kind_ == ReportKind::TcpHttp) {
                // "Connection: close": one batch of requests is answered.
                c.waiting.clear();
                c.framing = RequestFraming();
                c.requestStart = -1;
                c.closing = true;
                shutWhenWritten(socket, c);
            }
            return;
        }
        const QByteArray text = c.waiting.takeFirst();
        ReportEvent event;
        QByteArray reply;
        if (!prepare(text, c.from, c.port, event, reply))
            continue;
        replied = true;
        if (writeReply(socket, c, reply)) {
            answer(event);
        } else if (connections_.contains(socket)) {
            connections_[socket].unwritten.append({connections_[socket].queued, event});
        }
    }
}

void ReportReceiver::shutWhenWritten(QTcpSocket *socket, Connection &c)
{
    if (c.closing && c.queued == c.written && socket->bytesToWrite() == 0)
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
}

void ReportReceiver::onBytesWritten(QTcpSocket *socket, qint64 n)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    Connection &c = it.value();
    c.written += n;
    c.lastActivity = clock_.elapsed();
    QList<ReportEvent> done;
    while (!c.unwritten.isEmpty() && c.unwritten.front().end <= c.written)
        done << c.unwritten.takeFirst().event;
    shutWhenWritten(socket, c);
    const bool resume = !c.closing && c.queued - c.written <= OUTPUT_PAUSE_BYTES;
    for (const ReportEvent &e : qAsConst(done))
        answer(e);
    if (resume && connections_.contains(socket)) {
        serve(socket);
        if (connections_.contains(socket) && socket->bytesAvailable() > 0)
            onReadyRead(socket);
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
        from = plainAddress(from);
        ReportEvent event;
        QByteArray reply;
        if (!prepare(QByteArray::fromRawData(datagram_.constData(), int(n)), from, port, event,
                     reply))
            continue;
        if (udp_->writeDatagram(reply, from, port) == reply.size())
            answer(event);
        else
            ++unanswered_;
    }
}

bool ReportReceiver::writeReply(QTcpSocket *socket, Connection &c, const QByteArray &reply)
{
    // Straight to the system while nothing waits before it: the socket's own
    // write buffer would keep a block of tens of KiB per connection for a
    // reply of a few hundred bytes, and with a whole site connecting at once
    // those blocks were most of this receiver's memory. What the system does
    // not take at once, and every error, goes the socket's way.
    qint64 sent = 0;
    if (socket->bytesToWrite() == 0 && c.queued == c.written) {
        const ssize_t n = ::send(int(socket->socketDescriptor()), reply.constData(),
                                 size_t(reply.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        sent = n > 0 ? n : 0;
    }
    if (sent == reply.size())
        return true;
    c.queued += reply.size() - sent;
    // The socket may report what it writes, or fail, before write returns.
    socket->write(reply.constData() + sent, reply.size() - sent);
    return false;
}

bool ReportReceiver::prepare(const QByteArray &text, const QHostAddress &from, quint16 port,
                             ReportEvent &event, QByteArray &reply) const
{
    event.report = Report::parse(Report::decode(text));
    if (!event.report.recognised)
        return false;
    event.msecs = QDateTime::currentMSecsSinceEpoch();
    reply = Report::wire_reply(event.report.values, event.msecs / 1000);
    event.address = from;
    event.port = port;
    event.kind = kind_;
    return true;
}

void ReportReceiver::answer(const ReportEvent &event)
{
    ++answered_;
    auto t = tallies_.find(event.address);
    if (t == tallies_.end()) {
        if (tallies_.size() >= maxSenders_) {
            ++droppedSenders_;
            emit reportReceived(event);
            return;
        }
        t = tallies_.insert(event.address, SenderTally());
        t->address = event.address;
        t->firstMsecs = event.msecs;
    }
    ++t->count;
    t->lastMsecs = event.msecs;
    t->lastCard = event.card();
    t->lastSn = event.sn();
    emit reportReceived(event);
}

} // namespace site
