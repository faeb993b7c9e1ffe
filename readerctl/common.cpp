/*
 * Carries what the commands have in common: escaped output, option parsing, opening the journal
 * and client, finding a reader and reading many at once. A step that can end a command returns an
 * optional exit status: nullopt means go on, and a value means the command is over, its message
 * normally already printed by fail(). Arguments::parse() has to run before resolveReader(),
 * because it fills in the search time and scan ranges used there. Client calls answer through
 * callbacks; a local Wait turns them into blocking calls, so the callbacks can safely refer to the
 * waiting function's locals.
 */
#include "readerctl/common.h"

#include "site/readertext.h"

#include "readerctl/commands.h"
#include "readerctl/outputqueue.h"

#include "protocol/conversions.h"
#include "site/files.h"

#include <cstdio>

namespace readerctl
{

namespace
{

// Names and texts come from readers: a control character in them is shown
// escaped, so that it cannot move the cursor, recolour the terminal or turn
// the line around. Line breaks and tabs are kept where `keepLines` is set.
QString escaped(const QString &text, bool keepLines)
{
    return site::escapeControls(text, keepLines);
}

// Line breaks stay because out() is also handed whole help texts, which span several lines.
QByteArray terminalSafe(const QString &text)
{
    return escaped(text, true).toUtf8();
}

// While this is null, writeStdout() goes straight to stdio. The pointer is only borrowed: nothing
// here deletes the queue.
OutputQueue *stdoutQueue = nullptr;

} // namespace

void setStdoutQueue(OutputQueue *queue)
{
    // Whatever stdio still buffers must leave before the queue takes over, or earlier output could
    // appear after later output.
    std::fflush(stdout);
    stdoutQueue = queue;
}

void writeStdout(const QByteArray &bytes)
{
    if (stdoutQueue)
        stdoutQueue->push(bytes);
    else
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void out(const QString &line)
{
    writeStdout(terminalSafe(line) + '\n');
}

void err(const QString &line)
{
    // stdout is usually buffered and stderr is not; without the flush a message could overtake the
    // lines printed before it.
    std::fflush(stdout);
    // A message is one line: a line break in a reader's name inside it is
    // shown escaped, so that it cannot pass for a line of readerctl's own.
    const QByteArray bytes = escaped(line, false).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

namespace
{
// Kept as passed to fail(): without the program prefix and not yet escaped.
QString lastFailureMessage;
}

// Hands the code back, so that a caller can report and leave in one statement, as in "return
// fail(EXIT_USAGE, error)".
int fail(int code, const QString &message)
{
    lastFailureMessage = message;
    err(QStringLiteral("readerctl: ") + message);
    return code;
}

const char *const EXIT_STATUS_SUMMARY = R"(Exit status:
  0  success (every reader verified)
  1  a reader failed: no reply, a bad reply, not verified, not found
     (listen: an expected reader did not report)
  2  bad usage or input: unknown command or field, bad value, unreadable
     input file, an output file that cannot be written or exists; nothing
     was sent
  3  the work with the readers is done, but its output file could not be
     written)";

// Columns padded to their widest cell, two spaces apart; the last as it is.
void printTable(const QVector<QStringList> &table)
{
    // The first pass finds the widths, the second prints. Rows may differ in length. With rows {a,
    // bb} and {ccc} the widths are 3 and 2, so the first line is "a", four spaces, "bb", and the
    // second is just "ccc".
    QVector<int> widths;
    for (const QStringList &row : table)
        for (int i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths << 0;
            widths[i] = qMax(widths[i], row[i].size());
        }
    for (const QStringList &row : table) {
        QStringList cells;
        // The last cell is not padded, so lines do not end in blanks.
        for (int i = 0; i < row.size(); ++i)
            cells << (i + 1 < row.size() ? row[i].leftJustified(widths[i]) : row[i]);
        out(cells.join(QStringLiteral("  ")));
    }
}

// For text from a reader that goes into a table. out() keeps line breaks, so one left in a cell
// would split its row; escaping beforehand also lets printTable() measure the text as it will be
// shown.
QString tableCell(const QString &text)
{
    return escaped(text, false);
}

// Meant to run before any reader is contacted, as its message says nothing was sent. It writes no
// output itself; writeOutput() does that later under the same replace rule.
std::optional<int> checkOutput(const QString &path, bool force, const QString &forceOption)
{
    proto::WriteOptions options;
    options.replace = force;
    const proto::FileResult r = proto::checkOutputFile(site::localPath(path), options);
    if (r.ok())
        return std::nullopt;
    QString hint;
    if (r.status == proto::FileStatus::Exists)
        hint = QStringLiteral(": give %1 to replace it, or another name").arg(forceOption);
    return fail(EXIT_USAGE, site::errorText(r) + hint + QStringLiteral("; nothing was sent"));
}

// Comes after the work with the readers, hence EXIT_OUTPUT and not EXIT_USAGE: the caller can tell
// that only the file is lacking.
std::optional<int> writeOutput(const QString &path, const QByteArray &bytes, bool force,
                               mode_t newMode)
{
    proto::WriteOptions options;
    options.replace = force;
    options.newMode = newMode;
    const proto::FileResult r = proto::writeFileSafely(site::localPath(path), bytes.constData(),
                                                       size_t(bytes.size()), options);
    if (r.ok())
        return std::nullopt;
    return fail(EXIT_OUTPUT, site::errorText(r));
}

QString lastFailure()
{
    return lastFailureMessage;
}

QString ipText(quint32 address)
{
    return QString::fromStdString(proto::ipv4ToText(address));
}

QString synopsisText(const Command &command, const QString &prefix)
{
    // The indent is as long as everything before the synopsis. With "Usage: readerctl " (17
    // characters) and a four-letter name it is 17 + 4 + 1 = 22 spaces.
    const QString first = prefix + QLatin1String(command.name) + QLatin1Char(' ');
    const QStringList lines = QString::fromUtf8(command.synopsis).split(QLatin1Char('\n'));
    return first + lines.join(QLatin1Char('\n') + QString(first.size(), QLatin1Char(' ')));
}

Arguments::Arguments(const Command &command)
    : command_(QString::fromLatin1(command.name)),
      help_(synopsisText(command, QStringLiteral("Usage: readerctl ")) + QStringLiteral("\n\n") +
            QString::fromUtf8(command.help)),
      exitHelp_(QString::fromUtf8(command.exitStatus))
{
    // Makes "-timeout" mean the same as "--timeout"; by default Qt would read it as a row of
    // one-letter options.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
}

void Arguments::addReaderOptions()
{
    // Tells parse() to check these options. Without it parse() stops after the argument count, and
    // the values are never asked for.
    readerOptions_ = true;
    add(QCommandLineOption(QStringLiteral("timeout"),
                           QStringLiteral("Reply time-out per request, MS milliseconds."),
                           QStringLiteral("MS"), QStringLiteral("300")));
    add(QCommandLineOption(QStringLiteral("retries"),
                           QStringLiteral("Requests sent again after a time-out."),
                           QStringLiteral("N"), QStringLiteral("2")));
    // Has no default and may be given more than once; parse() adds up the ranges.
    add(QCommandLineOption(QStringLiteral("scan"),
                           QStringLiteral("Also search this range for a reader given by name."),
                           QStringLiteral("CIDR")));
    add(QCommandLineOption(QStringLiteral("search-time"),
                           QStringLiteral("How long a search for a name collects replies."),
                           QStringLiteral("MS"), QStringLiteral("1000")));
}

void Arguments::addJournalOption()
{
    add(QCommandLineOption(
        QStringLiteral("no-journal"),
        QStringLiteral("Do not record this in the journal (%1).").arg(site::defaultJournalPath())));
}

std::optional<int> openJournal(site::Journal &journal, const Arguments &args)
{
    // The journal stays unopened here, yet the result is the same nullopt as after a successful
    // open.
    if (args.isSet(QStringLiteral("no-journal")))
        return std::nullopt;
    if (journal.open(site::defaultJournalPath(),
                     site::currentIdentity(QStringLiteral("readerctl"),
                                           QStringLiteral(READERTOOLS_VERSION))))
        return std::nullopt;
    return fail(EXIT_USAGE, journal.lastError() +
                                QStringLiteral("; nothing was sent (--no-journal works without "
                                               "it)"));
}

// Leaves `out` untouched on failure and puts the whole message in `error`. Both bounds are allowed
// values.
bool numberOption(const QString &text, int min, int max, int &out, const QString &option,
                  QString &error)
{
    bool ok = false;
    // Parsed wider than int, so that 3000000000 is still compared with the limits before the cast
    // below. Base 10 refuses forms such as 0x10.
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok || v < min || v > max) {
        // The user's text is filled in last, so a "%1" inside it is not taken for a placeholder.
        error = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
                    .arg(option)
                    .arg(min)
                    .arg(max)
                    .arg(text);
        return false;
    }
    out = int(v);
    return true;
}

QString Arguments::optionsHelp() const
{
    QString text = QStringLiteral("Options:\n");
    for (const QCommandLineOption &o : options_) {
        // The last name is the long one where a short name is declared before it.
        QString left = QStringLiteral("  --") + o.names().constLast();
        if (!o.valueName().isEmpty())
            left += QLatin1Char(' ') + o.valueName();
        QString right = o.description();
        if (!o.defaultValues().isEmpty())
            right += QStringLiteral(" Default: %1.").arg(o.defaultValues().join(QLatin1Char(',')));
        // "  --timeout MS" is 14 characters, padded to 24, so descriptions start in column 26. A
        // longer left side is not cut; it pushes its description to the right.
        text += left.leftJustified(24) + QLatin1Char(' ') + right + QLatin1Char('\n');
    }
    return text + QStringLiteral("  --help                 Show this help.");
}

// nullopt means the command goes on. EXIT_OK is also a value: help was printed and the command
// must end.
std::optional<int> Arguments::parse(const QStringList &arguments, int minPositional,
                                    int maxPositional)
{
    if (!parser_.parse(arguments))
        return fail(
            EXIT_USAGE,
            QStringLiteral("%1 (see readerctl %2 --help)").arg(parser_.errorText(), command_));
    // Checked before the argument count, so that --help works without the arguments a command
    // otherwise requires.
    if (parser_.isSet(QStringLiteral("help"))) {
        out(help_.trimmed());
        out(QString());
        out(optionsHelp());
        out(QString());
        out(exitHelp_);
        return EXIT_OK;
    }
    const int n = parser_.positionalArguments().size();
    if (n < minPositional || n > maxPositional)
        return fail(
            EXIT_USAGE,
            QStringLiteral("%1 takes %2 (see readerctl %1 --help)")
                .arg(command_, minPositional == maxPositional
                                   ? QStringLiteral("%1 argument(s)").arg(minPositional)
                                   : QStringLiteral("at least %1 argument(s)").arg(minPositional)));
    if (!readerOptions_)
        return std::nullopt;
    QString error;
    // Defaults pass through the same check as typed values. The chain stops at the first bad
    // option, whose message is then in `error`. Zero retries is allowed, a zero time-out is not.
    if (!numberOption(value(QStringLiteral("timeout")), 1, 600000, clientOptions.timeoutMs,
                      QStringLiteral("timeout"), error) ||
        !numberOption(value(QStringLiteral("retries")), 0, 100, clientOptions.retries,
                      QStringLiteral("retries"), error) ||
        !numberOption(value(QStringLiteral("search-time")), 1, 600000, searchTimeMs,
                      QStringLiteral("search-time"), error))
        return fail(EXIT_USAGE, error);
    for (const QString &cidr : parser_.values(QStringLiteral("scan"))) {
        std::string why;
        const auto range = site::parseCidr(cidr.toStdString(), why);
        if (!range)
            return fail(EXIT_USAGE, QString::fromStdString(why));
        scan.append(*range);
    }
    return std::nullopt;
}

std::optional<int> openClient(site::Client &client, const site::ClientOptions &options)
{
    QString error;
    if (client.open(options, &error))
        return std::nullopt;
    return fail(EXIT_READER, QStringLiteral("cannot open a UDP socket: %1").arg(error));
}

QList<site::ReaderInfo> discover(site::Client &client, const site::DiscoveryOptions &options,
                                 QString *error)
{
    site::ReaderDiscovery discovery(&client);
    Wait wait;
    // Connected before start(), so that the end of the search cannot be missed.
    QObject::connect(&discovery, &site::ReaderDiscovery::finished, [&wait] { wait.done(); });
    // An empty list also results when no reader answers; callers tell a failed start by the error
    // text.
    if (!discovery.start(options, error))
        return {};
    wait.run();
    return discovery.readers();
}

QHash<quint32, site::AddressHolders> checkHolders(site::Client &client,
                                                  const QList<quint32> &addresses)
{
    QHash<quint32, site::AddressHolders> out;
    site::AddressCheckOptions options;
    // Makes the check wait as long for replies as the client's other requests, so --timeout
    // governs it too.
    options.timeoutMs = client.options().timeoutMs;
    Wait wait;
    site::checkAddresses(
        &client, addresses, &client,
        [&](const site::AddressCheck &check) {
            // Each address asked about gets an entry, so a caller's lookup does not fall back to a
            // default value.
            for (quint32 a : addresses)
                out.insert(a, check.holders(a));
            wait.done();
        },
        options);
    wait.run();
    return out;
}

namespace
{

// The reader found, once the broadcast check showed it alone at its address.
std::optional<ResolvedReader> checkedAlone(site::Client &client, ResolvedReader r, int &exitCode)
{
    // Three outcomes: a shared address ends the command, an address that could not be checked only
    // brings a warning and sets `unchecked`, and otherwise the reader passes silently. exitCode is
    // written only in the first case.
    const site::AddressHolders h = checkHolders(client, {r.address}).value(r.address);
    if (h.shared()) {
        exitCode = fail(EXIT_READER, QStringLiteral("%1: %2; nothing was read or sent")
                                         .arg(tableCell(r.label), h.conflict()));
        return std::nullopt;
    }
    r.unchecked = !h.checked;
    if (r.unchecked)
        err(QStringLiteral("warning: %1: %2")
                .arg(tableCell(r.label), QString::fromLatin1(site::UNCHECKED_ADDRESS_WARNING)));
    return r;
}

} // namespace

std::optional<ResolvedReader> resolveReader(site::Client &client, const Arguments &args,
                                            const QString &reader, int &exitCode)
{
    ResolvedReader r;
    r.label = reader;
    // An address needs no search, so name and nameField keep their initial values; a caller cannot
    // count on them here.
    if (const auto ip = proto::ipv4FromText(reader.toStdString())) {
        r.address = *ip;
        return checkedAlone(client, r, exitCode);
    }
    site::DiscoveryOptions options;
    options.timeoutMs = args.searchTimeMs;
    options.scan = args.scan;
    QString error;
    const QList<site::ReaderInfo> found = discover(client, options, &error);
    if (!error.isEmpty()) {
        exitCode = fail(EXIT_USAGE, error);
        return std::nullopt;
    }
    // `hit` points into `found`, so that list must stay alive and unchanged until the fields are
    // copied below.
    const site::ReaderInfo *hit = site::findByName(found, reader, &error);
    if (!hit) {
        exitCode = fail(EXIT_READER,
                        error + QStringLiteral(": check the name with \"readerctl discover\", "
                                               "add --scan for readers behind a router, or give "
                                               "the reader's address"));
        return std::nullopt;
    }
    // A unique name is not enough: the reader's identity must also be distinct among all that
    // answered. The broadcast check in checkedAlone() still follows.
    const QString conflict = site::identityConflict(found, *hit);
    if (!conflict.isEmpty()) {
        exitCode = fail(EXIT_READER,
                        conflict + QStringLiteral("; which of them answers is chance, so nothing "
                                                  "was read or sent"));
        return std::nullopt;
    }
    r.address = hit->address;
    r.nameField = hit->nameField;
    r.name = hit->name;
    return checkedAlone(client, r, exitCode);
}

// Starts `ask(i, done)` for every reader index, at most `atOnce` at a time,
// and returns once each has called its `done`.
void forEachReader(int count, int atOnce,
                   const std::function<void(int, const std::function<void()> &)> &ask)
{
    // `next` is the first index not yet started, `running` the number started but not done. `ask`
    // must call its `done` exactly once per reader, and atOnce must be at least 1, or nothing
    // starts.
    int next = 0, running = 0;
    Wait wait;
    // `done` may be called inside `ask`, which re-enters this function. That works because both
    // counters are updated before `ask` runs. Once the loop ends with nothing running, no index is
    // left either.
    std::function<void()> startMore = [&] {
        while (running < atOnce && next < count) {
            const int i = next++;
            ++running;
            ask(i, [&] {
                --running;
                startMore();
            });
        }
        if (running == 0)
            wait.done();
    };
    startMore();
    // If every reader finished inside `ask`, there is nothing left to wait for.
    if (running > 0)
        wait.run();
}

// Reads the blocks of many readers, a few at a time, in the readers' order;
// those that cannot be told apart from another are not read.
QVector<site::BlockResult> readBlocks(site::Client &client, const QList<site::ReaderInfo> &readers,
                                      const QStringList &conflicts)
{
    // Filled by index, so the order in which replies arrive does not matter. `conflicts` must run
    // parallel to `readers`, with an empty string for a reader that may be read.
    QVector<site::BlockResult> results(readers.size());
    forEachReader(readers.size(), 16, [&](int i, const std::function<void()> &done) {
        if (!conflicts[i].isEmpty()) {
            results[i].error = conflicts[i] + QStringLiteral("; not read");
            done();
            return;
        }
        // `i` and `done` are captured by value because the reply can arrive after this call to
        // `ask` has returned.
        site::readBackup(&client, readers[i].address, readers[i].nameField,
                         [&, i, done](const site::BackupResult &r) {
                             results[i].ok = r.ok;
                             results[i].error = r.error;
                             results[i].block = r.block;
                             done();
                         });
    });
    return results;
}

// Reads readers while the search is still finding others, instead of after it. Conflicts can only
// be judged once all are known, so results of readers that turn out ambiguous are dropped at the
// end.
std::optional<ReadSite> discoverAndRead(site::Client &client, const site::DiscoveryOptions &options,
                                        int atOnce, QString *error)
{
    struct Read {
        site::BlockResult block;
        QString version;
    };
    // Address and name field together, so that two readers sharing just one of them keep separate
    // results.
    auto key = [](const site::ReaderInfo &r) {
        return QByteArray(reinterpret_cast<const char *>(r.nameField.data()),
                          int(r.nameField.size())) +
               QByteArray::number(r.address);
    };
    QHash<QByteArray, Read> reads;
    QList<site::ReaderInfo> queue;
    int next = 0, running = 0;
    bool searching = true, over = false;
    Wait wait;
    std::function<void()> startMore = [&] {
        while (running < atOnce && next < queue.size()) {
            // A copy, since the queue can grow and move its elements while the replies are
            // pending.
            const site::ReaderInfo r = queue[next++];
            ++running;
            site::readBackup(&client, r.address, r.nameField, [&, r](const site::BackupResult &b) {
                Read &read = reads[key(r)];
                read.block.ok = b.ok;
                read.block.error = b.error;
                read.block.block = b.block;
                // The version is asked for only after the backup reply, and the reader keeps its
                // slot until both are done. With atOnce 2, a third reader starts when one of the
                // first two has answered or failed its version request.
                site::readVersion(&client, r.address, [&, r](const site::VersionResult &v) {
                    // Looked up afresh, as inserts for other readers may have moved the entry. A
                    // failed version request leaves the text empty and does not affect the block.
                    if (v.ok)
                        reads[key(r)].version = v.version;
                    --running;
                    startMore();
                });
            });
        }
        // An empty queue is not the end while the search runs, as more readers may come. `over`
        // lets nested calls signal the end only once.
        if (!searching && running == 0 && next == queue.size() && !over) {
            over = true;
            wait.done();
        }
    };
    site::ReaderDiscovery discovery(&client);
    QObject::connect(&discovery, &site::ReaderDiscovery::readerFound,
                     [&](const site::ReaderInfo &r) {
                         queue.append(r);
                         startMore();
                     });
    QObject::connect(&discovery, &site::ReaderDiscovery::finished, [&] {
        searching = false;
        // Needed even with nothing to start: if no reader was found or all reads are done, only
        // this call notices the end.
        startMore();
    });
    if (!discovery.start(options, error))
        return std::nullopt;
    // The search and the reads may already have ended inside start().
    if (!over)
        wait.run();
    ReadSite out;
    out.readers = discovery.readers();
    for (const site::ReaderInfo &r : out.readers) {
        // blocks, versions and conflicts get one entry per reader, in the order of `readers`, so
        // one index serves all four lists.
        out.conflicts << site::identityConflict(out.readers, r);
        const Read read = reads.value(key(r));
        site::BlockResult block = read.block;
        if (!out.conflicts.last().isEmpty()) {
            // Discards a block that was read before the conflict showed, since it cannot be said
            // which reader sent it.
            block = {};
            block.error = out.conflicts.last() + QStringLiteral("; not read");
        } else if (!reads.contains(key(r))) {
            block.error = QStringLiteral("not read");
        }
        out.blocks << block;
        out.versions << (out.conflicts.last().isEmpty() ? read.version : QString());
    }
    return out;
}

} // namespace readerctl
