// Packets as a reader or a tool puts them on the wire, written field by field
// here so that a test does not take its expected bytes from the code under
// test: the 17-byte header (sync word "XXXX", auxiliary word, command id, data
// length, data checksum; little-endian) and the datagrams around it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// 255 minus the 8-bit sum of the data bytes.
quint8 dataChecksum(const QByteArray &data);

// A header with every field given, right or wrong.
QByteArray packetHeader(quint32 cmdId, quint32 dataLen, quint8 checksum, quint32 cmdAux = 0);
// The header that goes with `data`.
QByteArray packetHeader(quint32 cmdId, const QByteArray &data, quint32 cmdAux = 0);

// A reply as readers send it: header and data in one datagram.
QByteArray replyDatagram(quint32 cmdId, const QByteArray &data, quint32 cmdAux = 0);

// A request as the tools send it: the header, then the data when there is any.
QList<QByteArray> requestDatagrams(quint32 cmdId, const QByteArray &data = QByteArray());

// A 32-bit value, little-endian.
QByteArray le32(quint32 v);
