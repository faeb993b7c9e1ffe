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

    // Waits (at most 5 s) until the kernel reports the pair running, which it
    // does a little after it is set up (later still on a busy machine): a
    // search leaves out a network that is not running yet. Also for a pair
    // set up by a script (tests/fuzz/in_namespace).
    static bool running()
    {
        QElapsedTimer waited;
        waited.start();
        do {
            const QNetworkInterface nif = QNetworkInterface::interfaceFromName("rdsearch0");
            if (nif.flags().testFlag(QNetworkInterface::IsRunning))
                return true;
            QThread::msleep(10);
        } while (waited.elapsed() < 5000);
        return false;
    }

private:
    static bool ip(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("ip"), arguments) == 0;
    }
    bool up_ = false;
};
