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

ReportSender::ReportSender(QObject *parent) : QObject(parent)
{
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ReportSender::tick);
}

ReportValues ReportSender::valuesFor(const Plan &plan, int index)
{
    ReportValues v = plan.values;
    const std::string &card = plan.values.card;
    const bool digits = !card.empty() && card.size() <= 18 &&
                        card.find_first_not_of("0123456789") == std::string::npos;
    if (plan.stepCard && digits) {
        std::string next = std::to_string(std::stoull(card) + uint64_t(index));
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
    if (plan_.transport == Transport::Udp && !udp_) {
        udp_ = new QUdpSocket(this);
        udp_->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
        connect(udp_, &QUdpSocket::readyRead, this, [this] {
            while (udp_->hasPendingDatagrams()) {
                const QByteArray reply = udp_->receiveDatagram().data();
                if (open_ > 0) {
                    ++replies_;
                    --open_;
                }
                emit replyReceived(replies_ - 1, reply);
            }
            maybeFinish();
        });
    }
    clock_.start();
    const double rate = plan_.perSecond > 0 ? plan_.perSecond : 1.0;
    timer_->start(std::max(1, int(1000.0 / rate)));
    tick();
}

void ReportSender::tick()
{
    const double rate = plan_.perSecond > 0 ? plan_.perSecond : 1.0;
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
        maybeFinish();
    }
}

void ReportSender::sendOne(int index)
{
    const ReportValues v = valuesFor(plan_, index);
    const QByteArray request = QByteArray::fromStdString(buildReportRequest(
        v, plan_.server.toString().toStdString() + ':' + std::to_string(plan_.port)));
    ++sent_;
    ++open_;
    emit reportSent(index, request);
    if (plan_.transport == Transport::Tcp) {
        sendTcp(index, request);
        return;
    }
    if (udp_->writeDatagram(request, plan_.server, plan_.port) != request.size()) {
        --open_;
        emit failed(index, udp_->errorString());
    }
}

void ReportSender::sendTcp(int index, const QByteArray &request)
{
    auto *socket = new QTcpSocket(this);
    auto *timeout = new QTimer(socket);
    auto reply = std::make_shared<QByteArray>();
    auto closed = std::make_shared<bool>(false);
    auto finish = [this, socket, index, reply, closed](const QString &error) {
        if (*closed)
            return;
        *closed = true;
        if (!reply->isEmpty())
            emit replyReceived(index, *reply);
        else
            emit failed(index, error);
        socket->abort();
        socket->deleteLater();
        done(index, !reply->isEmpty());
    };
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [finish] { finish(QStringLiteral("no reply")); });
    connect(socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
    // The server answers with one reply and may keep the connection open: the
    // first bytes are the reply; a short grace collects the rest of it.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, reply, timeout] {
        reply->append(socket->readAll());
        timeout->start(50);
    });
    connect(socket, &QTcpSocket::disconnected, socket,
            [finish] { finish(QStringLiteral("connection closed without a reply")); });
    connect(socket, &QAbstractSocket::errorOccurred, socket,
            [finish, socket](QAbstractSocket::SocketError) { finish(socket->errorString()); });
    timeout->start(plan_.replyTimeoutMs);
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
    if (finished_ || sent_ < plan_.count || open_ > 0)
        return;
    finished_ = true;
    emit finished(sent_, replies_);
}

} // namespace readersim
