/*
 * Flattens an interface list into one entry per usable IPv4 address, so that an interface holding
 * two addresses gives two entries with the same name and index.
 */
#include "site/localnetworks.h"

namespace site
{

QList<LocalAddress> localIpv4Addresses(const QList<QNetworkInterface> &interfaces)
{
    QList<LocalAddress> out;
    for (int i = 0; i < interfaces.size(); ++i) {
        const QNetworkInterface &nif = interfaces.at(i);
        const auto flags = nif.flags();
        if (!nif.isValid() || flags.testFlag(QNetworkInterface::IsLoopBack) ||
            !flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry &entry : nif.addressEntries()) {
            bool v4 = false;
            const quint32 ip = entry.ip().toIPv4Address(&v4);
            if (!v4 || ip == 0)
                continue;
            out.append({nif.name(), i, ip, entry.netmask().toIPv4Address()});
        }
    }
    return out;
}

QList<LocalAddress> localIpv4Addresses()
{
    return localIpv4Addresses(QNetworkInterface::allInterfaces());
}

} // namespace site
