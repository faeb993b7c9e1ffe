/*
 * Sends requests over one UDP socket and matches the datagrams that come back to them. Requests
 * queue per key, made of the reader's address and the reply id, and the front one is in flight
 * while its timer is set. It leaves through finish(), called on a good reply, on the last time-out
 * or when there is no socket, and finish() schedules the next in line. owed_ holds a key back
 * while answers to earlier attempts may still arrive, since a reply carries nothing that tells one
 * attempt from another. Searches bypass the queues and are reported by signal.
 */
#include "site/client.h"

#include "protocol/discovery.h"
#include "protocol/packet.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <sys/socket.h>

namespace site
{

namespace
{

QElapsedTimer &monotonic()
{
    // Started on first use and shared by all callers, so a time stored in one method can be
    // subtracted in another.
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

} // namespace

// One request from request() until finish(). A set timer marks it as the one in flight;
// startNext(), noteBadReply() and handleDatagram() all go by that. The timer has no QObject
// parent, so this pointer alone owns it.
struct Client::Pending {
    quint32 address = 0;
    quint16 port = 0;
    quint32 cmdId = 0;
    QByteArray data;
    ReplyHandler done;
    int attempts = 0;
    qint64 firstSent = 0; // monotonic ms
    qint64 lastSent = 0;
    QString sendError;
    QString badReply;              // the last reply that failed the checks, described
    std::unique_ptr<QTimer> timer; // set while in flight
};

Client::Client(QObject *parent) : QObject(parent) {}

// Requests still queued are discarded with their timers, and their handlers are not called.
Client::~Client() = default;

bool Client::open(const ClientOptions &options, QString *error)
{
    options_ = options;
    // Opening again drops the earlier socket with whatever was unread in it; queued requests stay
    // and go out through the new one.
    delete socket_;
    socket_ = new QUdpSocket(this);
    const QHostAddress local = options.localAddress ? QHostAddress(options.localAddress)
                                                    : QHostAddress(QHostAddress::AnyIPv4);
    if (!socket_->bind(local, 0)) {
        if (error)
            *error = socket_->errorString();
        delete socket_;
        socket_ = nullptr;
        return false;
    }
    socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                             proto::RECEIVE_BUFFER_BYTES);
    // The system may grant less than was asked without reporting an error, so the size is read
    // back. The forced option needs a privilege; without it the call fails and the smaller buffer
    // stays in use.
    if (socket_->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() <
        proto::RECEIVE_BUFFER_BYTES) {
        // Past the system's cap, when this process may.
        const int fd = int(socket_->socketDescriptor());
        const int bytes = proto::RECEIVE_BUFFER_BYTES;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
    }
    connect(socket_, &QUdpSocket::readyRead, this, &Client::readPending);
    return true;
}

bool Client::isOpen() const
{
    return socket_ != nullptr;
}

quint16 Client::localPort() const
{
    return socket_ ? socket_->localPort() : 0;
}

int Client::pending() const
{
    int n = 0;
    for (const auto &q : queues_)
        n += int(q.size());
    return n;
}

void Client::request(quint32 address, quint16 port, quint32 cmdId, const QByteArray &data,
                     ReplyHandler done)
{
    auto p = std::make_shared<Pending>();
    p->address = address;
    p->cmdId = cmdId;
    const proto::CommandInfo *info = proto::findCommand(cmdId);
    // A command that findCommand() does not know goes to the command port.
    p->port = port ? port
                   : (info && info->port == proto::SEARCH_PORT ? options_.searchPort
                                                               : options_.commandPort);
    p->data = data;
    p->done = std::move(done);
    ++stats_.requests;
    // Keyed by the reply's id because that is what an arriving header shows. Two different
    // commands to one reader can therefore be in flight together, while the same command sent
    // twice runs in turn.
    const Key key = keyOf(address, proto::replyId(cmdId));
    auto &queue = queues_[key];
    queue.push_back(std::move(p));
    // A request that finds others before it needs no start of its own: finish() schedules it when
    // its turn comes.
    if (queue.size() == 1)
        scheduleStart(key);
}

void Client::scheduleStart(Key key)
{
    // Started from the event loop, never from inside a reply's handler: a
    // duplicate of that reply still waiting in the socket is then read while no
    // request waits for it, and dropped.
    QMetaObject::invokeMethod(
        this, [this, key] { startNext(key); }, Qt::QueuedConnection);
}

void Client::startNext(Key key)
{
    auto it = queues_.find(key);
    // More than one start can be pending for a key, for instance from the wait below and from a
    // late reply that ended it. The set timer or the empty queue turns the surplus ones into
    // no-ops.
    if (it == queues_.end() || it->empty() || it->front()->timer)
        return;
    auto owed = owed_.find(key);
    if (owed != owed_.end()) {
        const qint64 wait = owed->until - monotonic().elapsed();
        if (wait > 0) {
            QTimer::singleShot(int(wait), this, [this, key] { startNext(key); });
            return;
        }
        owed_.erase(owed);
    }
    Pending &p = *it->front();
    if (!socket_) {
        Reply r;
        r.status = Reply::Status::SendFailed;
        r.error = QStringLiteral("the client is not open");
        finish(key, r);
        return;
    }
    p.timer = std::make_unique<QTimer>();
    p.timer->setSingleShot(true);
    connect(p.timer.get(), &QTimer::timeout, this, [this, key] { onTimeout(key); });
    // The result is not looked at: a failed send waits out its time and is retried like a lost
    // one, and sendError decides the status in onTimeout().
    sendAttempt(p);
    p.timer->start(options_.timeoutMs);
}

bool Client::sendAttempt(Pending &p)
{
    ++p.attempts;
    ++stats_.sent;
    p.lastSent = monotonic().elapsed();
    if (p.attempts == 1)
        p.firstSent = p.lastSent;
    if (p.attempts > 1)
        ++stats_.retried;
    const auto framed = proto::frameRequest(
        p.cmdId, reinterpret_cast<const uint8_t *>(p.data.constData()), size_t(p.data.size()));
    if (!framed) {
        p.sendError = QStringLiteral("request data too long");
        return false;
    }
    const QHostAddress to(p.address);
    bool ok = socket_->writeDatagram(reinterpret_cast<const char *>(framed->header.data()),
                                     qint64(framed->header.size()), to,
                                     p.port) == qint64(framed->header.size());
    // Header and data travel as two datagrams; the data is sent only if there is some and the
    // socket took the header.
    if (ok && !framed->data.empty())
        ok = socket_->writeDatagram(reinterpret_cast<const char *>(framed->data.data()),
                                    qint64(framed->data.size()), to,
                                    p.port) == qint64(framed->data.size());
    // Only the last attempt's failure is the request's.
    p.sendError = ok ? QString() : socket_->errorString();
    return ok;
}

void Client::onTimeout(Key key)
{
    auto it = queues_.find(key);
    if (it == queues_.end() || it->empty())
        return;
    Pending &p = *it->front();
    // With the default 300 ms and 2 retries, attempts go out at about 0, 300 and 600 ms. At 900 ms
    // attempts is 3, the request fails, and the key is held for up to three late replies until
    // 1200 ms.
    if (p.attempts <= options_.retries) {
        sendAttempt(p);
        p.timer->start(options_.timeoutMs);
        return;
    }
    ++stats_.timedOut;
    Reply r;
    r.status = p.sendError.isEmpty() ? Reply::Status::TimedOut : Reply::Status::SendFailed;
    r.error = p.sendError;
    // A damaged reply outweighs a send error or silence, because it shows that something did
    // answer from that address.
    if (!p.badReply.isEmpty()) {
        r.status = Reply::Status::BadReply;
        r.error = p.badReply;
    }
    r.from = p.address;
    r.attempts = p.attempts;
    // Every attempt may still be answered late; those replies are let in and
    // dropped before the next request on this key.
    owed_[key] = Owed{p.attempts, monotonic().elapsed() + options_.timeoutMs};
    finish(key, r);
}

void Client::finish(Key key, Reply reply)
{
    auto it = queues_.find(key);
    if (it == queues_.end() || it->empty())
        return;
    // The request leaves the queue before its handler runs, so the handler may ask the same reader
    // for the same thing again. The copied pointer keeps the request alive until the handler
    // returns.
    std::shared_ptr<Pending> p = it->front();
    it->pop_front();
    p->timer.reset();
    if (it->empty())
        queues_.erase(it);
    else
        scheduleStart(key);
    if (p->done)
        p->done(reply);
}

bool Client::sendSearch(quint32 destination, QString *error)
{
    if (!socket_) {
        if (error)
            *error = QStringLiteral("the client is not open");
        return false;
    }
    // No time-out or retry is set up here, since one search to a broadcast address may be answered
    // by many readers or none.
    const proto::HeaderBytes h =
        proto::encodeHeader(proto::buildHeader(proto::CMD_SEARCH, nullptr, 0));
    ++stats_.sent;
    if (socket_->writeDatagram(reinterpret_cast<const char *>(h.data()), qint64(h.size()),
                               QHostAddress(destination),
                               options_.searchPort) != qint64(h.size())) {
        if (error)
            *error = socket_->errorString();
        return false;
    }
    return true;
}

void Client::readPending()
{
    // The socket is tested on each round because a handler run from this loop may call open(),
    // which leaves it null on failure.
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_->receiveDatagram();
        if (!d.isValid())
            break;
        bool isV4 = false;
        const quint32 from = d.senderAddress().toIPv4Address(&isV4);
        if (!isV4)
            continue;
        handleDatagram(d.data(), from, quint16(d.senderPort()));
    }
}

void Client::noteBadReply(const proto::Received &r, size_t size, quint32 from)
{
    // Only a header whole enough to name the request it answers is kept; the
    // request still waits for a good reply and fails with this one's fault.
    if (r.status == proto::RecvStatus::Short)
        return;
    // Without a request in flight on that key there is nothing to blame the reply on, and it just
    // counts as dropped.
    auto it = queues_.find(keyOf(from, r.header.cmdId));
    if (it == queues_.end() || it->empty() || !it->front()->timer)
        return;
    it->front()->badReply = r.status == proto::RecvStatus::BadChecksum
                                ? QStringLiteral("a reply with a bad checksum")
                                : QStringLiteral("a reply of %1 bytes announcing %2 bytes of data")
                                      .arg(size)
                                      .arg(r.header.cmdData_len);
}

void Client::handleDatagram(const QByteArray &bytes, quint32 from, quint16 fromPort)
{
    const proto::Received r = proto::validateTavrin(
        reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    if (r.status != proto::RecvStatus::Ok) {
        ++stats_.dropped;
        noteBadReply(r, size_t(bytes.size()), from);
        return;
    }
    const QByteArray data(reinterpret_cast<const char *>(r.data), int(r.dataLen));
    // Signalled before the queue is looked up, so a search reply that also answers a request()
    // serves both, and a receiver that adds requests cannot invalidate the iterator used below.
    if (r.header.cmdId == proto::CMD_SEARCH_REPLY && r.dataLen == proto::DISCOVER_DEV_LEN)
        emit searchReply(SearchReply{from, r.header.cmdAux, data, fromPort});

    const Key key = keyOf(from, r.header.cmdId);
    auto it = queues_.find(key);
    if (it == queues_.end() || it->empty() || !it->front()->timer) {
        // Nobody waits for it: late or repeated. Search replies without a
        // request are the discovery's, not stale.
        if (r.header.cmdId != proto::CMD_SEARCH_REPLY)
            ++stats_.stale;
        auto owed = owed_.find(key);
        // A late reply pays off one owed answer. When the last has come, a request held back on
        // this key starts now instead of waiting for the deadline.
        if (owed != owed_.end() && --owed->count <= 0) {
            owed_.erase(owed);
            if (it != queues_.end() && !it->empty())
                scheduleStart(key);
        }
        return;
    }
    Pending &p = *it->front();
    // Answers to the other attempts of this request may follow. If this one
    // answers the first attempt, the answer to the last one comes as long
    // after it was sent: wait that long, and a time-out more.
    if (p.attempts > 1) {
        // Sent at 0 and again at 300 ms, answered at 350 ms: the second answer may take 350 ms as
        // well, so one reply stays owed until 300 + 350 + 300 = 950 ms.
        const qint64 now = monotonic().elapsed();
        owed_[key] = Owed{p.attempts - 1, p.lastSent + (now - p.firstSent) + options_.timeoutMs};
    }
    Reply reply;
    reply.status = Reply::Status::Ok;
    reply.from = from;
    reply.cmdAux = r.header.cmdAux;
    reply.data = data;
    reply.attempts = p.attempts;
    finish(key, reply);
}

} // namespace site
