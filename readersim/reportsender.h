// Sends card reports to a test server the way a reader does: the report request
// text over a TCP connection of its own, or as one UDP datagram, at a given
// rate until a given count is reached. Replies are collected and counted.
#pragma once

#include "readersim/reportrequest.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class QTimer;
class QUdpSocket;

namespace readersim
{

class ReportSender : public QObject
{
    Q_OBJECT
public:
    enum class Transport { Tcp, Udp };

    struct Plan {
        QHostAddress server = QHostAddress(QHostAddress::LocalHost);
        quint16 port = 0;
        Transport transport = Transport::Tcp;
        double perSecond = 1.0;
        int count = 1;
        ReportValues values;
        // A card value made of digits grows by one with each report.
        bool stepCard = true;
        // time 0 in `values` means: the current time at each send.
        int replyTimeoutMs = 2000;
        // The local address reports leave from (null: the system picks).
        QHostAddress from;
        // Several readers at once, at consecutive addresses from `from`: each
        // sends its `count` reports one after the other, the next once the
        // last is answered or failed, at most `perSecond` a second.
        int senders = 1;
    };

    explicit ReportSender(QObject *parent = nullptr);

    // Starts sending; finished() comes once every report was sent and every
    // reply arrived or timed out.
    void start(const Plan &plan);

    int sent() const { return sent_; }
    int replies() const { return replies_; }

    // The values of report `index` (0-based) under `plan`.
    static ReportValues valuesFor(const Plan &plan, int index);

signals:
    void reportSent(int index, const QByteArray &request);
    void replyReceived(int index, const QByteArray &reply);
    void failed(int index, const QString &error);
    void finished(int sent, int replies);

private:
    void tick();
    void sendOne(int index);
    void sendTcp(int index, const QByteArray &request, const QHostAddress &from,
                 std::function<void()> then);
    void done(int index, bool gotReply);
    // Several senders: each one's next report, when it has one left.
    void sendNextOf(int sender);
    void sendUdpFrom(int sender, int index, const QByteArray &request);
    QHostAddress sourceOf(int sender) const;
    QByteArray requestFor(int index) const;
    void maybeFinish();

    Plan plan_;
    QTimer *timer_ = nullptr;
    QUdpSocket *udp_ = nullptr;
    QElapsedTimer clock_;
    int sent_ = 0;
    int replies_ = 0;
    int open_ = 0; // reports whose reply is still awaited
    bool finished_ = true;
    // Several senders: the next report of each, its last send, its socket.
    struct Sender {
        int next = 0;
        qint64 lastSendMs = -1000000;
        QUdpSocket *udp = nullptr;
        QTimer *timeout = nullptr;
    };
    QVector<Sender> senders_;
};

} // namespace readersim
