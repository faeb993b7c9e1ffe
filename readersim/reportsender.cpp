/*
 * Sends a plan's reports in one of two ways and tallies what comes back. With one sender, a timer
 * drives tick(), which sends what the elapsed time says is due without waiting for earlier
 * replies. With several, each sender runs its own chain through sendNextOf(), where a reply,
 * timeout or error leads to the next report. Both ways share sent_, replies_ and open_, from which
 * maybeFinish() decides when to emit finished(). Timers and sockets work through Qt signals, so a
 * running event loop is needed.
 */
#include "readersim/reportsender.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <cmath>
#include <memory>

namespace readersim
{

namespace
{

// An HTTP reply with no Content-Length is whole once, after its header block,
// a body line has ended.
bool replyIsWhole(const QByteArray &reply)
{
    const int header = reply.indexOf("\r\n\r\n");
    if (header < 0)
        return false;
    // Trimming keeps a body of blank lines from counting. After the header block, "ok\n" is whole,
    // while "ok" still waits for its line end.
    const QByteArray body = reply.mid(header + 4).trimmed();
    return !body.isEmpty() && reply.endsWith('\n');
}

} // namespace

ReportSender::ReportSender(QObject *parent) : QObject(parent)
{
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ReportSender::tick);
}

ReportValues ReportSender::valuesFor(const Plan &plan, int index)
{
    ReportValues v = plan.values;
    const std::string &card = plan.values.card;
    // At most 18 digits keeps the number below 10^18, so std::stoull cannot throw and adding the
    // index cannot overflow 64 bits.
    const bool digits = !card.empty() && card.size() <= 18 &&
                        card.find_first_not_of("0123456789") == std::string::npos;
    if (plan.stepCard && digits) {
        std::string next = std::to_string(std::stoull(card) + uint64_t(index));
        // Converting to a number drops leading zeros, so they are put back: "0099" at index 1
        // gives "100", then "0100". "99" simply grows to "100".
        if (next.size() < card.size())
            next.insert(0, card.size() - next.size(), '0');
        v.card = next;
    }
    if (v.time == 0)
        v.time = uint64_t(QDateTime::currentSecsSinceEpoch());
    return v;
}

void ReportSender::start(const Plan &plan)
{
    plan_ = plan;
    sent_ = replies_ = open_ = 0;
    finished_ = false;
    clock_.start();
    if (plan_.senders > 1) {
        // Each sender's timeout timer is a child of its socket and goes with it.
        for (Sender &s : senders_)
            delete s.udp;
        senders_ = QVector<Sender>(plan_.senders);
        for (int k = 0; k < plan_.senders; ++k)
            sendNextOf(k);
        return;
    }
    if (plan_.transport == Transport::Udp && !udp_) {
        udp_ = new QUdpSocket(this);
        udp_->bind(plan_.from.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : plan_.from, 0);
        connect(udp_, &QUdpSocket::readyRead, this, [this] {
            while (udp_->hasPendingDatagrams()) {
                const QByteArray reply = udp_->receiveDatagram().data();
                // Datagrams on this shared socket are not matched to reports. Each settles one
                // open report, and the emitted index is a running number of replies, not the
                // report's own index.
                if (open_ > 0) {
                    ++replies_;
                    --open_;
                }
                emit replyReceived(replies_ - 1, reply);
            }
            maybeFinish();
        });
    }
    // Restarted after the socket set-up, so that tick() measures its schedule from here.
    clock_.start();
    const double rate = plan_.perSecond > 0 ? plan_.perSecond : 1.0;
    timer_->start(std::max(1, int(1000.0 / rate)));
    tick();
}

void ReportSender::tick()
{
    const double rate = plan_.perSecond > 0 ? plan_.perSecond : 1.0;
    // The number due comes from elapsed time, not from counting ticks, so a late tick catches up:
    // at 2 a second, 2600 ms gives floor(5.2) + 1 = 6. The + 1 sends the first report at time
    // zero.
    const int due =
        std::min<qint64>(plan_.count, qint64(std::floor(clock_.elapsed() / 1000.0 * rate)) + 1);
    while (sent_ < due)
        sendOne(sent_);
    if (sent_ >= plan_.count) {
        timer_->stop();
        if (plan_.transport == Transport::Udp)
            // UDP replies that never come are counted lost after the timeout.
            QTimer::singleShot(plan_.replyTimeoutMs, this, [this] {
                open_ = 0;
                maybeFinish();
            });
        // Finishes at once when nothing is open, as with a count of zero or when no UDP datagram
        // could be written.
        maybeFinish();
    }
}

QByteArray ReportSender::requestFor(int index) const
{
    const ReportValues v = valuesFor(plan_, index);
    return QByteArray::fromStdString(buildReportRequest(v, plan_.server.toString().toStdString() +
                                                               ':' + std::to_string(plan_.port)));
}

QHostAddress ReportSender::sourceOf(int sender) const
{
    if (plan_.from.isNull())
        return QHostAddress();
    return QHostAddress(plan_.from.toIPv4Address() + quint32(sender));
}

void ReportSender::sendNextOf(int k)
{
    Sender &s = senders_[k];
    if (s.next >= plan_.count) {
        maybeFinish();
        return;
    }
    // Paced: the next report no sooner than 1/perSecond after the last.
    const qint64 gap = qint64(1000.0 / (plan_.perSecond > 0 ? plan_.perSecond : 1.0));
    // At 4 a second the gap is 250 ms, so a report sent at 1000 and answered at 1100 leaves 150 ms
    // to wait.
    const qint64 wait = s.lastSendMs + gap - clock_.elapsed();
    if (wait > 0) {
        QTimer::singleShot(int(wait), this, [this, k] { sendNextOf(k); });
        return;
    }
    s.lastSendMs = clock_.elapsed();
    // Each sender has its own index range, so stepped cards differ between senders: with a count
    // of 10, sender 2's fourth report is 2 * 10 + 3 = 23.
    const int index = k * plan_.count + s.next++;
    const QByteArray request = requestFor(index);
    ++sent_;
    ++open_;
    emit reportSent(index, request);
    if (plan_.transport == Transport::Tcp)
        sendTcp(index, request, sourceOf(k), [this, k] { sendNextOf(k); });
    else
        sendUdpFrom(k, index, request);
}

void ReportSender::sendUdpFrom(int k, int index, const QByteArray &request)
{
    Sender &s = senders_[k];
    if (!s.udp) {
        s.udp = new QUdpSocket(this);
        s.udp->bind(plan_.from.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : sourceOf(k), 0);
        s.timeout = new QTimer(s.udp);
        s.timeout->setSingleShot(true);
        QUdpSocket *socket = s.udp;
        connect(s.timeout, &QTimer::timeout, this, [this, k] {
            // `next` already points past the report being awaited, hence the - 1.
            emit failed(senders_[k].next - 1 + k * plan_.count, QStringLiteral("no reply"));
            done(0, false);
            sendNextOf(k);
        });
        connect(socket, &QUdpSocket::readyRead, this, [this, k, socket] {
            while (socket->hasPendingDatagrams()) {
                const QByteArray reply = socket->receiveDatagram().data();
                if (!senders_[k].timeout->isActive())
                    continue; // late, already counted lost
                senders_[k].timeout->stop();
                emit replyReceived(senders_[k].next - 1 + k * plan_.count, reply);
                done(0, true);
                sendNextOf(k);
            }
        });
    }
    // The running timer also marks that a reply is awaited; the readyRead handler drops datagrams
    // while it is stopped.
    s.timeout->start(plan_.replyTimeoutMs);
    if (s.udp->writeDatagram(request, plan_.server, plan_.port) != request.size()) {
        s.timeout->stop();
        emit failed(index, s.udp->errorString());
        done(index, false);
        sendNextOf(k);
    }
}

void ReportSender::sendOne(int index)
{
    const QByteArray request = requestFor(index);
    ++sent_;
    ++open_;
    emit reportSent(index, request);
    if (plan_.transport == Transport::Tcp) {
        sendTcp(index, request, plan_.from, nullptr);
        return;
    }
    if (udp_->writeDatagram(request, plan_.server, plan_.port) != request.size()) {
        // No maybeFinish() is needed here, because tick() calls it after its sending loop.
        --open_;
        emit failed(index, udp_->errorString());
    }
}

void ReportSender::sendTcp(int index, const QByteArray &request, const QHostAddress &from,
                           std::function<void()> then)
{
    auto *socket = new QTcpSocket(this);
    auto *timeout = new QTimer(socket);
    auto reply = std::make_shared<QByteArray>();
    auto closed = std::make_shared<bool>(false);
    auto finish = [this, socket, index, reply, closed, then](const QString &error) {
        // Several signals lead here, and abort() below can itself emit disconnected. The flag lets
        // only the first through, so a report is settled once.
        if (*closed)
            return;
        *closed = true;
        if (!reply->isEmpty())
            emit replyReceived(index, *reply);
        else
            emit failed(index, error);
        socket->abort();
        // Deletion is deferred because this runs inside a signal of the socket or of its child
        // timer.
        socket->deleteLater();
        done(index, !reply->isEmpty());
        if (then)
            then();
    };
    timeout->setSingleShot(true);
    // This also ends the 50 ms grace. By then `reply` holds bytes, so finish() counts a reply and
    // ignores the text.
    connect(timeout, &QTimer::timeout, socket, [finish] { finish(QStringLiteral("no reply")); });
    connect(socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
    // The server answers with one reply and may keep the connection open: the
    // first bytes are the reply; a short grace collects the rest of it, unless
    // it is plainly whole already (its header block and a body line).
    connect(socket, &QTcpSocket::readyRead, socket, [socket, reply, timeout, finish] {
        reply->append(socket->readAll());
        if (replyIsWhole(*reply))
            finish(QString());
        else
            timeout->start(50);
    });
    connect(socket, &QTcpSocket::disconnected, socket,
            [finish] { finish(QStringLiteral("connection closed without a reply")); });
    connect(socket, &QAbstractSocket::errorOccurred, socket,
            [finish, socket](QAbstractSocket::SocketError) { finish(socket->errorString()); });
    timeout->start(plan_.replyTimeoutMs);
    if (!from.isNull() && !socket->bind(from, 0)) {
        // Deferred to the event loop so that `then` does not re-enter sendNextOf() while it is
        // still in this call.
        QTimer::singleShot(0, socket, [finish, socket] { finish(socket->errorString()); });
        return;
    }
    socket->connectToHost(plan_.server, plan_.port);
}

void ReportSender::done(int, bool gotReply)
{
    if (gotReply)
        ++replies_;
    if (open_ > 0)
        --open_;
    maybeFinish();
}

void ReportSender::maybeFinish()
{
    // `count` is per sender: 10 reports from 3 senders finish only after 30 sends with none open.
    if (finished_ || sent_ < plan_.count * qMax(1, plan_.senders) || open_ > 0)
        return;
    finished_ = true;
    emit finished(sent_, replies_);
}

} // namespace readersim
