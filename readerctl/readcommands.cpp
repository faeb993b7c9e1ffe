// The commands that only read: discover, fields, get, diff, backup.
#include "readerctl/commands.h"
#include "readerctl/common.h"
#include "readerctl/jsonreport.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "site/csv.h"
#include "site/fieldvalues.h"
#include "site/files.h"
#include "site/readerjob.h"
#include "site/writeplan.h"

#include <QFileInfo>

#include <functional>

namespace readerctl
{

namespace
{

// The protocol and site libraries hand out std::string; everything printed here is a QString,
// decoded as UTF-8.
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Reads one reader's block, waiting for it: the reader is confirmed at its
// address (by name when it was given by one) before and after the read.
// nullopt with the message printed.
std::optional<proto::ParameterBlock> readReaderBlock(site::Client &client,
                                                     const ResolvedReader &reader, int &exitCode)
{
    // The callback fills these locals by reference, so this frame has to last until wait.done()
    // has been called; wait.run() below holds it.
    site::BackupResult result;
    Wait wait;
    site::readBackup(&client, reader.address, reader.nameField, [&](const site::BackupResult &r) {
        result = r;
        wait.done();
    });
    wait.run();
    if (result.ok)
        return result.block;
    // A reader that answers wrongly is on and reachable: no hint about cables.
    QString why = result.error;
    // Three failures get three messages: a refused reader is named and the user is told nothing
    // was read, a silent one earns the hint about reachability, and one that replied with an error
    // shows that error alone.
    if (result.refused)
        why = QStringLiteral("%1: %2; nothing was read").arg(tableCell(reader.label), result.error);
    else if (!result.replied)
        why += QStringLiteral(": check that the reader is on and reachable (readerctl discover "
                              "lists what answers)");
    // The status travels through exitCode because the return value is taken by the block; it is
    // written on failure only, so callers start it at EXIT_OK.
    exitCode = fail(EXIT_READER, why);
    return std::nullopt;
}

// Opens the client when it is not yet, finds the reader and reads its block.
std::optional<proto::ParameterBlock> fetchBlock(site::Client &client, const Arguments &args,
                                                const QString &readerText, int &exitCode,
                                                ResolvedReader *who = nullptr)
{
    // runDiff calls this once for each reader with the same client, so the second call finds it
    // open and goes straight to the lookup.
    if (!client.isOpen()) {
        if (auto stop = openClient(client, args.clientOptions)) {
            exitCode = *stop;
            return std::nullopt;
        }
    }
    const auto reader = resolveReader(client, args, readerText, exitCode);
    if (!reader)
        return std::nullopt;
    // Filled before the read, so it names the reader even when the read then fails.
    if (who)
        *who = *reader;
    return readReaderBlock(client, *reader, exitCode);
}

// Asks each reader for its version, a few at a time; a reader that does not
// answer shows why in place of a version.
// One reader of discover's list, as its outputs show it.
struct DiscoveredRow {
    // All cells are text, ready to print. The order matters: runDiscover fills the row by
    // position.
    QString name, address, mode, netmask, gateway, server, port, firmware;
    // Why the reader cannot be told apart from another; empty when it can.
    QString conflict;
};

// Needs one row for each reader, in the same order, before it is called, since an answer is stored
// by the reader's index. The rows must not be added to or reordered meanwhile.
void readFirmware(site::Client &client, const QList<site::ReaderInfo> &readers,
                  QVector<DiscoveredRow> &rows)
{
    forEachReader(readers.size(), 32, [&](int i, const std::function<void()> &done) {
        // i and done are captured by value because the answer comes after this lambda has
        // returned; client and rows belong to the caller and outlive the wait. done() has to be
        // called for failures as well, or the reader would count as unfinished.
        site::readVersion(&client, readers[i].address, [&, i, done](const site::VersionResult &v) {
            // An error is put in parentheses to tell it from a version: "timed out" would show as
            // "(timed out)".
            rows[i].firmware = v.ok ? v.version : QStringLiteral("(%1)").arg(v.error);
            done();
        });
    });
}

// A block file of backup and get --raw; the exit status to stop with when it
// cannot be written (the reader has been read: EXIT_OUTPUT).
std::optional<int> saveBlock(const QString &path, const proto::ParameterBlock &block, bool force)
{
    // force decides whether an existing file may be replaced. The callers have checked the path
    // with checkOutput already, but it can still fail here, after the reader was read.
    const proto::FileResult r = proto::saveBlockFile(site::localPath(path), block, force);
    if (r.ok())
        return std::nullopt;
    return fail(EXIT_OUTPUT, site::errorText(r) + QStringLiteral("; the block was not saved"));
}

// diff's status when the blocks differ, as diff(1) has it.
constexpr int DIFF_DIFFERENT = 1;

// A diff argument that names no existing file and is no address: a path
// (a slash, or a dot as in r1.block) is a file that is not there, anything
// else a reader's name.
bool looksLikeFile(const QString &what)
{
    if (proto::ipv4FromText(what.toStdString()))
        return false;
    return what.contains(QLatin1Char('/')) || what.contains(QLatin1Char('.'));
}

// Keeps the order and any repeats: two readers heard at one address give that address twice.
QList<quint32> addressesOf(const QList<site::ReaderInfo> &readers)
{
    QList<quint32> out;
    for (const site::ReaderInfo &r : readers)
        out << r.address;
    return out;
}

// Why a reader found cannot be told apart from another: by what the discovery
// heard, or by the broadcast check of its address (two readers of one name
// at one address answer it twice).
QString conflictOf(const QList<site::ReaderInfo> &readers, const site::ReaderInfo &reader,
                   const QHash<quint32, site::AddressHolders> &holders)
{
    // What the discovery heard takes precedence; the address check is asked only when that found
    // nothing. An address absent from holders yields a default AddressHolders, not an error.
    const QString c = site::identityConflict(readers, reader);
    return c.isEmpty() ? holders.value(reader.address).conflict() : c;
}

// readers, rows, conflicts and blocks are parallel lists: index i means the same reader in each,
// so none may be sorted or filtered on its own.
void printDiscoveredJson(site::Client &client, const QList<site::ReaderInfo> &readers,
                         const QHash<quint32, site::AddressHolders> &holders,
                         const QVector<DiscoveredRow> &rows, bool firmware, bool withFields)
{
    QStringList conflicts;
    for (const site::ReaderInfo &r : readers)
        conflicts << conflictOf(readers, r, holders);
    // Stays empty without --fields, and the loop below takes that as the sign to leave out both
    // "fields" and "error". The conflicts go along with the readers so that the reading step knows
    // which ones cannot be told apart.
    QVector<site::BlockResult> blocks;
    if (withFields)
        blocks = readBlocks(client, readers, conflicts);
    QJsonArray list;
    for (int i = 0; i < readers.size(); ++i) {
        QJsonObject o = json::discovered(readers[i]);
        const QString &conflict = conflicts[i];
        // No conflict is written as null, not as an empty string, and the key is there for every
        // reader.
        o.insert(QStringLiteral("conflict"),
                 conflict.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(conflict));
        // Exactly one of the two keys is null: a block that was read gives its fields and a null
        // error, a failed one the reverse. One reader's failure does not stop the document.
        if (!blocks.isEmpty()) {
            o.insert(QStringLiteral("fields"),
                     blocks[i].ok ? json::fields(blocks[i].block) : QJsonValue(QJsonValue::Null));
            o.insert(QStringLiteral("error"),
                     blocks[i].ok ? QJsonValue(QJsonValue::Null) : QJsonValue(blocks[i].error));
        }
        // Taken from the rows, which readFirmware has filled by now; a reader that gave no version
        // has its error in parentheses here.
        if (firmware)
            o.insert(QStringLiteral("firmware"), rows[i].firmware);
        list.append(o);
    }
    json::print(QJsonObject{{QStringLiteral("readers"), list}});
}

void printDiscoveredCsv(const QVector<DiscoveredRow> &rows, bool firmware)
{
    // The columns must stay in step with the cells built below, where firmware is likewise
    // optional and sits just before conflict, the last column.
    out(QStringLiteral("name,address,mode,netmask,gateway,server_addr,server_port") +
        (firmware ? QStringLiteral(",firmware") : QString()) + QStringLiteral(",conflict"));
    for (const DiscoveredRow &r : rows) {
        // The port is kept as text in the row and turned back into a number here, so that it is
        // written as a CSV number and not as text.
        QStringList cells{site::csvText(r.name),
                          site::csvText(r.address),
                          site::csvText(r.mode),
                          site::csvText(r.netmask),
                          site::csvText(r.gateway),
                          site::csvText(r.server),
                          site::csvNumber(r.port.toLongLong())};
        if (firmware)
            cells << site::csvText(r.firmware);
        cells << site::csvText(r.conflict);
        out(site::csvLine(cells));
    }
}

// Has no conflict column: a reader in conflict shows by the " !" that runDiscover added to its
// name, and the reason follows as a warning.
void printDiscoveredTable(const QVector<DiscoveredRow> &rows, bool firmware)
{
    QVector<QStringList> table;
    table << QStringList{QStringLiteral("NAME"),    QStringLiteral("ADDRESS"),
                         QStringLiteral("MODE"),    QStringLiteral("NETMASK"),
                         QStringLiteral("GATEWAY"), QStringLiteral("SERVER"),
                         QStringLiteral("PORT")};
    // The heading and the cell in the loop depend on the same flag, so every line has as many
    // cells as the header.
    if (firmware)
        table.front() << QStringLiteral("FIRMWARE");
    for (const DiscoveredRow &r : rows) {
        // tableCell is applied to the texts that come from the reader itself, here and for the
        // firmware; the addresses and the port were formatted by this program.
        table << QStringList{tableCell(r.name), r.address,           r.mode, r.netmask,
                             r.gateway,         tableCell(r.server), r.port};
        if (firmware)
            table.back() << tableCell(r.firmware);
    }
    printTable(table);
}

} // namespace

// Checks all options before the network is opened, then discovers, checks each address for a
// second holder, builds one row for each reader and prints them in one of three forms. The list is
// printed first and the exit status settled after it.
int runDiscover(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("timeout"),
                                QStringLiteral("Collect replies for MS milliseconds."),
                                QStringLiteral("MS"), QStringLiteral("1000")));
    args.add(QCommandLineOption(QStringLiteral("scan"),
                                QStringLiteral("Also search every address of this range "
                                               "(repeatable), for example 10.20.0.0/24."),
                                QStringLiteral("CIDR")));
    args.add(QCommandLineOption(QStringLiteral("firmware"),
                                QStringLiteral("Also ask each reader for its version.")));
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
    // Neither the CSV nor the table has room for the fields, so the option is refused there and
    // not silently ignored.
    if (args.isSet(QStringLiteral("fields")) && !args.isSet(QStringLiteral("json")))
        return fail(EXIT_USAGE, QStringLiteral("--fields goes with --json"));
    site::DiscoveryOptions options;
    QString error;
    // Accepts 1 to 600000 ms, that is up to ten minutes.
    if (!numberOption(args.value(QStringLiteral("timeout")), 1, 600000, options.timeoutMs,
                      QStringLiteral("timeout"), error))
        return fail(EXIT_USAGE, error);
    // Every --scan is parsed before anything is sent: one bad range stops the command even when
    // the others are good.
    for (const QString &cidr : args.parser().values(QStringLiteral("scan"))) {
        std::string why;
        const auto range = site::parseCidr(cidr.toStdString(), why);
        if (!range)
            return fail(EXIT_USAGE, text(why));
        options.scan.append(*range);
    }
    site::Client client;
    // Default options, because discover does not take the reader options that get, backup and diff
    // add with addReaderOptions().
    if (auto stop = openClient(client, site::ClientOptions{}))
        return *stop;
    // error is still empty at this point, so text in it afterwards comes from the discovery. An
    // empty list without an error is not a failure yet; that case is settled after printing.
    const QList<site::ReaderInfo> readers = discover(client, options, &error);
    if (!error.isEmpty())
        return fail(EXIT_USAGE, error);

    const bool firmware = args.isSet(QStringLiteral("firmware"));
    QVector<DiscoveredRow> rows;
    QStringList conflicts;
    // Done for all addresses before the rows are built, since the conflict of a row depends on it.
    const QHash<quint32, site::AddressHolders> holders = checkHolders(client, addressesOf(readers));
    for (const site::ReaderInfo &r : readers) {
        // Loading the network group of the discovery record into a parameter block lets the same
        // field descriptions read it as read a full block. Only network fields may be taken from
        // b.
        const proto::ParameterBlock b =
            proto::ParameterBlock::fromBytes(r.record.networkGroup(), proto::NETWORK_GROUP_LEN);
        // The field table has to keep an entry named "dhcp": the result is dereferenced without a
        // test.
        const proto::FieldInfo &dhcp = *proto::findField("dhcp");
        const std::string mode = proto::valueName(dhcp, site::numberOf(dhcp, b));
        // A reader whose address or name another holds too is marked: writes
        // and backups to it are refused.
        const QString conflict = conflictOf(readers, r, holders);
        // Readers that share one conflict text lead to a single warning at the end, not one for
        // each reader.
        if (!conflict.isEmpty() && !conflicts.contains(conflict))
            conflicts << conflict;
        // The mark is for the table only. JSON and CSV carry the conflict in a place of its own,
        // so the name there stays exactly what the reader reported.
        const bool mark = !conflict.isEmpty() && !args.isSet(QStringLiteral("json")) &&
                          !args.isSet(QStringLiteral("csv"));
        // A dhcp value that has no name is shown as its number. The empty QString() holds the
        // place of the firmware, which readFirmware fills in afterwards.
        rows.append({mark ? r.name + QStringLiteral(" !") : r.name, ipText(r.address),
                     mode.empty() ? QString::number(site::numberOf(dhcp, b)) : text(mode),
                     ipText(b.u32(proto::field::netmask)), ipText(b.u32(proto::field::gateway)),
                     text(b.text(proto::field::server_addr)),
                     QString::number(b.u32(proto::field::server_port)), QString(), conflict});
    }
    // Has to come after the loop: it writes into rows by index, so they must all exist.
    if (firmware)
        readFirmware(client, readers, rows);
    // With no reader found, JSON still prints an empty list and CSV its header, so a program
    // reading them gets a well-formed result; the table is left out. The status below is
    // EXIT_READER in all three cases.
    if (args.isSet(QStringLiteral("json")))
        printDiscoveredJson(client, readers, holders, rows, firmware,
                            args.isSet(QStringLiteral("fields")));
    else if (args.isSet(QStringLiteral("csv")))
        printDiscoveredCsv(rows, firmware);
    else if (!rows.isEmpty())
        printDiscoveredTable(rows, firmware);
    if (rows.isEmpty())
        return fail(EXIT_READER,
                    QStringLiteral("no reader answered: check the cable and the network, "
                                   "or search a routed network with --scan CIDR"));
    // Warnings are given in all three forms, but through err(), which keeps them out of the JSON
    // or CSV. A conflict does not change the exit status.
    for (const QString &c : conflicts)
        err(QStringLiteral("warning: %1: writes and backups to them are refused until each "
                           "reader has a name and an address of its own")
                .arg(c));
    if (!args.isSet(QStringLiteral("json")) && !args.isSet(QStringLiteral("csv")))
        err(QStringLiteral("%1 reader(s)").arg(rows.size()));
    return EXIT_OK;
}

// Lists the field table built into the protocol library; no client is opened and no reader is
// needed.
int runFields(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("json"), QStringLiteral("Print a JSON array.")));
    if (auto stop = args.parse(arguments, 0, 0))
        return *stop;
    const bool json = args.isSet(QStringLiteral("json"));
    QJsonArray list;
    for (const proto::FieldInfo &f : proto::parameterFields()) {
        QString values;
        // Filled for choices and flags only. For the other kinds the document has an empty array,
        // while min and max are given for every kind.
        QJsonArray jsonValues;
        switch (f.kind) {
        case proto::FieldKind::Integer:
            values = QStringLiteral("%1 to %2").arg(f.min).arg(f.max);
            break;
        case proto::FieldKind::Choice:
        case proto::FieldKind::Flag: {
            QStringList v;
            for (const proto::FieldValueName &n : f.values) {
                // A value with an empty name is printed as the bare number: 1 named "on" gives "1
                // on", without a name just "1". The JSON keeps the empty name.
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
            // A text may use one byte less than its field is wide: a width of 32 allows 31. An
            // affix, below, may use the full width.
            values = QStringLiteral("up to %1 bytes").arg(f.range.width - 1);
            break;
        case proto::FieldKind::Affix:
            // affixType is the name of another field, whose setting decides whether the bytes are
            // hex or text.
            values = QStringLiteral("up to %1 bytes, hex or text by %2")
                         .arg(f.range.width)
                         .arg(text(f.affixType));
            break;
        }
        // The number of the protocol command that writes this field. From here to the end of the
        // loop body the name hides the Command parameter, which was needed only to set up the
        // arguments.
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
            // Padding does not shorten: a name over 24 characters is printed whole and shifts the
            // rest of its line. The last arg() takes two strings and replaces both in one pass, so
            // a percent sign and digit inside the values are not mistaken for a place marker.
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

// Reads one block and can give it out twice: as a file with --raw, and as JSON or plain lines. The
// file comes first, so when it cannot be saved the command stops without printing the fields.
int runGet(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document: reader, name, address "
                                               "and fields {field: value}, numbers as numbers, "
                                               "addresses, texts and affixes as strings.")));
    args.add(QCommandLineOption(QStringLiteral("raw"),
                                QStringLiteral("Also save the 720 bytes to FILE (a new file "
                                               "readable by its owner only)."),
                                QStringLiteral("FILE")));
    args.add(QCommandLineOption(QStringLiteral("force"),
                                QStringLiteral("Replace the --raw FILE if it exists.")));
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 1, 1))
        return *stop;
    const bool force = args.isSet(QStringLiteral("force"));
    // Tested before the client is opened, so a path that cannot be used is reported without
    // troubling the reader. --force matters only together with --raw.
    if (args.isSet(QStringLiteral("raw")))
        if (auto stop = checkOutput(args.value(QStringLiteral("raw")), force))
            return *stop;
    site::Client client;
    int code = EXIT_OK;
    ResolvedReader reader;
    // On failure the message is already printed and code holds the status, so the caller only
    // returns it.
    const auto block = fetchBlock(client, args, args.positional().at(0), code, &reader);
    if (!block)
        return code;
    if (args.isSet(QStringLiteral("raw")))
        if (auto stop = saveBlock(args.value(QStringLiteral("raw")), *block, force))
            return *stop;
    if (args.isSet(QStringLiteral("json"))) {
        // "reader" is the label from the lookup, "name" and "address" are what it resolved to.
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

// Goes through the same steps as fetchBlock but keeps the whole BackupResult, because the name the
// reader confirmed is needed for the journal and the final message. Output path and journal are
// settled before the client is opened; the file is written last.
int runBackup(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(
        QCommandLineOption(QStringLiteral("force"), QStringLiteral("Replace FILE if it exists.")));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document: reader, name, address, "
                                               "file, bytes.")));
    args.addJournalOption();
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 2, 2))
        return *stop;
    const QString file = args.positional().at(1);
    const bool force = args.isSet(QStringLiteral("force"));
    if (auto stop = checkOutput(file, force))
        return *stop;
    // Opened ahead of the client, so a journal that cannot be opened stops the command before any
    // reader is contacted.
    site::Journal journal;
    if (auto stop = openJournal(journal, args))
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
    // As in readReaderBlock, the callback writes into this frame, and wait.run() must come before
    // backup is looked at.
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
    // The read is recorded before the file is written, so it is in the journal even if saving then
    // fails. A journal that cannot take the entry only brings a warning: the backup itself goes
    // on. Without an open journal the step is skipped.
    if (journal.isOpen() && !journal.recordRead(site::nameText(backup.nameField), reader.address,
                                                backup.block, QStringLiteral("backup")))
        err(QStringLiteral("warning: %1").arg(journal.lastError()));
    if (auto stop = saveBlock(file, *block, force))
        return *stop;
    // Whose block it is: the name the reader confirmed, also when it was
    // given by address.
    const QString name = site::nameText(backup.nameField);
    if (args.isSet(QStringLiteral("json")))
        json::print(QJsonObject{{QStringLiteral("reader"), reader.label},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("address"), ipText(reader.address)},
                                {QStringLiteral("file"), file},
                                {QStringLiteral("bytes"), qint64(proto::PARAMETER_BLOCK_LEN)}});
    else
        out(QStringLiteral("%1 at %2: 720 bytes saved to %3")
                .arg(tableCell(name), ipText(reader.address), file));
    return EXIT_OK;
}

// Each side may be a block file or a reader, in any mix. The client is opened by fetchBlock at the
// first reader, so comparing two files needs no network. Returns EXIT_OK for equal blocks and
// DIFF_DIFFERENT otherwise.
int runDiff(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 2, 2))
        return *stop;
    site::Client client;
    proto::ParameterBlock blocks[2];
    for (int i = 0; i < 2; ++i) {
        const QString what = args.positional().at(i);
        // An existing file wins over a reader of the same name. A missing one that looks like a
        // path is still passed to loadBlockFile, so the user reads an error about the file and not
        // about an unknown reader.
        if (QFileInfo::exists(what) || looksLikeFile(what)) {
            const proto::FileResult r = proto::loadBlockFile(site::localPath(what), blocks[i]);
            if (!r.ok())
                return fail(EXIT_USAGE, site::errorText(r));
            continue;
        }
        int code = EXIT_OK;
        const auto block = fetchBlock(client, args, what, code);
        // fetchBlock has printed the cause; this adds which of the two arguments it concerns.
        if (!block)
            return fail(EXIT_USAGE, QStringLiteral("%1 not compared").arg(tableCell(what)));
        blocks[i] = *block;
    }
    const auto differences = site::diffBlocks(blocks[0], blocks[1]);
    for (const site::FieldDifference &d : differences)
        out(QStringLiteral("%1: %2 | %3").arg(text(d.field->name), text(d.a), text(d.b)));
    // Bytes that belong to no named field are only counted, yet they matter: blocks whose fields
    // all agree still count as different when this is not zero.
    const size_t unnamed = site::unnamedBytesDiffering(blocks[0], blocks[1]);
    if (unnamed)
        out(QStringLiteral("(%1 byte(s) outside the named fields differ)").arg(unnamed));
    // Said through err(), so the normal output stays empty when the blocks are equal.
    if (differences.empty() && !unnamed) {
        err(QStringLiteral("no differences"));
        return EXIT_OK;
    }
    return DIFF_DIFFERENT;
}

} // namespace readerctl
