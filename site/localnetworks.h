// The local IPv4 networks, read afresh at each call: every IPv4 address of the
// interfaces that are up and running, loopback left out. The Setting tab's
// search and the site discovery both broadcast on them.
#pragma once

#include <QList>
#include <QNetworkInterface>
#include <QString>

namespace site
{

struct LocalAddress {
    QString interfaceName;
    int interfaceIndex = -1; // position in the interface list it was read from
    quint32 ip = 0;          // host order
    quint32 netmask = 0;     // host order
};

// The addresses of `interfaces`, interface by interface in their order.
QList<LocalAddress> localIpv4Addresses(const QList<QNetworkInterface> &interfaces);
// The same for the interfaces the system has now.
QList<LocalAddress> localIpv4Addresses();

} // namespace site
