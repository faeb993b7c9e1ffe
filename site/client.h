// The protocol client of site work: one UDP socket on an ephemeral port
// (readers answer to the address and port a request came from, so this runs
// beside a tool that holds the reader ports), requests answered by a reply
// with the request's id plus one from the address asked, with a time-out and a
// limited number of retries. Everything runs on the event loop: results come
// through callbacks, nothing blocks.
#pragma once

#include "protocol/commands.h"

#include "protocol/packet.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QTimer;
class QUdpSocket;

namespace site
{

struct ClientOptions {
    int timeoutMs = 300; // per attempt
    int retries = 2;     // further attempts after the first
    // Reader ports; tests with readers on free ports change them.
    quint16 searchPort = proto::SEARCH_PORT;
    quint16 commandPort = proto::COMMAND_PORT;
    // Local address to bind (host order); 0 for any.
    quint32 localAddress = 0;
};

struct Reply {
    // BadReply: no valid reply came, but at least one that failed the checks
    // of length or checksum did (`error` says how).
    enum class Status { Ok, TimedOut, SendFailed, BadReply };
    Status status = Status::TimedOut;
    quint32 from = 0;   // host order
    quint32 cmdAux = 0; // header word of the reply
    QByteArray data;    // the reply's data, checked against its length and checksum
    int attempts = 0;   // requests sent for it
    QString error;      // SendFailed: the socket's message; BadReply: what was wrong

    bool ok() const { return status == Status::Ok; }
};

// One search reply, as received: from where, and its 96-byte record.
struct SearchReply {
    quint32 from = 0;
    quint32 cmdAux = 0;
    QByteArray record;
    quint16 fromPort = 0;
};

struct ClientStats {
    quint64 requests = 0; // requests asked for
    quint64 sent = 0;     // request packets sent, retries included
    quint64 retried = 0;  // attempts after the first
    quint64 timedOut = 0; // requests that got no reply at all
    quint64 stale = 0;    // replies that came when no request waited for them
    quint64 dropped = 0;  // datagrams that failed the checks
};

class Client : public QObject
{
    Q_OBJECT
public:
    using ReplyHandler = std::function<void(const Reply &)>;

    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    // Binds the socket (ephemeral port). False with the socket's message.
    bool open(const ClientOptions &options, QString *error = nullptr);
    bool isOpen() const;
    const ClientOptions &options() const { return options_; }
    quint16 localPort() const;

    // Sends request `cmdId` with `data` to `address` on `port` (0: the reader
    // port the command goes to) and calls `done` once, with the reply from that
    // address carrying the id plus one, or with the time-out after the last
    // retry. Requests that would wait for the same reply from the same reader
    // run one after the other, so a reply always belongs to one request; a reply
    // that comes when none waits (late, or sent twice) is dropped and counted
    // as stale. `done` is never called from inside this call.
    void request(quint32 address, quint16 port, quint32 cmdId, const QByteArray &data,
                 ReplyHandler done);

    // Sends one search (command 2, no data) to `destination` on the search
    // port; every valid search reply, to any search, comes as searchReply().
    // False when the socket refused it (no route, for example).
    bool sendSearch(quint32 destination, QString *error = nullptr);

    const ClientStats &stats() const { return stats_; }
    // Requests waiting or in flight.
    int pending() const;

signals:
    void searchReply(const site::SearchReply &reply);

private:
    struct Pending;
    using Key = quint64; // reader address and reply id

    static Key keyOf(quint32 address, quint32 replyId)
    {
        return (quint64(address) << 32) | replyId;
    }
    void readPending();
    void handleDatagram(const QByteArray &bytes, quint32 from, quint16 fromPort);
    void noteBadReply(const proto::Received &r, size_t size, quint32 from);
    void startNext(Key key);
    void scheduleStart(Key key);
    bool sendAttempt(Pending &p);
    void onTimeout(Key key);
    void finish(Key key, Reply reply);

    ClientOptions options_;
    QUdpSocket *socket_ = nullptr;
    // Per reader and reply id: the request in flight first, then those waiting.
    QHash<Key, std::deque<std::shared_ptr<Pending>>> queues_;
    // Replies still owed by earlier attempts (answered after a retry, or timed
    // out): the next request on the key waits until they came or `until`
    // (monotonic ms) passed, so none of them is taken for its reply.
    struct Owed {
        int count = 0;
        qint64 until = 0;
    };
    QHash<Key, Owed> owed_;
    ClientStats stats_;
};

} // namespace site
