/*
 * Builds packets as bytes: a 17-byte header, then the data. A reply is one datagram, while a
 * request sends its data in a second one.
 */
#include "packets.h"

quint8 dataChecksum(const QByteArray &data)
{
    // The sum wraps at 256: bytes 01 02 give 252, and no data gives 255.
    quint8 sum = 0;
    for (char c : data)
        sum = quint8(sum + quint8(c));
    return quint8(255 - sum);
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

QByteArray packetHeader(quint32 cmdId, quint32 dataLen, quint8 checksum, quint32 cmdAux)
{
    // cmdAux is the last parameter but goes before cmdId.
    return QByteArray("XXXX") + le32(cmdAux) + le32(cmdId) + le32(dataLen) + char(checksum);
}

QByteArray packetHeader(quint32 cmdId, const QByteArray &data, quint32 cmdAux)
{
    return packetHeader(cmdId, quint32(data.size()), dataChecksum(data), cmdAux);
}

QByteArray replyDatagram(quint32 cmdId, const QByteArray &data, quint32 cmdAux)
{
    return packetHeader(cmdId, data, cmdAux) + data;
}

QList<QByteArray> requestDatagrams(quint32 cmdId, const QByteArray &data)
{
    QList<QByteArray> r{packetHeader(cmdId, data)};
    if (!data.isEmpty())
        r << data;
    return r;
}
