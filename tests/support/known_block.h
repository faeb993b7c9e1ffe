// A reader's 720-byte parameter block with a distinct value in every field the
// tools show, each of which reads back and writes back unchanged: a tool that
// shows this block and sends a group again sends exactly the block's bytes.
#pragma once

#include <QByteArray>

QByteArray knownBlock();
