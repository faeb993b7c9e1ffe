// The commands that only read: discover, fields, get, diff, backup.
#include "readerctl/commands.h"
#include "readerctl/common.h"
#include "readerctl/jsonreport.h"

#include "protocol/commands.h"
#include "site/blockfiles.h"
#include "site/fieldvalues.h"
#include "site/readerjob.h"
#include "site/writeplan.h"

#include <QFileInfo>

#include <functional>

namespace readerctl
{

namespace
{

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Reads one reader's block, waiting for it; nullopt with the message printed.
std::optional<proto::ParameterBlock> readReaderBlock(site::Client &client, quint32 address,
                                                     int &exitCode)
{
    site::BlockResult result;
    Wait wait;
    site::readBlock(&client, address, [&](const site::BlockResult &r) {
        result = r;
        wait.done();
    });
    wait.run();
    if (result.ok)
        return result.block;
    exitCode = fail(EXIT_READER,
                    result.error + QStringLiteral(": check that the reader is on and reachable "
                                                  "(readerctl discover lists what answers)"));
    return std::nullopt;
}

// Opens the client when it is not yet, finds the reader and reads its block.
std::optional<proto::ParameterBlock> fetchBlock(site::Client &client, const Arguments &args,
                                                const QString &readerText, int &exitCode,
                                                ResolvedReader *who = nullptr)
{
    if (!client.isOpen()) {
        if (auto stop = openClient(client, args.clientOptions)) {
            exitCode = *stop;
            return std::nullopt;
        }
    }
    const auto reader = resolveReader(client, args, readerText, exitCode);
    if (!reader)
        return std::nullopt;
    if (who)
        *who = *reader;
    return readReaderBlock(client, reader->address, exitCode);
}

// Reads the blocks of many readers, a few at a time, in the readers' order.
QVector<site::BlockResult> readBlocks(site::Client &client, const QList<site::ReaderInfo> &readers)
{
    constexpr int AT_ONCE = 16;
    QVector<site::BlockResult> results(readers.size());
    int next = 0, running = 0, finished = 0;
    Wait wait;
    std::function<void()> launch = [&] {
        while (running < AT_ONCE && next < readers.size()) {
            const int i = next++;
            ++running;
            site::readBlock(&client, readers[i].address, [&, i](const site::BlockResult &r) {
                results[i] = r;
                --running;
                if (++finished == readers.size())
                    wait.done();
                else
                    launch();
            });
        }
    };
    launch();
    if (finished < readers.size())
        wait.run();
    return results;
}

} // namespace

int runDiscover(const QStringList &arguments)
{
    Arguments args(QStringLiteral("discover"), QStringLiteral(R"(
Usage: readerctl discover [--timeout MS] [--scan CIDR]... [--json [--fields]|--csv]

Searches for readers: a search by directed broadcast on every local IPv4
network, one to 255.255.255.255, and one to every address of each --scan range
(readers behind routers, which broadcasts do not reach). Replies are collected
until the time-out. One line per reader, sorted by address: name, address,
address mode, netmask, gateway, server address, server port. A reader that
answers on two networks or twice is listed once. Readers that share an
address or a name are marked "!" and named in a warning: readerctl refuses to
write to them or back them up until each has its own. Exit status 1 when no
reader answered. With --json --fields each reader's block is read too and
every field of it listed (a reader that does not answer that read has an
"error").

Examples:
  readerctl discover
  readerctl discover --scan 10.20.0.0/24 --scan 10.21.0.0/24 --timeout 2000
  readerctl discover --csv > readers.csv)"));
    args.add(QCommandLineOption(QStringLiteral("timeout"),
                                QStringLiteral("Collect replies for MS milliseconds."),
                                QStringLiteral("MS"), QStringLiteral("1000")));
    args.add(QCommandLineOption(QStringLiteral("scan"),
                                QStringLiteral("Also search every address of this range "
                                               "(repeatable), for example 10.20.0.0/24."),
                                QStringLiteral("CIDR")));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document {\"readers\": [...]}.")));
    args.add(QCommandLineOption(QStringLiteral("fields"),
                                QStringLiteral("With --json: also read and list every field of "
                                               "each reader.")));
    args.add(QCommandLineOption(QStringLiteral("csv"), QStringLiteral("Print CSV with a header.")));
    if (auto stop = args.parse(arguments, 0, 0))
        return *stop;
    if (args.isSet(QStringLiteral("json")) && args.isSet(QStringLiteral("csv")))
        return fail(EXIT_USAGE, QStringLiteral("give --json or --csv, not both"));
    if (args.isSet(QStringLiteral("fields")) && !args.isSet(QStringLiteral("json")))
        return fail(EXIT_USAGE, QStringLiteral("--fields goes with --json"));
    site::DiscoveryOptions options;
    QString error;
    if (!numberOption(args.value(QStringLiteral("timeout")), 1, 600000, options.timeoutMs,
                      QStringLiteral("timeout"), error))
        return fail(EXIT_USAGE, error);
    for (const QString &cidr : args.parser().values(QStringLiteral("scan"))) {
        std::string why;
        const auto range = site::parseCidr(cidr.toStdString(), why);
        if (!range)
            return fail(EXIT_USAGE, text(why));
        options.scan.append(*range);
    }
    site::Client client;
    if (auto stop = openClient(client, site::ClientOptions{}))
        return *stop;
    const QList<site::ReaderInfo> readers = discover(client, options, &error);
    if (!error.isEmpty())
        return fail(EXIT_USAGE, error);

    struct Row {
        QString name, address, mode, netmask, gateway, server, port;
    };
    QVector<Row> rows;
    QStringList conflicts;
    for (const site::ReaderInfo &r : readers) {
        const proto::ParameterBlock b =
            proto::ParameterBlock::fromBytes(r.record.networkGroup(), proto::NETWORK_GROUP_LEN);
        const proto::FieldInfo &dhcp = *proto::findField("dhcp");
        const std::string mode = proto::valueName(dhcp, site::numberOf(dhcp, b));
        // A reader whose address or name another holds too is marked: writes
        // and backups to it are refused.
        const QString conflict = site::identityConflict(readers, r);
        if (!conflict.isEmpty() && !conflicts.contains(conflict))
            conflicts << conflict;
        const bool mark = !conflict.isEmpty() && !args.isSet(QStringLiteral("json")) &&
                          !args.isSet(QStringLiteral("csv"));
        rows.append({mark ? r.name + QStringLiteral(" !") : r.name, ipText(r.address),
                     mode.empty() ? QString::number(site::numberOf(dhcp, b)) : text(mode),
                     ipText(b.u32(proto::field::netmask)), ipText(b.u32(proto::field::gateway)),
                     text(b.text(proto::field::server_addr)),
                     QString::number(b.u32(proto::field::server_port))});
    }
    if (args.isSet(QStringLiteral("json"))) {
        QVector<site::BlockResult> blocks;
        if (args.isSet(QStringLiteral("fields")))
            blocks = readBlocks(client, readers);
        QJsonArray list;
        for (int i = 0; i < readers.size(); ++i) {
            QJsonObject o = json::discovered(readers[i]);
            const QString conflict = site::identityConflict(readers, readers[i]);
            o.insert(QStringLiteral("conflict"),
                     conflict.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(conflict));
            if (!blocks.isEmpty()) {
                o.insert(QStringLiteral("fields"), blocks[i].ok ? json::fields(blocks[i].block)
                                                                : QJsonValue(QJsonValue::Null));
                o.insert(QStringLiteral("error"),
                         blocks[i].ok ? QJsonValue(QJsonValue::Null) : QJsonValue(blocks[i].error));
            }
            list.append(o);
        }
        json::print(QJsonObject{{QStringLiteral("readers"), list}});
    } else if (args.isSet(QStringLiteral("csv"))) {
        out(QStringLiteral("name,address,mode,netmask,gateway,server_addr,server_port"));
        for (const Row &r : rows)
            out(QStringList{csvCell(r.name), r.address, r.mode, r.netmask, r.gateway,
                            csvCell(r.server), r.port}
                    .join(QLatin1Char(',')));
    } else if (!rows.isEmpty()) {
        QVector<Row> table = rows;
        table.prepend({QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("MODE"),
                       QStringLiteral("NETMASK"), QStringLiteral("GATEWAY"),
                       QStringLiteral("SERVER"), QStringLiteral("PORT")});
        int w[6] = {0, 0, 0, 0, 0, 0};
        for (const Row &r : table) {
            const QString cells[6] = {r.name, r.address, r.mode, r.netmask, r.gateway, r.server};
            for (int i = 0; i < 6; ++i)
                w[i] = qMax(w[i], cells[i].size());
        }
        for (const Row &r : table)
            out(QStringList{r.name.leftJustified(w[0]), r.address.leftJustified(w[1]),
                            r.mode.leftJustified(w[2]), r.netmask.leftJustified(w[3]),
                            r.gateway.leftJustified(w[4]), r.server.leftJustified(w[5]), r.port}
                    .join(QStringLiteral("  ")));
    }
    if (rows.isEmpty())
        return fail(EXIT_READER,
                    QStringLiteral("no reader answered: check the cable and the network, "
                                   "or search a routed network with --scan CIDR"));
    for (const QString &c : conflicts)
        err(QStringLiteral("warning: %1: writes and backups to them are refused until each "
                           "reader has a name and an address of its own")
                .arg(c));
    if (!args.isSet(QStringLiteral("json")) && !args.isSet(QStringLiteral("csv")))
        err(QStringLiteral("%1 reader(s)").arg(rows.size()));
    return EXIT_OK;
}

int runFields(const QStringList &arguments)
{
    Arguments args(QStringLiteral("fields"), QStringLiteral(R"(
Usage: readerctl fields [--json]

Lists every named field of the 720-byte parameter block: name, offset, width,
kind, the values it takes (with their names), and the set command that writes
it. These are the names that get prints and set, restore, diff and site plans
take.

Kinds: integer (a whole number in a range), choice (one of the listed values,
by number or by name), flag (0/off or 1/on), ipv4 (a.b.c.d), text (at most
width - 1 bytes), affix (bytes written as hex digit pairs, or as text, as the
field's type field says).

Examples:
  readerctl fields
  readerctl fields --json)"));
    args.add(QCommandLineOption(QStringLiteral("json"), QStringLiteral("Print a JSON array.")));
    if (auto stop = args.parse(arguments, 0, 0))
        return *stop;
    const bool json = args.isSet(QStringLiteral("json"));
    QJsonArray list;
    for (const proto::FieldInfo &f : proto::parameterFields()) {
        QString values;
        QJsonArray jsonValues;
        switch (f.kind) {
        case proto::FieldKind::Integer:
            values = QStringLiteral("%1 to %2").arg(f.min).arg(f.max);
            break;
        case proto::FieldKind::Choice:
        case proto::FieldKind::Flag: {
            QStringList v;
            for (const proto::FieldValueName &n : f.values) {
                v << (*n.name ? QStringLiteral("%1 %2").arg(n.value).arg(text(n.name))
                              : QString::number(n.value));
                jsonValues.append(QJsonObject{{QStringLiteral("value"), qint64(n.value)},
                                              {QStringLiteral("name"), text(n.name)}});
            }
            values = v.join(QStringLiteral(", "));
            break;
        }
        case proto::FieldKind::Ipv4:
            values = QStringLiteral("a.b.c.d");
            break;
        case proto::FieldKind::Text:
            values = QStringLiteral("up to %1 bytes").arg(f.range.width - 1);
            break;
        case proto::FieldKind::Affix:
            values = QStringLiteral("up to %1 bytes, hex or text by %2")
                         .arg(f.range.width)
                         .arg(text(f.affixType));
            break;
        }
        const uint32_t command = proto::writingCommand(f);
        if (json) {
            list.append(QJsonObject{
                {QStringLiteral("name"), text(f.name)},
                {QStringLiteral("offset"), qint64(f.range.offset)},
                {QStringLiteral("width"), qint64(f.range.width)},
                {QStringLiteral("kind"), text(proto::toString(f.kind))},
                {QStringLiteral("min"), qint64(f.min)},
                {QStringLiteral("max"), qint64(f.max)},
                {QStringLiteral("values"), jsonValues},
                {QStringLiteral("affix_type"), text(f.affixType)},
                {QStringLiteral("command"), qint64(command)},
                {QStringLiteral("description"), text(f.description)},
            });
        } else {
            out(QStringLiteral("%1 offset %2 width %3 %4 command %5: %6 (%7)")
                    .arg(text(f.name).leftJustified(24))
                    .arg(f.range.offset, 3)
                    .arg(f.range.width, 2)
                    .arg(text(proto::toString(f.kind)).leftJustified(7))
                    .arg(command, 2)
                    .arg(values, text(f.description)));
        }
    }
    if (json)
        json::print(QJsonObject{{QStringLiteral("fields"), list}});
    return EXIT_OK;
}

int runGet(const QStringList &arguments)
{
    Arguments args(QStringLiteral("get"), QStringLiteral(R"(
Usage: readerctl get READER [--json] [--raw FILE]

Reads the reader's parameter block and prints every named field, one
"name = value" per line in block order; a value with a name shows it in
brackets (output_type = 6 (WG26)). READER is an IPv4 address or a reader's
name (looked up by a search; it must match exactly one reader).

Examples:
  readerctl get 192.0.2.11
  readerctl get R1 --json
  readerctl get 192.0.2.11 --raw r1.block)"));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document: reader, name, address "
                                               "and fields {field: value}, numbers as numbers, "
                                               "addresses, texts and affixes as strings.")));
    args.add(QCommandLineOption(QStringLiteral("raw"),
                                QStringLiteral("Also save the 720 bytes to FILE."),
                                QStringLiteral("FILE")));
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 1, 1))
        return *stop;
    site::Client client;
    int code = EXIT_OK;
    ResolvedReader reader;
    const auto block = fetchBlock(client, args, args.positional().at(0), code, &reader);
    if (!block)
        return code;
    if (args.isSet(QStringLiteral("raw"))) {
        QString error;
        if (!site::saveBlock(args.value(QStringLiteral("raw")), *block, &error))
            return fail(EXIT_USAGE, error + QStringLiteral(": choose a file you may write"));
    }
    if (args.isSet(QStringLiteral("json"))) {
        json::print(QJsonObject{{QStringLiteral("reader"), reader.label},
                                {QStringLiteral("name"), json::nameOf(reader.name)},
                                {QStringLiteral("address"), ipText(reader.address)},
                                {QStringLiteral("fields"), json::fields(*block)}});
        return EXIT_OK;
    }
    for (const proto::FieldInfo &f : proto::parameterFields())
        out(QStringLiteral("%1 = %2").arg(text(f.name), text(site::shownValue(f, *block))));
    return EXIT_OK;
}

int runBackup(const QStringList &arguments)
{
    Arguments args(QStringLiteral("backup"), QStringLiteral(R"(
Usage: readerctl backup READER FILE [--json]

Saves the reader's whole 720-byte parameter block to FILE, byte for byte (the
form readersim --block reads). restore puts it back; diff compares it. The
reader that answers at the address must be the one named (and alone there),
before and after the block is read; else nothing is saved (exit status 1).

Examples:
  readerctl backup 192.0.2.11 r1.block
  for r in $(readerctl discover --csv | tail -n +2 | cut -d, -f2); do
      readerctl backup "$r" "site-$r.block"; done)"));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document: reader, name, address, "
                                               "file, bytes.")));
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 2, 2))
        return *stop;
    site::Client client;
    if (auto stop = openClient(client, args.clientOptions))
        return *stop;
    int code = EXIT_OK;
    const auto found = resolveReader(client, args, args.positional().at(0), code);
    if (!found)
        return code;
    const ResolvedReader &reader = *found;
    // The block saved is the one of the reader named, confirmed before and
    // after it was read.
    site::BackupResult backup;
    Wait wait;
    site::readBackup(&client, reader.address, reader.nameField, [&](const site::BackupResult &r) {
        backup = r;
        wait.done();
    });
    wait.run();
    if (!backup.ok)
        return fail(EXIT_READER,
                    QStringLiteral("%1: %2").arg(reader.label, backup.error) +
                        (backup.refused ? QStringLiteral("; nothing was saved")
                                        : QStringLiteral(": check that the reader is on and "
                                                         "reachable")));
    const std::optional<proto::ParameterBlock> block = backup.block;
    QString error;
    const QString file = args.positional().at(1);
    if (!site::saveBlock(file, *block, &error))
        return fail(EXIT_USAGE, error + QStringLiteral(": choose a file you may write"));
    if (args.isSet(QStringLiteral("json")))
        json::print(QJsonObject{{QStringLiteral("reader"), reader.label},
                                {QStringLiteral("name"), json::nameOf(reader.name)},
                                {QStringLiteral("address"), ipText(reader.address)},
                                {QStringLiteral("file"), file},
                                {QStringLiteral("bytes"), qint64(proto::PARAMETER_BLOCK_LEN)}});
    else
        out(QStringLiteral("%1 (%2): 720 bytes saved to %3")
                .arg(reader.label, ipText(reader.address), file));
    return EXIT_OK;
}

int runDiff(const QStringList &arguments)
{
    Arguments args(QStringLiteral("diff"), QStringLiteral(R"(
Usage: readerctl diff A B

Compares two parameter blocks and prints each named field that differs as
"field: a-value | b-value". A and B are each a block file (as backup writes
it; an existing file is taken as a file) or a reader (an IPv4 address or a
name). Bytes that differ outside every named field are counted on a last line.

Examples:
  readerctl diff r1.block 192.0.2.11
  readerctl diff R1 R2)"));
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 2, 2))
        return *stop;
    site::Client client;
    proto::ParameterBlock blocks[2];
    for (int i = 0; i < 2; ++i) {
        const QString what = args.positional().at(i);
        if (QFileInfo(what).isFile()) {
            QString error;
            if (!site::loadBlock(what, blocks[i], &error))
                return fail(EXIT_USAGE, error);
            continue;
        }
        int code = EXIT_OK;
        const auto block = fetchBlock(client, args, what, code);
        if (!block)
            return code;
        blocks[i] = *block;
    }
    const auto differences = site::diffBlocks(blocks[0], blocks[1]);
    for (const site::FieldDifference &d : differences)
        out(QStringLiteral("%1: %2 | %3").arg(text(d.field->name), text(d.a), text(d.b)));
    const size_t unnamed = site::unnamedBytesDiffering(blocks[0], blocks[1]);
    if (unnamed)
        out(QStringLiteral("(%1 byte(s) outside the named fields differ)").arg(unnamed));
    if (differences.empty() && !unnamed)
        err(QStringLiteral("no differences"));
    return EXIT_OK;
}

} // namespace readerctl
