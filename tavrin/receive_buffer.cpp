#include "tavrin/receive_buffer.h"

#include <QAbstractSocket>

#include <sys/socket.h>

int grow_receive_buffer(QAbstractSocket *socket, int bytes)
{
    if (socket->socketDescriptor() < 0)
        return 0;
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, bytes);
    int granted = socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    // Linux reports twice the size asked for (the doubled value includes its
    // bookkeeping); anything less than the request means it was capped.
    if (granted < bytes) {
        const int fd = int(socket->socketDescriptor());
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) == 0)
            granted = socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    }
    return granted;
}
