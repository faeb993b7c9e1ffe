// Emulates any number of readers in one process. One socket per reader port is
// bound to the any-address; a request is handed to the reader whose address it
// was sent to (a search to every reader it reaches), and each reply leaves from
// that reader's own address to the request's source address and port. The
// readers' addresses must be local addresses of the host or namespace (any
// 127.x.y.z is; others need `ip addr add`).
#pragma once

#include "readersim/faults.h"
#include "readersim/readermodel.h"
#include "readersim/requestassembler.h"
#include "readersim/udpendpoint.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QSocketNotifier;

namespace readersim
{

class Simulator : public QObject
{
    Q_OBJECT
public:
    struct Counters {
        quint64 datagrams = 0;
        quint64 requests = 0; // whole requests that passed pairing and checks
        quint64 replies = 0;  // reply datagrams sent
        quint64 sendErrors = 0;
    };

    explicit Simulator(QObject *parent = nullptr);
    ~Simulator() override;

    // False with a message when the name is taken already. Several readers may
    // hold one address, as on a real segment: a broadcast reaches them all, a
    // unicast only the one that took the address last.
    bool addReader(const ReaderModel &reader, QString *error = nullptr);
    int readerCount() const { return int(readers_.size()); }
    ReaderModel &reader(int i) { return readers_[size_t(i)]; }
    const ReaderModel &reader(int i) const { return readers_[size_t(i)]; }
    // Index of the reader that unicasts to `ip` (host order) reach, or -1.
    int readerAt(uint32_t ip) const { return byIp_.value(ip, -1); }

    void setFaults(const Faults &f) { faults_ = f; }
    const Faults &faults() const { return faults_; }
    // One log line per datagram through logLine(); off for benchmarks.
    void setLogging(bool on) { logging_ = on; }
    // When set, each reader's block is saved there as NAME.block after every change.
    void setStateDirectory(const QString &dir) { stateDir_ = dir; }

    // Binds both ports (0 picks a free one). False with the socket's error text.
    bool start(quint16 searchPort, quint16 commandPort, QString *error = nullptr);
    void stop();
    quint16 searchPort() const { return endpoints_[SEARCH].port(); }
    quint16 commandPort() const { return endpoints_[COMMAND].port(); }

    const Counters &counters() const { return counters_; }

signals:
    void logLine(const QString &line);
    void blockChanged(int reader);

private:
    enum Role { SEARCH = 0, COMMAND = 1 };

    void readPending(Role role);
    void handleDatagram(Role role, const UdpEndpoint::Datagram &d);
    QString dispatch(Role role, const UdpEndpoint::Datagram &d, const Request &request);
    void answer(Role role, int reader, const UdpEndpoint::Datagram &d, const Request &request,
                QStringList &notes);
    void send(Role role, uint32_t source, uint32_t to, quint16 toPort,
              const std::vector<uint8_t> &bytes);
    void saveState(int reader);
    void reindex(int moved, uint32_t from);
    void log(const QString &line);

    std::deque<ReaderModel> readers_;
    QHash<uint32_t, int> byIp_;
    Faults faults_;
    bool logging_ = true;
    QString stateDir_;
    RequestAssembler assembler_;
    UdpEndpoint endpoints_[2];
    QSocketNotifier *notifiers_[2] = {nullptr, nullptr};
    QElapsedTimer clock_;
    Counters counters_;
};

} // namespace readersim
