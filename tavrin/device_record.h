// tavrin's record of one reader found by search, and of one local IPv4 address
// used for the search broadcast.
#pragma once

#include "protocol/parameters.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct DeviceRecord {
    int32_t loaded = 0;               // 1 once a parameter reply has been stored for this reader
    QByteArray name;                  // name bytes up to the first NUL, at most 16
    uint32_t ip = 0;                  // host order, destination of every request to this reader
    uint32_t cmdAux = 0;              // header word of the search reply that last refreshed it
    proto::ParameterImage parameters; // block without its extended-options group
};

struct InterfaceAddress {
    QString name;
    uint32_t ip = 0;      // host order
    uint32_t netmask = 0; // host order
    int32_t interface_index = -1;
};
