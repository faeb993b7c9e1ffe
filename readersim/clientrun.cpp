/*
 * Runs one client exchange on a local event loop and turns the outcome into an exit status. Both
 * modes open a client with no retries, send, then block in the loop while callbacks print the
 * answers and update local counters. A search ends by silence or by count, a parameter read when
 * both of its answers are settled. The callbacks refer to locals of the running function, so they
 * depend on the loop finishing before it returns.
 */
#include "readersim/clientrun.h"

#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/parameters.h"
#include "readersim/console.h"
#include "site/client.h"

#include <QEventLoop>
#include <QTimer>

namespace readersim
{

namespace
{

// One attempt per request, waiting `waitMs` for its answer: a reader that does
// not answer is reported, not asked again.
site::ClientOptions probeOptions(int waitMs)
{
    site::ClientOptions o;
    o.timeoutMs = waitMs;
    o.retries = 0;
    return o;
}

// Prints the version text; false on any other length than the fixed one, which runGet counts as an
// incomplete answer.
bool sayVersion(const QByteArray &data)
{
    if (data.size() != int(proto::VERSION_REPLY_LEN))
        return false;
    std::string text(data.constData() + proto::VERSION_TEXT_OFFSET,
                     proto::VERSION_REPLY_LEN - proto::VERSION_TEXT_OFFSET);
    // The text ends at its first NUL; without one the whole field is kept.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    say(QStringLiteral("version: %1").arg(QString::fromStdString(text)));
    return true;
}

// Data longer than a block is accepted, shorter data is refused before any field is read.
bool sayParameters(const QByteArray &data)
{
    using namespace proto;
    if (size_t(data.size()) < PARAMETER_BLOCK_LEN)
        return false;
    const ParameterBlock b = ParameterBlock::fromBytes(
        reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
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
    return true;
}

} // namespace

// Returns 0 when at least one reply came, 1 when none did, and 2 through fail when opening or
// sending failed.
int runSearch(uint32_t to, quint16 port, int waitMs, int expect)
{
    site::ClientOptions options = probeOptions(waitMs);
    options.searchPort = port;
    site::Client client;
    QString error;
    if (!client.open(options, &error) || !client.sendSearch(to, &error))
        return fail(error);
    int found = 0;
    QEventLoop loop;
    // The search ends when no reply came for `waitMs`, or with the one expected last.
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(waitMs);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&client, &site::Client::searchReply, &loop, [&](const site::SearchReply &r) {
        const auto rec = proto::DISCOVER_DEV_T::fromBytes(
            reinterpret_cast<const uint8_t *>(r.record.constData()));
        say(QStringLiteral("%1 %2 (reply from %3:%4)")
                .arg(QString::fromStdString(rec.name()), ipText(rec.ip()), ipText(r.from))
                .arg(r.fromPort));
        // The count goes up first, so it also grows when `expect` is 0 and only silence ends the
        // search. With `expect` 2, the first reply restarts the timer and the second quits.
        if (++found >= expect && expect > 0)
            loop.quit();
        else
            quiet.start();
    });
    // Covers the wait for the first reply; without it a search nobody answers would never end.
    quiet.start();
    loop.exec();
    const quint64 dropped = client.stats().dropped;
    if (dropped > 0)
        say(QStringLiteral("%1 datagram(s) were no valid reply").arg(dropped));
    say(QStringLiteral("%1 reader(s) answered").arg(found));
    return found > 0 ? 0 : 1;
}

int runGet(uint32_t to, quint16 port, int waitMs)
{
    site::ClientOptions options = probeOptions(waitMs);
    options.commandPort = port;
    site::Client client;
    QString error;
    if (!client.open(options, &error))
        return fail(error);
    QEventLoop loop;
    // Must equal the number of ask calls below: a higher value would leave the loop running, a
    // lower one would end it early.
    int pending = 2;
    bool complete = true;
    const auto ask = [&](uint32_t cmdId, bool (*show)(const QByteArray &)) {
        // `show` is copied because it is a parameter of `ask`, gone once that returns; the other
        // captures live in runGet.
        client.request(to, 0, cmdId, {}, [&, show](const site::Reply &r) {
            if (!r.ok() || !show(r.data))
                complete = false;
            if (!r.error.isEmpty())
                error = r.error;
            if (--pending == 0)
                loop.quit();
        });
    };
    ask(proto::CMD_GET_VERSION, sayVersion);
    ask(proto::CMD_GET_PARAMETERS, sayParameters);
    loop.exec();
    // A reported error goes first; a reply that came but was too short leaves `error` empty and
    // gets the general message below.
    if (!error.isEmpty())
        return fail(error);
    if (!complete)
        return fail(QStringLiteral("no complete answer from %1").arg(ipText(to)));
    return 0;
}

} // namespace readersim
