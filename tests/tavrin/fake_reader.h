// A reader stand-in on a loopback address for the window tests: it records
// every datagram the window sends to its command port, answers a parameter
// read with its block when asked to, and sends search replies to the window.
#pragma once

#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/packet.h"
#include "protocol/parameters.h"
#include "tests/support/packets.h"

#include <QHostAddress>
#include <QUdpSocket>

class FakeReader
{
public:
    explicit FakeReader(const QString &address) : address_(address)
    {
        socket_.bind(address_, proto::COMMAND_PORT);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] { read(); });
    }

    bool bound() const { return socket_.state() == QAbstractSocket::BoundState; }
    QHostAddress address() const { return address_; }

    // Sends a search reply with `name` (written without NUL when 16 bytes long)
    // and this reader's address, to the window's port on loopback.
    void announce(const QByteArray &name, uint32_t cmdAux = 0)
    {
        proto::DISCOVER_DEV_T d;
        d.setName(name.toStdString());
        d.setIp(address_.toIPv4Address());
        sendReply(proto::CMD_SEARCH_REPLY,
                  QByteArray(reinterpret_cast<const char *>(d.bytes.data()), int(d.bytes.size())),
                  cmdAux);
    }

    void sendReply(uint32_t cmdId, const QByteArray &data, uint32_t cmdAux = 0)
    {
        sendRaw(replyDatagram(cmdId, data, cmdAux));
    }

    void sendRaw(const QByteArray &datagram)
    {
        socket_.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), proto::SEARCH_PORT);
    }

    proto::ParameterBlock block;
    bool answerParameterRead = true;
    QList<QByteArray> received;       // every datagram from a tool's port, in arrival order
    QList<QByteArray> fromOtherPorts; // the others

private:
    void read()
    {
        while (socket_.hasPendingDatagrams()) {
            QByteArray d(int(socket_.pendingDatagramSize()), Qt::Uninitialized);
            QHostAddress from;
            quint16 port = 0;
            socket_.readDatagram(d.data(), d.size(), &from, &port);
            // The tools send from their own ports; a socket of another port
            // (the checks a Set makes first) is kept apart.
            if (port == proto::SEARCH_PORT || port == proto::COMMAND_PORT)
                received << d;
            else
                fromOtherPorts << d;
            if (answerParameterRead && d.size() == 17 &&
                proto::decodeHeader(reinterpret_cast<const uint8_t *>(d.constData())).cmdId ==
                    proto::CMD_GET_PARAMETERS) {
                const QByteArray b(reinterpret_cast<const char *>(block.data()), int(block.size()));
                socket_.writeDatagram(replyDatagram(proto::CMD_PARAMETERS_REPLY, b), from, port);
            }
        }
    }

    QHostAddress address_;
    QUdpSocket socket_;
};
