// The kernel's figures for the UDP socket bound to a port in this network
// namespace (/proc/net/udp): the bytes waiting in its receive queue and the
// datagrams it dropped because the queue was full.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

namespace udp_socket_stats
{

struct Stats {
    long queuedBytes = -1; // -1: no socket on that port
    long drops = -1;
};

inline Stats forPort(int port)
{
    Stats s;
    QFile f("/proc/net/udp");
    if (!f.open(QIODevice::ReadOnly))
        return s;
    // Columns: sl local_address rem_address st tx_queue:rx_queue tr:tm->when
    // retrnsmt uid timeout inode ref pointer drops
    const QByteArray local = ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> cols = line.simplified().split(' ');
        if (cols.size() > 12 && cols[1].endsWith(local)) {
            const QList<QByteArray> queues = cols[4].split(':');
            s.queuedBytes = queues.size() == 2 ? queues[1].toLong(nullptr, 16) : -1;
            s.drops = cols.last().toLong();
            return s;
        }
    }
    return s;
}

} // namespace udp_socket_stats
