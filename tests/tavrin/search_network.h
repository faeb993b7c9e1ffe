// A network for the window to search in a test's own namespace: a veth pair
// whose first end holds 127.0.0.254/8, so that fake readers on loopback
// addresses answer from inside a network the window searched. The test's
// namespace (tests/isolate) otherwise has loopback only, which is never searched.
// A second address on loopback stands for a sender outside the searched network.
#pragma once

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QStringList>
#include <QThread>

class SearchNetwork
{
public:
    SearchNetwork()
    {
        up_ = ip({"link", "add", "rdsearch0", "type", "veth", "peer", "name", "rdsearch1"}) &&
              ip({"addr", "add", "127.0.0.254/8", "dev", "rdsearch0"}) &&
              ip({"link", "set", "rdsearch0", "up"}) && ip({"link", "set", "rdsearch1", "up"}) &&
              ip({"addr", "add", QString(outsideAddress) + "/32", "dev", "lo"}) && running();
    }
    ~SearchNetwork()
    {
        ip({"link", "del", "rdsearch0"});
        ip({"addr", "del", QString(outsideAddress) + "/32", "dev", "lo"});
    }
    SearchNetwork(const SearchNetwork &) = delete;
    SearchNetwork &operator=(const SearchNetwork &) = delete;

    bool up() const { return up_; }
    // A local address outside every searched network (it lies on loopback).
    static constexpr const char *outsideAddress = "198.51.100.9";

private:
    // The kernel reports a new link as running (carrier on) with a delay of
    // up to a second after links changed; the window searches only running
    // networks, so a search made before then reaches no reader.
    static bool running()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            const auto flags = QNetworkInterface::interfaceFromName("rdsearch0").flags();
            if (flags.testFlag(QNetworkInterface::IsUp) &&
                flags.testFlag(QNetworkInterface::IsRunning))
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    static bool ip(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("ip"), arguments) == 0;
    }
    bool up_ = false;
};
