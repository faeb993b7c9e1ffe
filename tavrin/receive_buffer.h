// Sizing a UDP socket's kernel receive buffer so that a burst of replies (every
// reader of a network answering one search at once) is not dropped.
#pragma once

#include "commands.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAbstractSocket;
QT_END_NAMESPACE

// Receive buffer asked for the configuration socket.
constexpr int SETTING_RECEIVE_BUFFER = proto::RECEIVE_BUFFER_BYTES;

// Asks for `bytes` of receive buffer on a bound socket. When the kernel caps
// the plain request (net.core.rmem_max), a privileged process forces it.
// Returns the size the kernel reports afterwards (0 when the socket has none).
int grow_receive_buffer(QAbstractSocket *socket, int bytes);
