/*
 * Turns the command line into a checked Options value. OPTION_ROWS feeds both the help text and
 * the parser; parseOptions registers the rows, lets Qt parse the arguments, then runs one helper
 * per group of options. Each helper returns nullopt when its values hold, or the message of the
 * first one that does not, and parseOptions hands that message straight up, so `out` can be partly
 * filled when an error comes back. The order matters: the numbers serve several modes, and
 * parseRun looks at the reader specs that parseReaders has collected.
 */
#include "readersim/options.h"

#include "protocol/blockfile.h"
#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "readersim/readermodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

namespace readersim
{

namespace
{

// parseOptions puts the search port in for %1 and the command port for %2 in a single arg call. A
// percent sign followed by a digit in added text would count as a placeholder too.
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

Searches (port %1) reach a reader when they are sent to its address, to the
directed broadcast address of its network (address and netmask of its block),
or to 255.255.255.255. Set network goes to port %1, everything else to
%2; a request on the other port is logged and not answered.

All readers share one socket per port, bound to the any-address, so a reader's
address must be an address of this host (every 127.x.y.z is; others need
`ip addr add ADDRESS/PREFIX dev IFACE`). A program that holds %1 or %2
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
  readersim --report 127.0.0.1:8080 --udp --card 00001234 --status 10
  readersim --report 127.0.0.1:8080 --from 127.0.1.1 --senders 200 --count 10 --rate 50)";

// The port and version texts are functions so that the constant table below can hold pointers to
// them; optionOf calls them when it builds the option.
QString searchPortText()
{
    return QString::number(proto::SEARCH_PORT);
}
QString commandPortText()
{
    return QString::number(proto::COMMAND_PORT);
}
QString clientVersionText()
{
    return QString::fromLatin1(proto::CLIENT_VERSION_TEXT);
}
QString oldVersionText()
{
    return QString::fromLatin1(OLD_VERSION_TEXT);
}

// One option as --help shows it. `arg` fills the %1 of the description and
// of the default value.
struct OptionRow {
    const char *name;
    const char *description;
    const char *valueName = nullptr; // none: the option takes no value
    // With none, value() gives an empty string for an option that is absent.
    const char *defaultValue = nullptr;
    // Called once per row; null leaves both texts exactly as written.
    QString (*arg)() = nullptr;
};

// The names must match the strings passed to Args, because Qt knows no other link between a row
// and the code that reads it: asking for an unregistered name gives only a warning and an empty
// value. A default here is text that goes through the same checks as a typed value.
const OptionRow OPTION_ROWS[] = {
    {"reader", "Emulate a reader (repeatable). Default prefix /24.", "NAME@ADDRESS[/PREFIX]"},
    {"readers", "Emulate N readers SIM-0001... at consecutive addresses from --first.", "N"},
    {"first", "First address for --readers (default 127.1.0.1/8).", "ADDRESS[/PREFIX]",
     "127.1.0.1/8"},
    {"block",
     "Start every reader from this 720-byte block file instead of the factory block (its "
     "address and netmask are the reader's own).",
     "FILE"},
    {"state-dir",
     "Keep each reader's block in DIR/NAME.block: loaded at start when present (whole, "
     "address included), saved after every change.",
     "DIR"},
    {"save-default",
     "Write the factory block of the first reader (or of 192.168.1.99/24) to FILE and exit; an "
     "existing FILE is not replaced.",
     "FILE"},
    {"version-text", "Version text of the readers (default \"%1\").", "TEXT", nullptr,
     clientVersionText},
    {"old-version", "Answer with the older version text \"%1\".", nullptr, nullptr, oldVersionText},
    {"drop", "Fault: act on requests but send no reply."},
    {"corrupt", "Fault: send replies with a wrong checksum."},
    {"twice", "Fault: send every reply twice."},
    {"ack-without-applying", "Fault: acknowledge set commands without storing their data."},
    {"also-write",
     "Fault: a set command that is stored also changes these block bytes (decimal offset=hex byte, "
     "comma-separated, for example 12=0a,16=08).",
     "BYTES"},
    {"delay", "Fault: send replies MS milliseconds late.", "MS"},
    {"fault-on", "Apply the faults only to these request ids (comma-separated).", "IDS"},
    {"fault-readers", "Apply the faults only to these readers (comma-separated names).", "NAMES"},
    {"search-port", "Port for search and set network (default %1; 0: any free port).", "PORT", "%1",
     searchPortText},
    {"command-port", "Port for every other request (default %1; 0: any free port).", "PORT", "%1",
     commandPortText},
    {"quiet", "Do not print a line per datagram."},
    {"search",
     "Client: send one search to ADDRESS (a reader or a broadcast address) and print the "
     "readers that answer, then exit.",
     "ADDRESS"},
    {"get", "Client: read version and parameters of the reader at ADDRESS, then exit.", "ADDRESS"},
    {"expect", "Client: stop --search as soon as N readers answered.", "N"},
    {"wait", "Client: wait up to MS milliseconds for each next reply (default 1000).", "MS",
     "1000"},
    {"report", "Send card reports to a test server at HOST:PORT (TCP unless --udp).", "HOST:PORT"},
    {"udp", "Send the reports as UDP datagrams."},
    {"from", "Send the reports from this local address (one of this machine's).", "ADDRESS"},
    {"senders",
     "Act as N readers at consecutive addresses from --from, reporting at once; each sends its "
     "--count reports one after the other, the next once the last is answered, at most --rate a "
     "second.",
     "N", "1"},
    {"rate", "Reports per second (default 1).", "N", "1"},
    {"reply-timeout",
     "Count a report lost when its reply takes longer than MS milliseconds "
     "(default 2000).",
     "MS", "2000"},
    {"count", "Number of reports (default 1).", "N", "1"},
    {"card", "Card value of the first report; digits count up (default 12345678).", "VALUE",
     "12345678"},
    {"machine", "Machine value (default 1).", "VALUE", "1"},
    {"sn", "SN value (default SN01).", "VALUE", "SN01"},
    {"status",
     "Status/direction value: 1 character (failed read; 0 out, else in) or 2 characters "
     "(granted; second 0 out, else in). Default 11.",
     "VALUE", "11"},
    {"time", "Time value in seconds since 1970 (default: now).", "SECONDS"},
};

// Builds Qt's option from a row. The same fill text goes into description and default, so the port
// shown by --help and the port used cannot differ.
QCommandLineOption optionOf(const OptionRow &row)
{
    const QString arg = row.arg ? row.arg() : QString();
    // A null `arg` means the row has no fill text, and calling QString::arg on a text without a
    // placeholder would print a warning.
    auto filled = [&arg](const char *text) {
        const QString s = QString::fromLatin1(text ? text : "");
        return arg.isNull() ? s : s.arg(arg);
    };
    QCommandLineOption o(QString::fromLatin1(row.name), filled(row.description));
    // The value name is what makes Qt expect a value; without one the option is a plain flag.
    if (row.valueName)
        o.setValueName(QString::fromLatin1(row.valueName));
    // A default changes what value() returns but not isSet(), so code that must know whether the
    // user gave an option has to ask isSet().
    if (row.defaultValue)
        o.setDefaultValue(filled(row.defaultValue));
    return o;
}

// Reads a decimal number from 0 to `max`. Empty text, other characters and numbers beyond 64 bits
// fail in the conversion. `out` is written even on failure, so it may be used only after a true
// result.
bool parseUInt(const QString &text, qulonglong max, qulonglong &out)
{
    bool ok = false;
    out = text.toULongLong(&ok, 10);
    return ok && out <= max;
}

// A parser that has read the command line, with shorter names for its values.
struct Args {
    // Holds the results as well as the option definitions, so the accessors below give meaningful
    // answers only after process() has run.
    QCommandLineParser p;
    bool isSet(const char *name) const { return p.isSet(QString::fromLatin1(name)); }
    // The last value when the option is repeated, else its default, else an empty string.
    QString value(const char *name) const { return p.value(QString::fromLatin1(name)); }
    // Every value of a repeated option, in command-line order.
    QStringList values(const char *name) const { return p.values(QString::fromLatin1(name)); }
};

// Reads the numbers that are checked in every mode. The ports and --wait have defaults in the
// table, so they are parsed without asking isSet(). Each upper limit fits the type it is then cast
// to, so the casts lose nothing.
std::optional<QString> parseNumbers(const Args &a, Options &out)
{
    qulonglong ports[2];
    // Zero passes, since it asks for any free port; 65536 is refused.
    if (!parseUInt(a.value("search-port"), 65535, ports[0]) ||
        !parseUInt(a.value("command-port"), 65535, ports[1]))
        return QStringLiteral("a port is 0 to 65535");
    out.searchPort = quint16(ports[0]);
    out.commandPort = quint16(ports[1]);
    qulonglong waitMs;
    if (!parseUInt(a.value("wait"), 600000, waitMs))
        return QStringLiteral("--wait takes milliseconds");
    out.waitMs = int(waitMs);
    qulonglong expectCount = 0;
    // --expect has no default, and its empty text would fail to parse, so it is read only when
    // given. Otherwise the count stays 0, which is also what an explicit 0 gives.
    if (a.isSet("expect") && !parseUInt(a.value("expect"), 1000000, expectCount))
        return QStringLiteral("--expect takes a count");
    out.expect = int(expectCount);
    return std::nullopt;
}

// Called only when --search or --get is set; --search wins when both are.
std::optional<QString> parseClientTarget(const Args &a, Options &out)
{
    out.mode = a.isSet("search") ? Options::Mode::Search : Options::Mode::Get;
    const QString target = a.value(out.mode == Options::Mode::Search ? "search" : "get");
    // Only a numeric address is taken here, and it is kept as an integer.
    const auto to = proto::ipv4FromText(target.toStdString());
    if (!to)
        return QStringLiteral("\"%1\" is not an IPv4 address").arg(target);
    out.target = *to;
    return std::nullopt;
}

// Collects the readers: first each --reader in the order given, then the --readers range behind
// them. Finding none is no error here, because --report and --save-default can do without;
// parseRun decides whether that is acceptable.
std::optional<QString> parseReaders(const Args &a, Options &out)
{
    std::string error;
    for (const QString &s : a.values("reader")) {
        const auto spec = parseReaderSpec(s.toStdString(), error);
        if (!spec)
            return QString::fromStdString(error);
        out.specs.push_back(*spec);
    }
    // --first has a default and so cannot tell whether a range is wanted; only --readers can.
    if (!a.isSet("readers"))
        return std::nullopt;
    qulonglong n;
    if (!parseUInt(a.value("readers"), 99999, n))
        return QStringLiteral("--readers takes a count");
    // The name "x" only satisfies parseReaderSpec, which refuses an empty one. Just the address
    // and netmask of the result are used.
    const auto base = parseReaderSpec("x@" + a.value("first").toStdString(), error);
    if (!base)
        return QString::fromStdString(error);
    int prefix = 0;
    // The bound is tested first because a /32 mask has no zero bit to stop at, and shifting a
    // 32-bit value by 32 is undefined.
    while (prefix < 32 && (base->netmask & (0x80000000u >> prefix)))
        ++prefix;
    // A count of 0 gets past parseUInt and is refused here: an empty range means failure, with the
    // reason in `error`.
    const auto range = readerRange(unsigned(n), base->ip, prefix, error);
    if (range.empty())
        return QString::fromStdString(error);
    out.specs.insert(out.specs.end(), range.begin(), range.end());
    return std::nullopt;
}

// Fills the fault switches. The list options have no default, so an absent one splits into no
// parts and leaves its container as it was.
std::optional<QString> parseFaults(const Args &a, Faults &faults)
{
    faults.dropReplies = a.isSet("drop");
    faults.corruptChecksum = a.isSet("corrupt");
    faults.answerTwice = a.isSet("twice");
    faults.ackWithoutApplying = a.isSet("ack-without-applying");
    if (a.isSet("delay")) {
        qulonglong ms;
        if (!parseUInt(a.value("delay"), 600000, ms))
            return QStringLiteral("--delay takes milliseconds");
        faults.delayMs = int(ms);
    }
    // Empty parts are skipped and blanks around an id are trimmed, so "30,, 28" gives the ids 30
    // and 28.
    for (const QString &id : a.value("fault-on").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        qulonglong v;
        if (!parseUInt(id.trimmed(), 0xFFFFFFFFull, v))
            return QStringLiteral("--fault-on takes command ids such as 30,28");
        faults.commands.insert(uint32_t(v));
    }
    for (const QString &name : a.value("fault-readers").split(QLatin1Char(','), Qt::SkipEmptyParts))
        faults.readers.insert(name.toStdString());
    for (const QString &w : a.value("also-write").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = w.trimmed().split(QLatin1Char('='));
        qulonglong offset = 0;
        // The size test comes first, so parts[0] and parts[1] are touched only when there are
        // exactly two. The offset is decimal and must lie inside the block, so 719 is the last one
        // for 720 bytes.
        bool ok = parts.size() == 2 && parseUInt(parts[0], proto::PARAMETER_BLOCK_LEN - 1, offset);
        // The byte is hexadecimal: "12=0a" puts 10 at offset 12. The conversion overwrites `ok`,
        // which therefore covers both halves in the test that follows.
        const uint byte = ok ? parts[1].toUInt(&ok, 16) : 0;
        // "12=100" is valid hexadecimal but means 256, which no byte holds.
        if (!ok || byte > 0xFF)
            return QStringLiteral("--also-write takes OFFSET=BYTE pairs such as 12=0a,16=08");
        faults.alsoWrite.emplace_back(size_t(offset), uint8_t(byte));
    }
    return std::nullopt;
}

// Checks the report options and fills `plan`. The caller passes a plan of its own and copies it to
// the options only on success.
std::optional<QString> parseReport(const Args &a, ReportSender::Plan &plan)
{
    const QString target = a.value("report");
    const int colon = target.lastIndexOf(QLatin1Char(':'));
    qulonglong port = 0;
    // An index of -1 means no colon and 0 an empty address. Port 0 is refused, unlike for the
    // local ports, since nothing can be sent to it. setAddress parses numeric addresses and looks
    // up no host names.
    if (colon <= 0 || !parseUInt(target.mid(colon + 1), 65535, port) || port == 0 ||
        plan.server.setAddress(target.left(colon)) == false)
        return QStringLiteral("--report takes ADDRESS:PORT, such as 127.0.0.1:8080");
    plan.port = quint16(port);
    plan.transport = a.isSet("udp") ? ReportSender::Transport::Udp : ReportSender::Transport::Tcp;
    bool ok = false;
    // Fractions are allowed: 0.5 is one report every two seconds.
    plan.perSecond = a.value("rate").toDouble(&ok);
    if (!ok || plan.perSecond <= 0 || plan.perSecond > 100000)
        return QStringLiteral("--rate takes a number of reports per second");
    qulonglong n;
    if (!parseUInt(a.value("count"), 10000000, n) || n == 0)
        return QStringLiteral("--count takes a positive number");
    plan.count = int(n);
    // An IPv6 address parses but fails the protocol test. Without --from the address stays as the
    // plan had it.
    if (a.isSet("from") && (!plan.from.setAddress(a.value("from")) ||
                            plan.from.protocol() != QAbstractSocket::IPv4Protocol))
        return QStringLiteral("--from takes a local IPv4 address, such as 127.0.0.11");
    qulonglong replyTimeout = 0;
    if (!parseUInt(a.value("reply-timeout"), 600000, replyTimeout) || replyTimeout == 0)
        return QStringLiteral("--reply-timeout takes milliseconds, from 1 to 600000");
    plan.replyTimeoutMs = int(replyTimeout);
    qulonglong senders = 1;
    if (!parseUInt(a.value("senders"), 10000, senders) || senders == 0)
        return QStringLiteral("--senders takes a number from 1 to 10000");
    // Needs the --from value stored above, because the senders' addresses are counted up from it.
    // A single sender can do without.
    if (senders > 1 && plan.from.isNull())
        return QStringLiteral("--senders needs --from, the first of their addresses");
    plan.senders = int(senders);
    // These go in as typed, without a check; absent ones come from the defaults in the table.
    plan.values.card = a.value("card").toStdString();
    plan.values.machine = a.value("machine").toStdString();
    plan.values.sn = a.value("sn").toStdString();
    plan.values.status = a.value("status").toStdString();
    // The table has no default for --time, so the plan's own value is left alone when it is
    // absent. Any number that fits 64 bits is accepted.
    if (a.isSet("time")) {
        qulonglong t;
        if (!parseUInt(a.value("time"), ~0ull, t))
            return QStringLiteral("--time takes seconds since 1970");
        plan.values.time = t;
    }
    return std::nullopt;
}

// What the simulator and the report sender need: the readers' start block,
// their version text, the faults and the report plan.
std::optional<QString> parseRun(const Args &a, Options &out)
{
    // Relies on parseReaders having run. --report alone is enough, so reports can be sent without
    // emulating a reader.
    if (out.specs.empty() && !a.isSet("report"))
        return QStringLiteral("nothing to do: give --reader, --readers, --report, --search "
                              "or --get (see --help)");
    // The file is read into a local block, so startBlock is set only after a successful load;
    // unset, it tells that no --block was given.
    if (a.isSet("block")) {
        proto::ParameterBlock block;
        const proto::FileResult r =
            proto::loadBlockFile(QFile::encodeName(a.value("block")).toStdString(), block);
        if (!r.ok())
            return QString::fromStdString(r.error);
        out.startBlock = block;
    }
    if (const auto error = parseFaults(a, out.faults))
        return error;
    out.stateDir = a.value("state-dir");
    out.oldVersion = a.isSet("old-version");
    // isSet() keeps an explicitly empty text apart from no text at all.
    if (a.isSet("version-text"))
        out.versionText = a.value("version-text").toStdString();
    out.quiet = a.isSet("quiet");
    // An unset `report` is how the options say that no reports are wanted.
    if (!a.isSet("report"))
        return std::nullopt;
    ReportSender::Plan plan;
    if (const auto error = parseReport(a, plan))
        return error;
    out.report = plan;
    return std::nullopt;
}

} // namespace

// Picks the mode by precedence: --search or --get, then --save-default, then Run. Options that
// belong to a later mode are not checked once an earlier one has been chosen.
std::optional<QString> parseOptions(const QCoreApplication &app, Options &out)
{
    Args a;
    a.p.setApplicationDescription(
        QString::fromLatin1(DESCRIPTION).arg(searchPortText(), commandPortText()));
    a.p.addHelpOption();
    a.p.addVersionOption();
    for (const OptionRow &row : OPTION_ROWS)
        a.p.addOption(optionOf(row));
    // Every option must be registered before this call. It ends the program itself for --help,
    // --version, an unknown option or a missing value, so the code below sees only a well-formed
    // command line.
    a.p.process(app);
    if (!a.p.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument \"%1\" (see --help)")
            .arg(a.p.positionalArguments().first());
    // Comes before the client modes return, so that their port, wait time and count are set.
    if (const auto error = parseNumbers(a, out))
        return error;
    // Returns before the readers are parsed, so a --reader beside --search or --get has no effect.
    if (a.isSet("search") || a.isSet("get"))
        return parseClientTarget(a, out);
    if (const auto error = parseReaders(a, out))
        return error;
    // Comes after parseReaders, so the first reader's spec is available, and before parseRun,
    // which would refuse an empty reader list.
    if (a.isSet("save-default")) {
        out.mode = Options::Mode::SaveDefault;
        out.saveDefaultFile = a.value("save-default");
        return std::nullopt;
    }
    out.mode = Options::Mode::Run;
    return parseRun(a, out);
}

} // namespace readersim
