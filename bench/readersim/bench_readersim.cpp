// How fast the simulator answers a search from a thousand emulated readers on
// loopback, and how many replies a client loses with a large and with a
// default-sized receive buffer; plus the rate of unicast get-parameters round
// trips. Starts `readersim` on free ports and talks to it with the probe client.
//
//   bench_readersim [READERS] [ROUNDS]      (defaults 1000 and 20)
//   bench/readersim/namespace.sh BUILD_DIR  (the same through veth and a bridge)
#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/packet.h"
#include "readersim/probeclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace readersim;

namespace
{

struct Round {
    int replies = 0;
    double ms = 0; // from sending the search to the last reply
};

Round searchRound(ProbeClient &client, uint32_t broadcast, uint16_t port, int expected)
{
    std::string error;
    QElapsedTimer t;
    t.start();
    client.sendRequest(broadcast, port, proto::CMD_SEARCH, nullptr, 0, error);
    Round r;
    UdpEndpoint::Datagram d;
    // A reply is counted once it validates; the round ends when all came or
    // nothing more arrived for 300 ms.
    while (r.replies < expected && client.receive(d, 300)) {
        const auto v = proto::validateTavrin(d.bytes.data(), d.bytes.size());
        if (v.status == proto::RecvStatus::Ok && v.header.cmdId == proto::CMD_SEARCH_REPLY) {
            ++r.replies;
            r.ms = t.nsecsElapsed() / 1e6;
        }
    }
    return r;
}

void report(const char *what, const std::vector<Round> &rounds, int expected)
{
    long got = 0;
    double totalMs = 0;
    std::vector<double> times;
    for (const Round &r : rounds) {
        got += r.replies;
        totalMs += r.ms;
        times.push_back(r.ms);
    }
    std::sort(times.begin(), times.end());
    const long want = long(expected) * long(rounds.size());
    std::printf("%-34s rounds %zu  replies %ld/%ld  lost %ld (%.2f%%)  %.0f replies/s  "
                "median round %.2f ms\n",
                what, rounds.size(), got, want, want - got, 100.0 * (want - got) / want,
                totalMs > 0 ? got / (totalMs / 1000.0) : 0.0, times[times.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int readers = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;

    // With BROADCAST and FIRST, readers already run elsewhere (namespace.sh
    // starts them behind a bridge) on the usual ports. Otherwise a simulator is
    // started here with readers at 127.1.0.1 ... on 127.1.0.0/16, whose search
    // broadcast is 127.1.255.255, on free ports.
    const bool external = argc > 4;
    uint32_t broadcast = 0x7F01FFFFu;
    uint32_t firstReader = 0x7F010001u;
    uint32_t clientAddress = 0x7F000001u;
    uint16_t searchPort = proto::SEARCH_PORT;
    uint16_t commandPort = proto::COMMAND_PORT;
    QProcess sim;
    if (external) {
        const auto b = proto::ipv4FromText(argv[3]);
        const auto f = proto::ipv4FromText(argv[4]);
        if (!b || !f) {
            std::fprintf(stderr, "usage: %s [READERS] [ROUNDS] [BROADCAST FIRST]\n", argv[0]);
            return 2;
        }
        broadcast = *b;
        firstReader = *f;
        clientAddress = 0;
    } else {
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(QStringLiteral(READERSIM_BIN),
                  {"--readers", QString::number(readers), "--first", "127.1.0.1/16", "--quiet",
                   "--search-port", "0", "--command-port", "0"});
        QByteArray ready;
        while (!ready.contains('\n') && sim.waitForReadyRead(10000))
            ready += sim.readLine();
        if (!ready.startsWith("readersim ready")) {
            std::fprintf(stderr, "readersim did not start: %s\n", ready.constData());
            return 1;
        }
        const QList<QByteArray> w = ready.trimmed().split(' ');
        searchPort = uint16_t(w.at(w.indexOf("search") + 2).chopped(1).toUInt());
        commandPort = uint16_t(w.last().toUInt());
    }

    std::printf("readersim: %d readers %s; command: %s\n", readers,
                external ? "behind a bridge" : "on loopback",
                QCoreApplication::arguments().join(' ').toLocal8Bit().constData());

    for (int pass = 0; pass < 2; ++pass) {
        ProbeClient client;
        std::string error;
        if (!client.open(clientAddress, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (pass == 1)
            client.endpoint().setReceiveBuffer(212992); // Linux's usual default
        std::vector<Round> rs;
        searchRound(client, broadcast, searchPort, readers); // warm-up
        for (int i = 0; i < rounds; ++i)
            rs.push_back(searchRound(client, broadcast, searchPort, readers));
        report(pass == 0 ? "search, client buffer 8 MiB:" : "search, client buffer default:", rs,
               readers);
    }

    // Unicast get parameters, one at a time, each to the next reader.
    {
        ProbeClient client;
        std::string error;
        client.open(clientAddress, error);
        const int n = 5000;
        int got = 0;
        QElapsedTimer t;
        t.start();
        UdpEndpoint::Datagram d;
        for (int i = 0; i < n; ++i) {
            client.sendRequest(firstReader + uint32_t(i % readers), commandPort,
                               proto::CMD_GET_PARAMETERS, nullptr, 0, error);
            if (client.receive(d, 1000) && d.bytes.size() == 17 + 720)
                ++got;
        }
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("%-34s %d/%d replies  %.0f round trips/s\n",
                    "get parameters, one at a time:", got, n, got / s);
    }

    if (!external) {
        sim.terminate();
        sim.waitForFinished(5000);
    }
    return 0;
}
