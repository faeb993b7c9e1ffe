// readersim: emulates network access-control readers on this host, for tests
// and for people without hardware; also a tiny client (--search, --get) and a
// card-report sender (--report). `readersim --help` tells it all.
#include "blockfile.h"
#include "commands.h"
#include "conversions.h"
#include "discovery.h"
#include "packet.h"
#include "probeclient.h"
#include "readerspec.h"
#include "reportsender.h"
#include "simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace readersim;

namespace
{

const char *DESCRIPTION = R"(Emulates network access-control readers on this host.

Each reader has a name, an IPv4 address and a 720-byte parameter block, and
answers like a reader: search (2) with its name and network group (3), get
version (0) with a 64-byte version record (1), get parameters (30) with its
whole block (31), every set command by writing that command's slice of its
block and echoing the data with the id plus one, set network (32) by taking
the network group (the reader then lives at its new address).
Requests arrive as a header datagram followed by a data datagram from the same
sender; data without a header is dropped. Replies go out in one datagram, from
the reader's own address to the request's source address and port.

Searches (port 24582) reach a reader when they are sent to its address, to the
directed broadcast address of its network (address and netmask of its block),
or to 255.255.255.255. Set network goes to port 24582, everything else to
24680; a request on the other port is logged and not answered.

All readers share one socket per port, bound to the any-address, so a reader's
address must be an address of this host (every 127.x.y.z is; others need
`ip addr add ADDRESS/PREFIX dev IFACE`). A program that holds 24582 or 24680
(tavrin, varnel) cannot run in the same network namespace.

One line is printed per datagram received (from, to, length, command name and
id, what was done). "readersim ready: ..." is printed once the sockets are
bound.

Examples:
  readersim --reader R1@127.0.0.11/8 --reader R2@127.0.0.12/8 --reader R3@127.0.0.13/8
  readersim --readers 1000 --first 127.1.0.1/8 --quiet
  readersim --reader R1@127.0.0.11/8 --block my.block --state-dir /tmp/readers
  readersim --search 127.255.255.255
  readersim --get 127.0.0.11
  readersim --report 127.0.0.1:8080 --count 10 --rate 5
  readersim --report 127.0.0.1:8080 --udp --card 00001234 --status 10)";

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

void say(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "readersim: %s\n", message.toLocal8Bit().constData());
    return 2;
}

std::optional<uint32_t> parseAddress(const QString &text)
{
    const auto ip = proto::ipv4FromText(text.toStdString());
    return ip;
}

bool parseUInt(const QString &text, qulonglong max, qulonglong &out)
{
    bool ok = false;
    out = text.toULongLong(&ok, 10);
    return ok && out <= max;
}

QString ipText(uint32_t ip)
{
    return QString::fromStdString(proto::ipv4ToText(ip));
}

// --search ADDRESS: one search to ADDRESS, every reply printed.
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

// --get ADDRESS: version and parameters of one reader.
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("readersim"));

    QCommandLineParser p;
    p.setApplicationDescription(QString::fromLatin1(DESCRIPTION));
    p.addHelpOption();
    const QCommandLineOption reader(
        QStringLiteral("reader"),
        QStringLiteral("Emulate a reader (repeatable). Default prefix /24."),
        QStringLiteral("NAME@ADDRESS[/PREFIX]"));
    const QCommandLineOption readers(
        QStringLiteral("readers"),
        QStringLiteral("Emulate N readers SIM-0001... at consecutive addresses from --first."),
        QStringLiteral("N"));
    const QCommandLineOption first(
        QStringLiteral("first"),
        QStringLiteral("First address for --readers (default 127.1.0.1/8)."),
        QStringLiteral("ADDRESS[/PREFIX]"), QStringLiteral("127.1.0.1/8"));
    const QCommandLineOption blockFile(
        QStringLiteral("block"),
        QStringLiteral("Start every reader from this 720-byte block file instead of the "
                       "factory block (its address and netmask are the reader's own)."),
        QStringLiteral("FILE"));
    const QCommandLineOption stateDir(
        QStringLiteral("state-dir"),
        QStringLiteral("Keep each reader's block in DIR/NAME.block: loaded at start when "
                       "present (whole, address included), saved after every change."),
        QStringLiteral("DIR"));
    const QCommandLineOption saveDefault(
        QStringLiteral("save-default"),
        QStringLiteral("Write the factory block of the first reader (or of 192.168.1.99/24) "
                       "to FILE and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption versionText(
        QStringLiteral("version-text"),
        QStringLiteral("Version text of the readers (default \"%1\").")
            .arg(QString::fromLatin1(proto::CLIENT_VERSION_TEXT)),
        QStringLiteral("TEXT"));
    const QCommandLineOption oldVersion(QStringLiteral("old-version"),
                                        QStringLiteral("Answer with the older version text \"%1\".")
                                            .arg(QString::fromLatin1(OLD_VERSION_TEXT)));
    const QCommandLineOption drop(QStringLiteral("drop"),
                                  QStringLiteral("Fault: act on requests but send no reply."));
    const QCommandLineOption corrupt(QStringLiteral("corrupt"),
                                     QStringLiteral("Fault: send replies with a wrong checksum."));
    const QCommandLineOption twice(QStringLiteral("twice"),
                                   QStringLiteral("Fault: send every reply twice."));
    const QCommandLineOption ackOnly(
        QStringLiteral("ack-without-applying"),
        QStringLiteral("Fault: acknowledge set commands without storing their data."));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Fault: send replies MS milliseconds late."),
                                   QStringLiteral("MS"));
    const QCommandLineOption faultOn(
        QStringLiteral("fault-on"),
        QStringLiteral("Apply the faults only to these request ids (comma-separated)."),
        QStringLiteral("IDS"));
    const QCommandLineOption faultReaders(
        QStringLiteral("fault-readers"),
        QStringLiteral("Apply the faults only to these readers (comma-separated names)."),
        QStringLiteral("NAMES"));
    const QCommandLineOption searchPort(
        QStringLiteral("search-port"),
        QStringLiteral("Port for search and set network (default 24582; 0: any free port)."),
        QStringLiteral("PORT"), QString::number(proto::SEARCH_PORT));
    const QCommandLineOption commandPort(
        QStringLiteral("command-port"),
        QStringLiteral("Port for every other request (default 24680; 0: any free port)."),
        QStringLiteral("PORT"), QString::number(proto::COMMAND_PORT));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Do not print a line per datagram."));
    const QCommandLineOption search(
        QStringLiteral("search"),
        QStringLiteral("Client: send one search to ADDRESS (a reader or a broadcast address) "
                       "and print the readers that answer, then exit."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption get(
        QStringLiteral("get"),
        QStringLiteral("Client: read version and parameters of the reader at ADDRESS, then exit."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption expect(
        QStringLiteral("expect"),
        QStringLiteral("Client: stop --search as soon as N readers answered."),
        QStringLiteral("N"));
    const QCommandLineOption wait(
        QStringLiteral("wait"),
        QStringLiteral("Client: wait up to MS milliseconds for each next reply (default 1000)."),
        QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Send card reports to a test server at HOST:PORT (TCP unless --udp)."),
        QStringLiteral("HOST:PORT"));
    const QCommandLineOption udp(QStringLiteral("udp"),
                                 QStringLiteral("Send the reports as UDP datagrams."));
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("Reports per second (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Number of reports (default 1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption card(
        QStringLiteral("card"),
        QStringLiteral("Card value of the first report; digits count up (default 12345678)."),
        QStringLiteral("VALUE"), QStringLiteral("12345678"));
    const QCommandLineOption machine(QStringLiteral("machine"),
                                     QStringLiteral("Machine value (default 1)."),
                                     QStringLiteral("VALUE"), QStringLiteral("1"));
    const QCommandLineOption sn(QStringLiteral("sn"), QStringLiteral("SN value (default SN01)."),
                                QStringLiteral("VALUE"), QStringLiteral("SN01"));
    const QCommandLineOption status(
        QStringLiteral("status"),
        QStringLiteral("Status/direction value: 1 character (failed read; 0 out, else in) or "
                       "2 characters (granted; second 0 out, else in). Default 11."),
        QStringLiteral("VALUE"), QStringLiteral("11"));
    const QCommandLineOption time(
        QStringLiteral("time"), QStringLiteral("Time value in seconds since 1970 (default: now)."),
        QStringLiteral("SECONDS"));
    p.addOptions({reader,      readers,      first,      blockFile,   stateDir, saveDefault,
                  versionText, oldVersion,   drop,       corrupt,     twice,    ackOnly, delay,
                  faultOn,     faultReaders, searchPort, commandPort, quiet,    search,
                  get,         expect,       wait,       report,      udp,      rate,
                  count,       card,         machine,    sn,          status,   time});
    p.process(app);
    if (!p.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\" (see --help)")
                        .arg(p.positionalArguments().first()));

    qulonglong ports[2];
    if (!parseUInt(p.value(searchPort), 65535, ports[0]) ||
        !parseUInt(p.value(commandPort), 65535, ports[1]))
        return fail(QStringLiteral("a port is 0 to 65535"));
    qulonglong waitMs;
    if (!parseUInt(p.value(wait), 600000, waitMs))
        return fail(QStringLiteral("--wait takes milliseconds"));

    qulonglong expectCount = 0;
    if (p.isSet(expect) && !parseUInt(p.value(expect), 1000000, expectCount))
        return fail(QStringLiteral("--expect takes a count"));

    // Client modes.
    if (p.isSet(search) || p.isSet(get)) {
        const QString target = p.value(p.isSet(search) ? search : get);
        const auto to = parseAddress(target);
        if (!to)
            return fail(QStringLiteral("\"%1\" is not an IPv4 address").arg(target));
        return p.isSet(search) ? runSearch(*to, quint16(ports[0]), int(waitMs), int(expectCount))
                               : runGet(*to, quint16(ports[1]), int(waitMs));
    }

    // Which readers.
    std::vector<ReaderSpec> specs;
    std::string error;
    for (const QString &s : p.values(reader)) {
        const auto spec = parseReaderSpec(s.toStdString(), error);
        if (!spec)
            return fail(QString::fromStdString(error));
        specs.push_back(*spec);
    }
    if (p.isSet(readers)) {
        qulonglong n;
        if (!parseUInt(p.value(readers), 99999, n))
            return fail(QStringLiteral("--readers takes a count"));
        const auto base = parseReaderSpec("x@" + p.value(first).toStdString(), error);
        if (!base)
            return fail(QString::fromStdString(error));
        int prefix = 0;
        while (prefix < 32 && (base->netmask & (0x80000000u >> prefix)))
            ++prefix;
        const auto range = readerRange(unsigned(n), base->ip, prefix, error);
        if (range.empty())
            return fail(QString::fromStdString(error));
        specs.insert(specs.end(), range.begin(), range.end());
    }

    if (p.isSet(saveDefault)) {
        const ReaderSpec s = specs.empty() ? ReaderSpec{"", 0xC0A80163u, netmaskOf(24)} : specs[0];
        if (!saveBlockFile(p.value(saveDefault).toStdString(),
                           ReaderModel::factoryBlock(s.ip, s.netmask), error))
            return fail(QString::fromStdString(error));
        say(QStringLiteral("factory block of %1 written to %2")
                .arg(ipText(s.ip), p.value(saveDefault)));
        return 0;
    }
    if (specs.empty() && !p.isSet(report))
        return fail(QStringLiteral("nothing to do: give --reader, --readers, --report, --search "
                                   "or --get (see --help)"));

    proto::ParameterBlock startBlock;
    const bool haveStartBlock = p.isSet(blockFile);
    if (haveStartBlock && !loadBlockFile(p.value(blockFile).toStdString(), startBlock, error))
        return fail(QString::fromStdString(error));

    Faults faults;
    faults.dropReplies = p.isSet(drop);
    faults.corruptChecksum = p.isSet(corrupt);
    faults.answerTwice = p.isSet(twice);
    faults.ackWithoutApplying = p.isSet(ackOnly);
    if (p.isSet(delay)) {
        qulonglong ms;
        if (!parseUInt(p.value(delay), 600000, ms))
            return fail(QStringLiteral("--delay takes milliseconds"));
        faults.delayMs = int(ms);
    }
    if (p.isSet(faultOn)) {
        for (const QString &id : p.value(faultOn).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            qulonglong v;
            if (!parseUInt(id.trimmed(), 0xFFFFFFFFull, v))
                return fail(QStringLiteral("--fault-on takes command ids such as 30,28"));
            faults.commands.insert(uint32_t(v));
        }
    }

    for (const QString &name : p.value(faultReaders).split(QLatin1Char(','), Qt::SkipEmptyParts))
        faults.readers.insert(name.toStdString());

    Simulator sim;
    sim.setFaults(faults);
    sim.setLogging(!p.isSet(quiet));
    QObject::connect(&sim, &Simulator::logLine, &sim, say);
    const QString states = p.value(stateDir);
    if (!states.isEmpty()) {
        if (!QDir().mkpath(states))
            return fail(QStringLiteral("%1: cannot create the directory").arg(states));
        sim.setStateDirectory(states);
    }
    for (const ReaderSpec &s : specs) {
        proto::ParameterBlock b = ReaderModel::factoryBlock(s.ip, s.netmask);
        if (haveStartBlock) {
            b = startBlock;
            b.setU32(proto::field::ip, s.ip);
            b.setU32(proto::field::netmask, s.netmask);
        }
        const QString saved = QDir(states).filePath(QString::fromStdString(s.name) + ".block");
        if (!states.isEmpty() && QFileInfo::exists(saved)) {
            if (!loadBlockFile(saved.toStdString(), b, error))
                return fail(QString::fromStdString(error));
            if (b.u32(proto::field::ip) != s.ip)
                say(QStringLiteral("%1: saved block puts it at %2")
                        .arg(QString::fromStdString(s.name), ipText(b.u32(proto::field::ip))));
        }
        ReaderModel model(s.name, b);
        if (p.isSet(oldVersion))
            model.setVersionText(OLD_VERSION_TEXT);
        if (p.isSet(versionText))
            model.setVersionText(p.value(versionText).toStdString());
        QString why;
        if (!sim.addReader(model, &why))
            return fail(why);
    }

    if (::pipe2(g_signalPipe, O_CLOEXEC) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        auto *n = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(n, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }

    if (!specs.empty()) {
        QString why;
        if (!sim.start(quint16(ports[0]), quint16(ports[1]), &why))
            return fail(why);
    }

    ReportSender sender;
    if (p.isSet(report)) {
        const QString target = p.value(report);
        const int colon = target.lastIndexOf(QLatin1Char(':'));
        qulonglong port = 0;
        ReportSender::Plan plan;
        if (colon <= 0 || !parseUInt(target.mid(colon + 1), 65535, port) || port == 0 ||
            plan.server.setAddress(target.left(colon)) == false)
            return fail(QStringLiteral("--report takes ADDRESS:PORT, such as 127.0.0.1:8080"));
        plan.port = quint16(port);
        plan.transport = p.isSet(udp) ? ReportSender::Transport::Udp : ReportSender::Transport::Tcp;
        bool ok = false;
        plan.perSecond = p.value(rate).toDouble(&ok);
        if (!ok || plan.perSecond <= 0 || plan.perSecond > 100000)
            return fail(QStringLiteral("--rate takes a number of reports per second"));
        qulonglong n;
        if (!parseUInt(p.value(count), 10000000, n) || n == 0)
            return fail(QStringLiteral("--count takes a positive number"));
        plan.count = int(n);
        plan.values.card = p.value(card).toStdString();
        plan.values.machine = p.value(machine).toStdString();
        plan.values.sn = p.value(sn).toStdString();
        plan.values.status = p.value(status).toStdString();
        if (p.isSet(time)) {
            qulonglong t;
            if (!parseUInt(p.value(time), ~0ull, t))
                return fail(QStringLiteral("--time takes seconds since 1970"));
            plan.values.time = t;
        }
        const bool log = !p.isSet(quiet);
        QObject::connect(&sender, &ReportSender::reportSent, &app,
                         [log](int i, const QByteArray &req) {
                             if (log)
                                 say(QStringLiteral("report %1 sent: %2")
                                         .arg(i + 1)
                                         .arg(QString::fromLatin1(req.left(req.indexOf('\r')))));
                         });
        QObject::connect(
            &sender, &ReportSender::replyReceived, &app, [log](int i, const QByteArray &reply) {
                if (log)
                    say(QStringLiteral("reply to report %1: %2")
                            .arg(i + 1)
                            .arg(QString::fromLatin1(reply.left(reply.indexOf('\r')))));
            });
        QObject::connect(&sender, &ReportSender::failed, &app, [](int i, const QString &e) {
            say(QStringLiteral("report %1: %2").arg(i + 1).arg(e));
        });
        const bool alsoReaders = !specs.empty();
        QObject::connect(
            &sender, &ReportSender::finished, &app, [alsoReaders](int sent, int replies) {
                say(QStringLiteral("reports sent %1, replies %2").arg(sent).arg(replies));
                if (!alsoReaders)
                    QCoreApplication::exit(replies == sent ? 0 : 1);
            });
        sender.start(plan);
    }

    if (!specs.empty())
        say(QStringLiteral("readersim ready: %1 reader(s), search port %2, command port %3")
                .arg(sim.readerCount())
                .arg(sim.searchPort())
                .arg(sim.commandPort()));
    return app.exec();
}
