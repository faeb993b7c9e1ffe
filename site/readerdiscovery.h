// Finding readers: a search by directed broadcast on every local IPv4 network
// (read afresh at each start), by limited broadcast, to extra destinations and
// to every address of the ranges asked for (readers behind routers). Replies
// are collected until the time-out and merged by reader, so a reader that
// answers on two networks or twice is one entry.
#pragma once

#include "protocol/discovery.h"
#include "site/namefield.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <string>

namespace site
{

class Client;
struct SearchReply;

// An inclusive range of IPv4 addresses (host order).
struct AddressRange {
    quint32 first = 0;
    quint32 last = 0;
    quint64 size() const { return quint64(last) - first + 1; }
};

// Largest number of addresses one discovery searches one by one.
constexpr quint64 MAX_SCAN_ADDRESSES = 65536;

// "192.0.2.0/24" (the host addresses: network and broadcast addresses left out
// below /31), "192.0.2.7" or "192.0.2.7/32" (that one address). nullopt with a
// message otherwise.
std::optional<AddressRange> parseCidr(const std::string &text, std::string &error);

struct ReaderInfo {
    NameField nameField{}; // as the reader sent it
    QString name;          // its bytes up to the first NUL, read as UTF-8
    quint32 address = 0;   // the reader's own address, from its record
    proto::DISCOVER_DEV_T record;
    quint32 cmdAux = 0;
    QList<quint32> repliedFrom; // source addresses of its replies, each once
};

struct DiscoveryOptions {
    int timeoutMs = 1000;         // how long replies are collected
    bool localNetworks = true;    // directed broadcast on every local IPv4 network
    bool limitedBroadcast = true; // and one to 255.255.255.255
    QList<AddressRange> scan;     // unicast search to every address of these
    QList<quint32> destinations;  // further search destinations (addresses or broadcasts)
    int expect = 0; // finish as soon as this many readers answered (0: at the time-out)
    // Finish once every search is sent and no reply came for this long
    // (0: only at the time-out or `expect`).
    int quietMs = 0;
};

// The directed broadcast addresses of the local IPv4 networks that are up, now
// (loopback and networks of one or two addresses left out).
QList<quint32> localBroadcastAddresses();

// Finds the one reader named exactly `name` (byte for byte). nullptr with a
// message when none or several are.
const ReaderInfo *findByName(const QList<ReaderInfo> &readers, const QString &name, QString *error);

// Why `reader` cannot be written or backed up by what a discovery found: its
// address answered with another name too, or its name is used by another
// reader as well ("192.0.2.25 is held by 2 readers: DOOR-B15, DOOR-C01").
// Empty when it is the only one of its name and of its address.
QString identityConflict(const QList<ReaderInfo> &readers, const ReaderInfo &reader);

class ReaderDiscovery : public QObject
{
    Q_OBJECT
public:
    explicit ReaderDiscovery(Client *client, QObject *parent = nullptr);

    // Starts a discovery; finished() follows after the time-out. False with a
    // message when the options ask for too many addresses.
    bool start(const DiscoveryOptions &options, QString *error = nullptr);
    void cancel();
    bool isRunning() const { return running_; }

    // Readers found so far, sorted by address (then name).
    QList<ReaderInfo> readers() const;
    // Searches the socket refused (for example a network with no route).
    int failedSends() const { return failedSends_; }

signals:
    void readerFound(const site::ReaderInfo &reader); // first reply of a reader
    void finished(const QList<site::ReaderInfo> &readers);

private:
    void onSearchReply(const SearchReply &reply);
    void sendSome();
    void restartQuiet();
    void finish();

    Client *client_;
    DiscoveryOptions options_;
    QList<quint32> queue_; // destinations still to search
    int next_ = 0;
    QList<ReaderInfo> found_;
    QHash<QByteArray, int> index_; // name bytes and address -> its place in found_
    bool running_ = false;
    int failedSends_ = 0;
    QTimer sendTimer_;
    QTimer endTimer_;
    QTimer quietTimer_;
};

} // namespace site

Q_DECLARE_METATYPE(site::ReaderInfo)
