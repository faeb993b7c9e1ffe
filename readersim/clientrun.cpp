#include "clientrun.h"

#include "commands.h"
#include "console.h"
#include "discovery.h"
#include "packet.h"
#include "probeclient.h"

namespace readersim
{

int runSearch(uint32_t to, quint16 port, int waitMs, int expect)
{
    ProbeClient client;
    std::string error;
    if (!client.open(0, error) ||
        !client.sendRequest(to, port, proto::CMD_SEARCH, nullptr, 0, error))
        return fail(QString::fromStdString(error));
    int found = 0;
    UdpEndpoint::Datagram d;
    while ((expect <= 0 || found < expect) && client.receive(d, waitMs)) {
        const proto::Received r = proto::validateTavrin(d.bytes.data(), d.bytes.size());
        if (r.status != proto::RecvStatus::Ok || r.header.cmdId != proto::CMD_SEARCH_REPLY ||
            r.dataLen != proto::DISCOVER_DEV_LEN) {
            say(QStringLiteral("from %1: not a search reply (%2)")
                    .arg(ipText(d.from), QString::fromLatin1(proto::toString(r.status))));
            continue;
        }
        const auto rec = proto::DISCOVER_DEV_T::fromBytes(r.data);
        say(QStringLiteral("%1 %2 (reply from %3:%4)")
                .arg(QString::fromStdString(rec.name()), ipText(rec.ip()), ipText(d.from))
                .arg(d.fromPort));
        ++found;
    }
    say(QStringLiteral("%1 reader(s) answered").arg(found));
    return found > 0 ? 0 : 1;
}

int runGet(uint32_t to, quint16 port, int waitMs)
{
    ProbeClient client;
    std::string error;
    if (!client.open(0, error))
        return fail(QString::fromStdString(error));
    bool version = false, block = false;
    for (uint32_t cmd : {proto::CMD_GET_VERSION, proto::CMD_GET_PARAMETERS})
        if (!client.sendRequest(to, port, cmd, nullptr, 0, error))
            return fail(QString::fromStdString(error));
    UdpEndpoint::Datagram d;
    while (!(version && block) && client.receive(d, waitMs)) {
        const proto::Received r = proto::validateTavrin(d.bytes.data(), d.bytes.size());
        if (r.status != proto::RecvStatus::Ok)
            continue;
        if (r.header.cmdId == proto::CMD_VERSION_REPLY && r.dataLen == proto::VERSION_REPLY_LEN) {
            std::string text(reinterpret_cast<const char *>(r.data) + proto::VERSION_TEXT_OFFSET,
                             proto::VERSION_REPLY_LEN - proto::VERSION_TEXT_OFFSET);
            text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
            say(QStringLiteral("version: %1").arg(QString::fromStdString(text)));
            version = true;
        } else if (r.header.cmdId == proto::CMD_PARAMETERS_REPLY &&
                   r.dataLen >= proto::PARAMETER_BLOCK_LEN) {
            using namespace proto;
            const ParameterBlock b = ParameterBlock::fromBytes(r.data, r.dataLen);
            say(QStringLiteral("address %1 netmask %2 gateway %3 dhcp %4")
                    .arg(ipText(b.u32(field::ip)), ipText(b.u32(field::netmask)),
                         ipText(b.u32(field::gateway)))
                    .arg(b.u32(field::dhcp)));
            say(QStringLiteral("server %1 port %2, output type %3, card input format %4, "
                               "buzzer %5, baud rate %6")
                    .arg(QString::fromStdString(b.text(field::server_addr)))
                    .arg(b.u32(field::server_port))
                    .arg(b.slot(field::output_type))
                    .arg(b.slot(field::card_input_format))
                    .arg(b.slot(field::buzzer))
                    .arg(b.u32(field::uart_baudrate)));
            block = true;
        }
    }
    if (!(version && block))
        return fail(QStringLiteral("no complete answer from %1").arg(ipText(to)));
    return 0;
}

} // namespace readersim
