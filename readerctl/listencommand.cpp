// The listen command: a site's acceptance from the command line. It answers
// the readers' card reports as an access-control server would and says at the
// end which of the expected readers reported and which did not.
#include "readerctl/commands.h"
#include "readerctl/common.h"
#include "readerctl/jsonreport.h"
#include "readerctl/outputqueue.h"

#include "site/expectedreaders.h"
#include "site/files.h"
#include "site/reportreceiver.h"
#include "site/siteplan.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace readerctl
{

namespace
{

// How long the summary may wait for standard output at the end.
constexpr int OUTPUT_DRAIN_MS = 2000;

// Ctrl-C and SIGTERM end the run through the event loop, so that the summary
// is printed; a second Ctrl-C ends the program at once.
int signalPipe[2] = {-1, -1};

// Runs as a signal handler, so it may use only async-signal-safe calls, which write() and signal()
// are. The byte makes the read end of the pipe readable, and the notifier in waitForReports() then
// quits the loop. The pipe must be open before this is installed. SIGINT goes back to its default
// after a SIGTERM too, so a Ctrl-C that follows either signal ends the program.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
    std::signal(SIGINT, SIG_DFL);
}

// The expected readers of a site plan: its reader column.
std::optional<int> readExpected(const QString &path, site::ExpectedReaders &expected)
{
    QByteArray text;
    const proto::FileResult read = site::readInputFile(path, site::PLAN_FILE_LIMIT, text);
    if (!read.ok())
        return fail(EXIT_USAGE, site::errorText(read));
    const site::SitePlan plan = site::parseSitePlan(text);
    if (!plan.ok)
        return fail(EXIT_USAGE, QStringLiteral("%1: %2").arg(path, plan.error));
    expected = site::ExpectedReaders::fromPlan(plan);
    // A plan that parses but names no reader is refused, because a size of 0 later means that no
    // readers are expected at all, and then a single report from anyone would count as success.
    if (expected.size() == 0)
        return fail(EXIT_USAGE, QStringLiteral("%1: names no reader").arg(path));
    return std::nullopt;
}

// The JSON form takes the values as they came, since JSON escapes control characters itself, while
// the text form passes them through tableCell(). The texts from the sender go in with the last
// arg() call, all together, so that a "%6" inside an SN is not taken for a place marker. `reader`
// is empty when the report belongs to no expected reader.
void printReport(const site::ReportEvent &e, const QString &reader, bool json)
{
    if (json) {
        json::printLine(json::report(e, reader));
        return;
    }
    // SN and card come from whoever sent the report: one line per report.
    out(QStringLiteral("%1  %2:%3  sn=%4  card=%5  %6%7")
            .arg(json::reportTime(e.msecs), e.address.toString())
            .arg(e.port)
            .arg(tableCell(e.sn()), tableCell(e.card()), json::reportStatus(e.report),
                 reader.isEmpty() ? QString() : QStringLiteral("  reader=") + tableCell(reader)));
}

// Answers and prints reports until every expected reader reported (with
// `untilAll`), `duration` seconds passed (when above 0), or Ctrl-C or SIGTERM.
void waitForReports(site::ReportReceiver &receiver, site::ExpectedReaders &expected, bool json,
                    bool untilAll, int duration, site::Journal &journal, qint64 run)
{
    // Also the context object of the connections below: they end with it when the function
    // returns, so the lambdas, which hold references to local variables, cannot be called later.
    QEventLoop loop;
    // Set at the first failed record. Recording then stops for the rest of the run with one
    // warning, while reports are still counted and printed.
    bool journalFailed = false;
    QHash<QString, QString> namesByAddress;
    // A run of 0 means that no journal is kept, so there are no names to look up.
    if (run)
        for (const site::SnapshotRecord &s : journal.lastStates())
            namesByAddress.insert(s.address, s.readerName);
    QObject::connect(
        &receiver, &site::ReportReceiver::reportReceived, &loop, [&](const site::ReportEvent &e) {
            // Gives the reader's index, or a negative number when the report belongs to none. It
            // has to come before allReported() is asked below, so that this report can be the one
            // that completes the set.
            const int who = expected.note(e);
            printReport(e, who >= 0 ? expected.readers().at(who).label : QString(), json);
            if (run && !journalFailed) {
                // The reader it belongs to by name, else the one the journal
                // knows at the sender's address, else the name it reports as.
                QString name = who >= 0 ? expected.readers().at(who).name : QString();
                // Empty for an unexpected sender, and also for an expected reader whose name is
                // not known.
                if (name.isEmpty())
                    name = namesByAddress.value(e.address.toString(), e.sn());
                // The journal gets the arrival time in UTC, while the printed line shows the same
                // moment in local time.
                if (!journal.recordReport(run,
                                          {run, QDateTime::fromMSecsSinceEpoch(e.msecs, Qt::UTC),
                                           name, e.address.toString(), e.sn(), e.card()})) {
                    journalFailed = true;
                    err(QStringLiteral("warning: %1; the reports that follow are not recorded")
                            .arg(journal.lastError()));
                }
            }
            // Asked last, so that the report that ends the run has already been printed and
            // recorded.
            if (untilAll && expected.allReported())
                loop.quit();
        });
    // These notices go to standard error, so that they do not mix with the reports on standard
    // output.
    QObject::connect(&receiver, &site::ReportReceiver::acceptingPaused, &loop, [&](bool paused) {
        if (paused)
            err(QStringLiteral("readerctl: out of file descriptors (at most %1 open): new "
                               "connections wait until some end")
                    .arg(site::descriptorLimit()));
        else
            err(QStringLiteral("readerctl: accepting connections again"));
    });
    QTimer timer;
    // A duration of 0 sets no limit.
    if (duration > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The milliseconds fit an int because runListen() allows at most 604800 seconds:
        // 604,800,000 is below 2,147,483,647.
        timer.start(duration * 1000);
    }
    std::unique_ptr<QSocketNotifier> signals_;
    // The handlers are installed only once the pipe and its notifier exist. If pipe() fails, both
    // signals keep their default action and end the program without a summary.
    if (::pipe(signalPipe) == 0) {
        signals_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signals_.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    // A signal that arrives just before this is not lost: its byte stays in the pipe, and the
    // notifier fires as soon as the loop runs.
    loop.exec();
    // From here on no loop watches the pipe, so the signals get their default action back and can
    // end the program while the summary is being printed.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // printSummary() reads the receiver's counters and tallies after this, so close() has to leave
    // them in place.
    receiver.close();
}

// The summary: the expected readers that did not report, the senders that
// belong to none. Returns the exit status.
int printSummary(const site::ReportReceiver &receiver, const site::ExpectedReaders &expected,
                 bool json, qint64 droppedLines)
{
    QStringList missing;
    for (const site::ExpectedReader &r : expected.readers())
        if (r.count == 0)
            missing << r.label;
    QList<site::SenderTally> unknown;
    for (const site::SenderTally &t : receiver.tallies()) {
        // Without expected readers nobody is unexpected, and the list stays empty. A sender is
        // matched by its address and the last SN it sent, not by earlier ones.
        if (expected.size() && expected.match(t.address, t.lastSn) < 0)
            unknown << t;
    }
    // IPv4 senders in address order, then IPv6 ones in text order.
    const auto key = [](const QHostAddress &a) {
        // false sorts before true, so !v4 puts the IPv4 senders first. They compare as numbers: an
        // address ending in 9 comes before its neighbour ending in 10, which text order would
        // reverse. The part that does not apply is the same for all senders of a kind and so
        // decides nothing.
        const bool v4 = a.protocol() == QAbstractSocket::IPv4Protocol;
        return std::make_tuple(!v4, v4 ? a.toIPv4Address() : 0u, v4 ? QString() : a.toString());
    };
    std::sort(unknown.begin(), unknown.end(),
              [&](const auto &a, const auto &b) { return key(a.address) < key(b.address); });
    // With expected readers all of them must have reported: 2 of 3 give EXIT_READER, also when the
    // time simply ran out. Unexpected senders do not change the status. Without expected readers
    // one answered report is enough.
    const bool ok = expected.size() ? expected.allReported() : receiver.answered() > 0;
    if (json) {
        json::ListenSummary summary;
        summary.reports = receiver.answered();
        summary.senders = receiver.tallies().size();
        summary.expected = expected.size();
        summary.reported = expected.reported();
        summary.missing = missing;
        summary.unexpected = unknown;
        summary.refusedConnections = receiver.refusedConnections();
        summary.timedOutConnections = receiver.timedOutConnections();
        summary.stalledConnections = receiver.stalledConnections();
        summary.unanswered = receiver.unanswered();
        summary.descriptorPauses = receiver.descriptorPauses();
        summary.droppedSenders = receiver.droppedSenders();
        summary.droppedLines = droppedLines;
        json::printLine(json::listenSummary(summary));
        return ok ? EXIT_OK : EXIT_READER;
    }
    out(QStringLiteral("%1 report(s) from %2 sender(s)")
            .arg(receiver.answered())
            .arg(receiver.tallies().size()));
    if (expected.size())
        out(QStringLiteral("%1 of %2 expected readers reported")
                .arg(expected.reported())
                .arg(expected.size()));
    for (const QString &s : missing)
        out(QStringLiteral("not reported: %1").arg(tableCell(s)));
    // The SN is the sender's own text, so it is made fit for one line and filled in last, where a
    // percent sign in it can do no harm.
    for (const site::SenderTally &t : unknown)
        out(QStringLiteral("not expected: %1 (%2 report(s), last SN %3)")
                .arg(t.address.toString())
                .arg(t.count)
                .arg(tableCell(t.lastSn)));
    // Each counter from here on gets its line only when it is not zero, so an undisturbed run ends
    // with a short summary.
    if (receiver.refusedConnections())
        out(QStringLiteral("%1 connection(s) closed over the limit of %2 (the longest idle first)")
                .arg(receiver.refusedConnections())
                .arg(receiver.maxConnections()));
    if (receiver.timedOutConnections())
        out(QStringLiteral("%1 connection(s) closed: nothing sent for %2 s, or a request not "
                           "finished within %3 s")
                .arg(receiver.timedOutConnections())
                .arg(site::ReportReceiver::IDLE_TIMEOUT_MS / 1000)
                .arg(site::ReportReceiver::HEADER_TIMEOUT_MS / 1000));
    if (receiver.stalledConnections())
        out(QStringLiteral("%1 connection(s) dropped: they did not read their replies")
                .arg(receiver.stalledConnections()));
    if (receiver.unanswered())
        out(QStringLiteral("%1 report(s) whose reply could not be written (not counted)")
                .arg(receiver.unanswered()));
    if (receiver.descriptorPauses())
        out(QStringLiteral("%1 time(s) out of file descriptors: new connections waited")
                .arg(receiver.descriptorPauses()));
    if (receiver.droppedSenders())
        out(QStringLiteral("%1 report(s) from senders past the first %2 not tallied")
                .arg(receiver.droppedSenders())
                .arg(site::ReportReceiver::MAX_SENDERS));
    // Said only when no readers were expected. Otherwise the "not reported" lines above already
    // explain the status.
    if (!ok && !expected.size())
        err(QStringLiteral("readerctl: no report arrived"));
    return ok ? EXIT_OK : EXIT_READER;
}

} // namespace

// Goes from what can be refused locally to what touches the network: options, plan, journal and
// port first, then the search for readers, then the wait for reports and the summary. Each step
// before the wait returns its own exit status on failure, so the steps after it may rely on it.
// Only a run that got as far as waiting prints a summary, and its status comes from
// printSummary().
int runListen(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("http"),
                                QStringLiteral("TCP, each request ending at its empty line."),
                                QStringLiteral("PORT")));
    args.add(QCommandLineOption(QStringLiteral("tcp"), QStringLiteral("TCP, one report a line."),
                                QStringLiteral("PORT")));
    args.add(QCommandLineOption(QStringLiteral("udp"),
                                QStringLiteral("UDP, one report a datagram."),
                                QStringLiteral("PORT")));
    args.add(QCommandLineOption(QStringLiteral("expect"),
                                QStringLiteral("The readers of this site plan's reader column."),
                                QStringLiteral("PLAN.csv")));
    args.add(QCommandLineOption(QStringLiteral("expect-discovered"),
                                QStringLiteral("The readers that answer a search now.")));
    args.add(QCommandLineOption(QStringLiteral("until-all"),
                                QStringLiteral("End once every expected reader reported.")));
    args.add(QCommandLineOption(QStringLiteral("duration"), QStringLiteral("End after S seconds."),
                                QStringLiteral("S")));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("One JSON object a line, the summary last.")));
    args.addJournalOption();
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 0, 0))
        return *stop;

    QString error;
    std::optional<site::ReportKind> kind;
    QString portText;
    int kinds = 0;
    // With several of the three options the last one would win here, but the count below refuses
    // that, so after it `kind` is set and `portText` belongs to it.
    for (const auto &[name, k] : {std::make_pair("http", site::ReportKind::TcpHttp),
                                  std::make_pair("tcp", site::ReportKind::Tcp),
                                  std::make_pair("udp", site::ReportKind::Udp)}) {
        if (args.isSet(QLatin1String(name))) {
            ++kinds;
            kind = k;
            portText = args.value(QLatin1String(name));
        }
    }
    if (kinds != 1)
        return fail(EXIT_USAGE, QStringLiteral("give one of --http PORT, --tcp PORT, --udp PORT"));
    int port = 0;
    // The range keeps the later cast to quint16 exact and rules out port 0, for which the system
    // would pick a port itself.
    if (!numberOption(portText, 1, 65535, port, site::reportKindName(*kind), error))
        return fail(EXIT_USAGE, error);
    const bool json = args.isSet(QStringLiteral("json"));
    const bool untilAll = args.isSet(QStringLiteral("until-all"));
    int duration = 0;
    // From one second to 604800, which is one week. 0 cannot be given, so it is free to mean that
    // there is no time limit.
    if (args.isSet(QStringLiteral("duration")) &&
        !numberOption(args.value(QStringLiteral("duration")), 1, 7 * 24 * 3600, duration,
                      QStringLiteral("duration"), error))
        return fail(EXIT_USAGE, error);
    const bool fromPlan = args.isSet(QStringLiteral("expect"));
    const bool fromSearch = args.isSet(QStringLiteral("expect-discovered"));
    if (fromPlan && fromSearch)
        return fail(EXIT_USAGE, QStringLiteral("give --expect or --expect-discovered, not both"));
    // Without expected readers there would be nobody to wait for.
    if (untilAll && !fromPlan && !fromSearch)
        return fail(EXIT_USAGE,
                    QStringLiteral("--until-all needs --expect or --expect-discovered"));

    site::ExpectedReaders expected;
    if (fromPlan) {
        if (auto stop = readExpected(args.value(QStringLiteral("expect")), expected))
            return *stop;
    }

    site::Journal journal;
    if (auto stop = openJournal(journal, args))
        return *stop;
    // As servers do: every descriptor the system allows, and the connection
    // bound sized from it.
    site::raiseDescriptorLimit();
    // The port is taken before any search, so that a port in use stops the
    // run before anything is sent.
    site::ReportReceiver receiver;
    if (!receiver.listen(*kind, quint16(port), &error))
        return fail(EXIT_USAGE,
                    QStringLiteral("port %1 could not be opened: %2").arg(port).arg(error));

    // A plan row that names a reader is found by a search for that name, so
    // that its reports count by the address it reports from.
    if (fromSearch || expected.hasNamesOnly()) {
        // Lives only in this block, so the client is gone before the wait for reports begins.
        site::Client client;
        if (auto stop = openClient(client, args.clientOptions))
            return *stop;
        site::DiscoveryOptions options;
        options.timeoutMs = args.searchTimeMs;
        options.scan = args.scan;
        const QList<site::ReaderInfo> readers = discover(client, options, &error);
        if (!error.isEmpty())
            return fail(EXIT_USAGE, error);
        // An empty search result is treated differently in the two cases: a plan still lists its
        // readers, so the run goes on with those names unresolved, while a search that finds
        // nobody leaves nothing to expect and stops the run.
        if (fromPlan) {
            expected.resolveNames(readers);
        } else {
            if (readers.isEmpty())
                return fail(EXIT_READER, QStringLiteral("no reader answered the search, so none is "
                                                        "expected: check the network, or give "
                                                        "--expect PLAN.csv"));
            QList<quint32> addresses;
            for (const site::ReaderInfo &r : readers)
                addresses << r.address;
            // One check for all the addresses together. It can show a second holder of an address
            // that the search result alone does not reveal.
            const auto holders = checkHolders(client, addresses);
            QStringList conflicts;
            for (const site::ReaderInfo &r : readers) {
                const QString c = site::identityConflict(readers, r);
                // A conflict within the search result comes first, and the holders are asked only
                // when there is none. One entry is added per reader, empty ones too, so that both
                // lists passed to fromDiscovery() have the same length and order.
                conflicts << (c.isEmpty() ? holders.value(r.address).conflict() : c);
                if (!conflicts.last().isEmpty())
                    err(QStringLiteral("warning: %1: %2; its reports count only by their SN")
                            .arg(tableCell(r.name), conflicts.last()));
            }
            expected = site::ExpectedReaders::fromDiscovery(readers, conflicts);
        }
    }

    // On standard error, also with --json: a script waits for this line.
    err(QStringLiteral("listening on %1 port %2%3")
            .arg(site::reportKindName(*kind).toUpper())
            .arg(port)
            .arg(expected.size() ? QStringLiteral(" for %1 expected reader(s)").arg(expected.size())
                                 : QString()));

    // 0 stands for a run that is not recorded; both waitForReports() and the finishing step below
    // test for it. The run is begun only after the port and the search have succeeded, so a start
    // that fails there leaves no run in the journal.
    qint64 run = 0;
    if (journal.isOpen()) {
        const auto id = journal.beginAcceptance(site::reportKindName(*kind), port);
        if (!id)
            return fail(EXIT_USAGE, journal.lastError());
        run = *id;
    }
    // From here on printing never waits for whoever reads the output: a
    // pipe that is not read must not stop the answering, nor the end.
    std::signal(SIGPIPE, SIG_IGN);
    OutputQueue queue(STDOUT_FILENO);
    // The queue is a local object, so this pointer has to be taken back before the function
    // returns.
    setStdoutQueue(&queue);
    waitForReports(receiver, expected, json, untilAll, duration, journal, run);
    if (run)
        journal.finishAcceptance(run);
    // The summary counts what was dropped before it; it is dropped itself
    // only when the queue is still full.
    const qint64 droppedBefore = queue.dropped();
    const int status = printSummary(receiver, expected, json, droppedBefore);
    // Waits at most OUTPUT_DRAIN_MS, 2000 ms, for the lines still queued; false means that some
    // are left.
    const bool written = queue.drain(OUTPUT_DRAIN_MS);
    // Only after the drain, and before the queue is destroyed, so that later output does not go to
    // an object that is gone.
    setStdoutQueue(nullptr);
    // Asked again rather than taken from `droppedBefore`, because the summary itself may have been
    // dropped since. Lost output is reported but does not change the exit status, which speaks
    // only of the readers.
    if (queue.dropped() || !written)
        err(QStringLiteral("readerctl: standard output was not read: %1 line(s) dropped, %2 not "
                           "written")
                .arg(queue.dropped())
                .arg(written ? 0 : queue.waiting()));
    return status;
}
} // namespace readerctl
