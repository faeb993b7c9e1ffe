// The commands that write: set, restore, apply.
#include "readerctl/commands.h"
#include "readerctl/common.h"
#include "readerctl/jsonreport.h"

#include "protocol/commands.h"
#include "site/batch.h"
#include "site/csv.h"
#include "site/files.h"
#include "site/journal.h"
#include "site/journalwrite.h"
#include "site/planmatch.h"
#include "site/readerjob.h"
#include "site/siteplan.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace readerctl
{

namespace
{

// The texts from site and proto are std::string; fromStdString reads them as UTF-8.
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Each byte takes two lower-case digits with a leading zero, parted by spaces: the bytes 1, 255
// and 16 give "01 ff 10".
QString hexBytes(const std::vector<uint8_t> &bytes)
{
    QStringList parts;
    for (uint8_t b : bytes)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

// The reader by name and address, then each change "field: before → after";
// a dry run adds the count and the commands with their bytes.
void printPlan(const site::WriteOutcome &o, bool dryRun)
{
    // Serves runWrite for a single reader and runItems for a dry run of many, which is why the dry
    // run prints a heading with the reader and indents its changes.
    const site::WritePlan &plan = o.plan;
    if (dryRun)
        out(QStringLiteral("%1 (%2): %3 change(s)")
                .arg(o.name.isEmpty() ? QStringLiteral("?") : tableCell(o.name),
                     ipText(o.addressBefore))
                .arg(plan.changes.size()));
    // Entry i of o.changes tells how far plan.changes[i] got. That list may be shorter than the
    // plan, hence the size check. An acknowledged change gets no remark, so a line without one
    // either arrived or has no record of its progress.
    for (size_t i = 0; i < plan.changes.size(); ++i) {
        QString line =
            (dryRun ? QStringLiteral("  ") : QString()) + text(site::changeText(plan.changes[i]));
        // A write that stopped says how far each change got.
        if (!dryRun && i < o.changes.size() && !o.changes[i].acknowledged)
            line += o.changes[i].sent ? QStringLiteral(" (sent, no reply)")
                                      : QStringLiteral(" (not sent)");
        out(line);
    }
    if (plan.changes.empty())
        out(QStringLiteral("nothing to change"));
    if (!dryRun)
        return;
    // The name is looked up by cmdId and used without a test, so a planned command must be one
    // that proto::findCommand knows.
    for (const site::PlannedCommand &c : plan.commands)
        out(QStringLiteral("command %1 (%2) to port %3, %4 bytes: %5")
                .arg(c.cmdId)
                .arg(QString::fromLatin1(proto::findCommand(c.cmdId)->name))
                .arg(c.port)
                .arg(c.data.size())
                .arg(hexBytes(c.data)));
}

// restore without --with-network: the network fields in which the reader and
// the file differ, which were not written.
void printLeftAlone(const proto::ParameterBlock &reader, const proto::ParameterBlock &saved)
{
    // The saved block goes first into diffBlocks, so a is the file's value and b the reader's.
    // Fields count as network fields when CMD_SET_NETWORK is the command that writes them, which
    // keeps this list in step with what a restore leaves out.
    QStringList fields;
    for (const site::FieldDifference &d : site::diffBlocks(saved, reader))
        if (proto::writingCommand(*d.field) == proto::CMD_SET_NETWORK)
            fields << QStringLiteral("%1 (file %2, reader %3)")
                          .arg(text(d.field->name), tableCell(text(d.a)), tableCell(text(d.b)));
    // The group is mentioned even when nothing differs, so that the user knows it was not part of
    // the restore.
    if (fields.isEmpty())
        out(QStringLiteral("left alone: the network group (the same in the file)"));
    else
        out(QStringLiteral("left alone: the network group, which differs in %1; "
                           "--with-network restores it")
                .arg(fields.join(QStringLiteral(", "))));
}

// The hint about --force is added only where the outcome says that force is what was lacking; for
// other refusals it would mislead.
QString refusalText(const QString &label, const site::WriteOutcome &o)
{
    QString t = QStringLiteral("%1: %2").arg(label, o.reason);
    if (o.needsForce)
        t += QStringLiteral("; give --force to move it there all the same");
    return t;
}

// --force, for the commands that may move a reader.
QCommandLineOption forceOption()
{
    // Shared by set, restore and apply. In apply it is a different option from --replace-report,
    // which is about a file.
    return QCommandLineOption(QStringLiteral("force"),
                              QStringLiteral("Move a reader even to a network this computer has "
                                             "no address on (it cannot be verified there)."));
}

// A journal that fails once the commands are on their way does not stop them.
void journalTrouble(const QString &error)
{
    err(QStringLiteral("warning: %1").arg(error));
}

// Finds the reader, runs one write and prints it as set and restore do.
int runWrite(const Arguments &args, const site::WriteRequest &request)
{
    // The journal comes before the client, so a real write whose journal cannot be opened ends
    // before anything is sent. A dry run leaves it closed, and the isOpen() test below then skips
    // the recording.
    site::Journal journal;
    if (!request.dryRun)
        if (auto stop = openJournal(journal, args))
            return *stop;
    site::Client client;
    if (auto stop = openClient(client, args.clientOptions))
        return *stop;
    // resolveReader fills in code when it finds no reader, and the value is used just for that
    // case; EXIT_OK is merely its start value.
    int code = EXIT_OK;
    const auto found = resolveReader(client, args, args.positional().at(0), code);
    if (!found)
        return code;
    const ResolvedReader &reader = *found;
    // The address, the name field and the mark that the address is unchecked all come from
    // resolving the argument, so the job works on the reader that was found and not on what the
    // user typed.
    site::ReaderTarget target;
    target.address = reader.address;
    target.nameField = reader.nameField;
    target.addressUnchecked = reader.unchecked;
    // The job points to the client, and the writer to the journal. Locals are destroyed in reverse
    // order, so each goes before the object it points to; keep the declarations in this order.
    site::WriteJob job(&client, target, request);
    site::JournalWriter journalWriter(&journal, journalTrouble);
    if (journal.isOpen())
        journalWriter.watch(&job, args.command());
    // The journal's watch and this connection are both in place before start(), so no signal from
    // the job can come before somebody listens. wait.run() then holds the function here until the
    // job reports that it has finished.
    Wait wait;
    QObject::connect(&job, &site::WriteJob::finished, [&wait] { wait.done(); });
    job.start();
    wait.run();
    // Flushed as soon as the job is done, ahead of the many returns below, so that none of them
    // can leave with entries still pending.
    journalWriter.flush();
    // A copy that is not const, because recheckOutcome may still alter it. The output and the exit
    // status below both come from this copy.
    site::WriteOutcome o = job.outcome();
    // A reader that took the address over during the write is caught here.
    if (o.changed() != site::Changed::No)
        site::recheckOutcome(o, checkHolders(client, {o.addressAfter}).value(o.addressAfter));
    // With --json the document is printed for success and failure alike. Warnings and the failure
    // text go to standard error, so standard output stays one document that a program can parse.
    if (args.isSet(QStringLiteral("json"))) {
        json::print(json::writeDocument(args.command(), request.dryRun,
                                        {json::writeResult(reader.label, reader.name, o)}));
        for (const std::string &w : o.verification.warnings)
            err(QStringLiteral("warning: %1").arg(text(w)));
        // The value of fail() is not used here; the call is for its message. The return below
        // works out the same status, which is EXIT_USAGE for a bad value and EXIT_READER for other
        // failures.
        if (!o.success())
            fail(o.result == site::WriteOutcome::Result::BadValue ? EXIT_USAGE : EXIT_READER,
                 QStringLiteral("%1: %2").arg(reader.label, o.reason));
        return o.success()                                        ? EXIT_OK
               : o.result == site::WriteOutcome::Result::BadValue ? EXIT_USAGE
                                                                  : EXIT_READER;
    }
    // A bad value is the user's mistake and not the reader's, hence EXIT_USAGE. This and the
    // refusal below end before printPlan, since there is no progress to show.
    if (o.result == site::WriteOutcome::Result::BadValue)
        return fail(EXIT_USAGE, o.reason + QStringLiteral(" (nothing was sent)"));
    if (o.result == site::WriteOutcome::Result::Refused)
        return fail(EXIT_READER, refusalText(reader.label, o));
    // No reply and nothing planned means that the reader was silent before a plan existed. If it
    // fell silent later, the plan has content and the code goes on to printPlan, which marks how
    // far each change got.
    if (o.result == site::WriteOutcome::Result::NoReply && o.plan.commands.empty() &&
        o.plan.changes.empty())
        return fail(EXIT_READER, o.reason + QStringLiteral(": check that the reader is on and "
                                                           "reachable"));
    printPlan(o, request.dryRun);
    for (const std::string &w : o.verification.warnings)
        err(QStringLiteral("warning: %1").arg(text(w)));
    // plan.before is the reader's block as it was before the write, so the comparison with the
    // file shows the network values that the reader keeps.
    if (request.kind == site::WriteRequest::Kind::Restore && !request.withNetwork)
        printLeftAlone(o.plan.before, request.saved);
    // Each case turns the result into a closing line and an exit status. Planned, Written and
    // Verified end with EXIT_OK; a write without a check counts as done but is marked as not
    // verified.
    switch (o.result) {
    case site::WriteOutcome::Result::Planned:
        out(QStringLiteral("dry run: nothing sent"));
        return EXIT_OK;
    case site::WriteOutcome::Result::Written:
        out(QStringLiteral("written (not verified)"));
        return EXIT_OK;
    case site::WriteOutcome::Result::Verified:
        if (o.addressAfter != o.addressBefore)
            out(QStringLiteral("verified at %1").arg(ipText(o.addressAfter)));
        else
            out(QStringLiteral("verified"));
        return EXIT_OK;
    case site::WriteOutcome::Result::NotVerified:
        return fail(EXIT_READER,
                    QStringLiteral("%1: not verified: %2; the reader acknowledged but does not "
                                   "hold what was sent, so try again or check the reader")
                        .arg(reader.label, o.reason));
    // Takes the results without a case of their own, among them a NoReply that came after the plan
    // was made; printPlan has already listed the changes by then.
    default:
        return fail(EXIT_READER, QStringLiteral("%1: %2").arg(reader.label, o.reason));
    }
}

} // namespace

// Turns the command line into a WriteRequest and leaves the rest to runWrite. All the assignments
// are parsed and checked first, so a slip in the last one is found before the journal or a reader
// is touched.
int runSet(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("dry-run"),
                                QStringLiteral("Read and plan, print the commands and their data "
                                               "bytes in hex, send nothing.")));
    args.add(QCommandLineOption(QStringLiteral("no-verify"),
                                QStringLiteral("Do not read the block back after writing.")));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document with the reader's result "
                                               "and changes.")));
    args.add(forceOption());
    args.addJournalOption();
    args.addReaderOptions();
    // The first positional argument is the reader and the others are assignments, so 2 to 1000
    // arguments allow 1 to 999 assignments.
    if (auto stop = args.parse(arguments, 2, 1000))
        return *stop;
    // The kind is left at its default here; runRestore sets its own. Verification is on unless
    // --no-verify turns it off, hence the negation below.
    site::WriteRequest request;
    request.force = args.isSet(QStringLiteral("force"));
    request.dryRun = args.isSet(QStringLiteral("dry-run"));
    request.verify = !args.isSet(QStringLiteral("no-verify"));
    // mid(1) steps over the reader's name. The first assignment that does not parse ends the
    // command.
    for (const QString &a : args.positional().mid(1)) {
        site::Assignment assignment;
        std::string error;
        if (!site::parseAssignment(a.toStdString(), assignment, error))
            return fail(EXIT_USAGE, text(error) + QStringLiteral(" (nothing was sent)"));
        request.assignments.push_back(assignment);
    }
    std::string error;
    // parseAssignment sees one assignment at a time. This check gets the whole list, so it is the
    // place for rules between assignments.
    if (!site::checkAssignments(request.assignments, error))
        return fail(EXIT_USAGE, text(error) + QStringLiteral(" (nothing was sent)"));
    return runWrite(args, request);
}

// Works like runSet, but the values come from a saved block instead of assignments. Exactly two
// arguments are taken: the reader and then the file.
int runRestore(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("with-network"),
                                QStringLiteral("Also restore the network group.")));
    args.add(QCommandLineOption(QStringLiteral("dry-run"),
                                QStringLiteral("Print the commands and their data bytes in hex, "
                                               "send nothing.")));
    args.add(QCommandLineOption(QStringLiteral("no-verify"),
                                QStringLiteral("Do not read the block back after writing.")));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document with the reader's result "
                                               "and changes.")));
    args.add(forceOption());
    args.addJournalOption();
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 2, 2))
        return *stop;
    site::WriteRequest request;
    request.kind = site::WriteRequest::Kind::Restore;
    request.force = args.isSet(QStringLiteral("force"));
    // Without --with-network the reader keeps its own network values, and runWrite then says
    // through printLeftAlone which of them differ from the file.
    request.withNetwork = args.isSet(QStringLiteral("with-network"));
    request.dryRun = args.isSet(QStringLiteral("dry-run"));
    request.verify = !args.isSet(QStringLiteral("no-verify"));
    // The file is loaded into the request before a client exists, so a missing or damaged file is
    // reported without any traffic to the reader.
    const proto::FileResult r =
        proto::loadBlockFile(site::localPath(args.positional().at(1)), request.saved);
    if (!r.ok())
        return fail(EXIT_USAGE, site::errorText(r) + QStringLiteral("; nothing was sent"));
    return runWrite(args, request);
}

namespace
{

// Whether two paths name one file (the second must exist).
bool sameFile(const QString &a, const QString &b)
{
    // Compares device and inode numbers instead of the paths, so "plan.csv", "./plan.csv" and a
    // link to it count as the same file.
    struct stat sa {
    }, sb{};
    // The && chain reads the two structures only after both stat calls have succeeded. A report
    // file that does not exist yet makes the first one fail, and the answer is false, as it should
    // be for a new file.
    return ::stat(site::localPath(a).c_str(), &sa) == 0 &&
           ::stat(site::localPath(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Joins the warnings of the write and those of its verification, in this order, on one line for
// the table, the CSV report and the progress lines.
QString warningsText(const site::WriteOutcome &o)
{
    QStringList w;
    for (const std::string &line : o.warnings)
        w << text(line);
    for (const std::string &line : o.verification.warnings)
        w << text(line);
    return w.join(QStringLiteral("; "));
}

// Progress on a terminal: one line redrawn in place.
void drawProgress(int done, int total, int failed, qint64 ms)
{
    // Whole-number division rounds the bar down: 7 of 16 readers give 7 * 30 / 16 = 13 marks and
    // 17 dots, so it is full only when all are done. An empty total shows a full bar instead of
    // dividing by zero, and at 0 ms the rate is 0.0. Seven readers in 2000 ms make 3.5 per second.
    constexpr int WIDTH = 30;
    const int filled = total ? done * WIDTH / total : WIDTH;
    const double rate = ms > 0 ? done * 1000.0 / double(ms) : 0.0;
    std::fprintf(stderr, "\r[%s%s] %d/%d, %d failed, %.1f readers/s ",
                 QByteArray(filled, '#').constData(), QByteArray(WIDTH - filled, '.').constData(),
                 done, total, failed, rate);
    std::fflush(stderr);
}

// Builds the one-line result from the outcome's name, then the reason, the hint about --force and
// the warnings, each only if there is one. The table and the lines for a log both use it.
QString resultText(const site::WriteOutcome &o)
{
    QString r = QString::fromLatin1(site::outcomeName(o.result));
    if (!o.reason.isEmpty())
        r += QStringLiteral(": ") + o.reason;
    if (o.needsForce)
        r += QStringLiteral(" (--force moves it all the same)");
    if (!o.warnings.empty() || !o.verification.warnings.empty())
        r += QStringLiteral(", with warnings: ") + warningsText(o);
    return r;
}

// Refuses a plan with a row that found no reader of its own or one that
// cannot be told apart from another. Without --json the first such row stops
// it; with --json every missing reader is named (in a document listing every
// row) unless a conflict stops it first.
std::optional<int> refuseUnmatched(const QString &planFile, const site::SitePlan &plan,
                                   const QVector<site::RowMatch> &matches, bool json, bool dryRun)
{
    bool missing = false;
    // matches[i] belongs to plan.rows[i]; the line number for the message comes from the row,
    // since blank or other lines may make it differ from the index.
    for (int i = 0; i < matches.size(); ++i) {
        const site::RowMatch &m = matches[i];
        const int line = plan.rows[i].line;
        // The status from fail() is dropped on purpose here: the call prints the message, and the
        // loop goes on to the next row. The refusal itself follows after the loop.
        if (!m.found() && json) {
            // A program learns every reader that is missing, not only the first.
            fail(
                EXIT_READER,
                QStringLiteral("%1: line %2, column 1: %3").arg(planFile).arg(line).arg(m.missing));
            missing = true;
            continue;
        }
        if (!m.found())
            return fail(EXIT_READER, QStringLiteral("%1: line %2, column 1: %3; the plan was "
                                                    "refused, nothing was sent")
                                         .arg(planFile)
                                         .arg(line)
                                         .arg(m.missing));
        // Reached for rows that did find a reader. A conflict ends the check at once, with --json
        // too, and then no document is printed.
        if (!m.conflict.isEmpty())
            return fail(EXIT_READER, QStringLiteral("%1: line %2, column 1: %3; give each reader "
                                                    "a name and an address of its own first; "
                                                    "the plan was refused, nothing was sent")
                                         .arg(planFile)
                                         .arg(line)
                                         .arg(m.conflict));
    }
    if (!missing)
        return std::nullopt;
    // The document covers the whole plan: rows without a reader are "not found", and the others
    // "not sent", because one missing reader stops them all.
    QJsonArray readers;
    for (int i = 0; i < matches.size(); ++i)
        readers.append(matches[i].found()
                           ? json::unwritten(plan.rows[i].reader, QStringLiteral("not sent"),
                                             QStringLiteral("the plan was refused"))
                           : json::unwritten(plan.rows[i].reader, QStringLiteral("not found"),
                                             matches[i].missing));
    json::print(json::writeDocument(QStringLiteral("apply"), dryRun, readers));
    return fail(EXIT_READER, QStringLiteral("the plan was refused, nothing was sent"));
}

// The plan's rows matched to the readers a search finds, as batch items and
// the names the search found; or the exit status that refuses the plan.
std::optional<int> findPlanReaders(site::Client &client, const Arguments &args,
                                   const site::SitePlan &plan, QVector<site::BatchItem> &items,
                                   QStringList &foundNames)
{
    // The checks go from cheap to dear: rows that repeat, then the search, then rows without a
    // reader, then the targets of the plan. Items are filled only after all of them have passed,
    // so a refused plan leaves the two output lists as they were.
    const QString planFile = args.positional().at(0);
    QString error;
    // Every reader must answer a search before anything is sent.
    site::DiscoveryOptions base;
    // These are the user's own settings; planSearch works out from them and the plan what the
    // search really uses.
    base.timeoutMs = args.searchTimeMs;
    base.scan = args.scan;
    const site::PlanSearch search = site::planSearch(plan, base);
    // A negative index means that no row is repeated. This needs just the plan, so it is settled
    // before the network is searched.
    if (search.repeatedRow >= 0) {
        const site::PlanRow &row = plan.rows[search.repeatedRow];
        return fail(EXIT_USAGE, QStringLiteral("line %1, column 1: %2 has a row already; "
                                               "the plan was refused, nothing was sent")
                                    .arg(row.line)
                                    .arg(row.reader));
    }
    // Failure shows in the error text, not in the list. An empty list without an error goes on to
    // the matching, where the rows are then reported as missing.
    const QList<site::ReaderInfo> found = discover(client, search.options, &error);
    if (!error.isEmpty())
        return fail(EXIT_USAGE, error);
    const QVector<site::RowMatch> matches = site::matchPlanRows(plan, found);
    if (auto stop = refuseUnmatched(planFile, plan, matches, args.isSet(QStringLiteral("json")),
                                    args.isSet(QStringLiteral("dry-run"))))
        return *stop;
    // Uses matches[i] for each row, so it has to follow refuseUnmatched, which lets through only
    // plans whose rows all found a reader.
    const site::PlanTargetsCheck targets = site::checkPlanTargets(plan, matches, found);
    if (targets.problem == site::PlanTargetsCheck::Problem::Move)
        return fail(EXIT_USAGE, QStringLiteral("%1: line %2: %3; the plan was refused, nothing "
                                               "was sent")
                                    .arg(planFile)
                                    .arg(plan.rows[targets.row].line)
                                    .arg(text(targets.move)));
    // The check for repeated rows above works on the plan alone. Two rows that are written
    // differently can still lead to the same reader, and this shows only once the search results
    // are in.
    if (targets.problem == site::PlanTargetsCheck::Problem::SameReader)
        return fail(EXIT_USAGE, QStringLiteral("line %1: %2 is the reader of line %3 "
                                               "already; the plan was refused, nothing "
                                               "was sent")
                                    .arg(plan.rows[targets.row].line)
                                    .arg(plan.rows[targets.row].reader)
                                    .arg(plan.rows[targets.earlierRow].line));
    // One item and one name are added per row, so an index means the same reader in plan.rows,
    // items and foundNames. printResults relies on this. The request's verify setting keeps its
    // default, as apply has no --no-verify.
    for (int i = 0; i < plan.rows.size(); ++i) {
        site::BatchItem item;
        item.label = plan.rows[i].reader;
        item.target = matches[i].target;
        item.request.assignments = plan.rows[i].assignments;
        item.request.dryRun = args.isSet(QStringLiteral("dry-run"));
        item.request.force = args.isSet(QStringLiteral("force"));
        items.append(item);
        foundNames.append(matches[i].name);
    }
    return std::nullopt;
}

// Runs the items, with progress on standard error (and, for a dry run
// without --json, each reader's plan on standard output).
QVector<site::WriteOutcome> runItems(site::Client &client, site::Journal &journal,
                                     const QVector<site::BatchItem> &items, int jobs, bool dryRun,
                                     bool json)
{
    // The writer is declared before the batch and so outlives it, which the hook needs because it
    // holds the writer by reference.
    site::JournalWriter journalWriter(&journal, journalTrouble);
    site::Batch batch(&client);
    // The hook hands each job to the journal under the command name "apply". In a dry run the
    // journal was not opened, so no hook is set.
    if (journal.isOpen())
        batch.setJobHook([&journalWriter](int, site::WriteJob *job) {
            journalWriter.watch(job, QStringLiteral("apply"));
        });
    // On a terminal one line is redrawn in place. If standard error goes to a file or a pipe,
    // carriage returns would make a mess of it, so each finished reader gets a line of its own
    // instead.
    const bool terminal = ::isatty(STDERR_FILENO);
    // Several readers are worked on at once and may finish in any order; the index says which item
    // an outcome belongs to. With --json the plans are held back, since they would break up the
    // document on standard output.
    QObject::connect(&batch, &site::Batch::itemFinished,
                     [&](int index, const site::WriteOutcome &o) {
                         if (dryRun && !json)
                             printPlan(o, true);
                         if (!terminal)
                             err(QStringLiteral("%1: %2").arg(items[index].label, resultText(o)));
                     });
    if (terminal)
        QObject::connect(&batch, &site::Batch::progress, [&](int done, int total, int failed) {
            drawProgress(done, total, failed, batch.elapsedMs());
        });
    // All the connections are made before start(), as in runWrite, and the locals they refer to
    // stay alive because the function waits here for the end of the batch.
    Wait wait;
    QObject::connect(&batch, &site::Batch::finished, [&wait] { wait.done(); });
    batch.start(items, jobs);
    wait.run();
    journalWriter.flush();
    // The progress line has no line end of its own; without this the summary would be written on
    // the same line.
    if (terminal)
        std::fputc('\n', stderr);
    return batch.outcomes();
}

// Prints the results (a JSON document or a table on standard output, the
// counts on standard error) and writes the report; returns the exit status.
int printResults(const Arguments &args, const QVector<site::BatchItem> &items,
                 const QStringList &foundNames, const QVector<site::WriteOutcome> &outcomes,
                 const site::ClientStats &stats, qint64 elapsedMs)
{
    // items, foundNames and outcomes are read with one index, so they must have the same length
    // and order, the order of the plan's rows.
    const bool json = args.isSet(QStringLiteral("json"));
    const bool dryRun = args.isSet(QStringLiteral("dry-run"));
    const QString reportFile = args.value(QStringLiteral("report"));
    // This is leave to replace the report file. The option called --force concerns moving readers
    // and plays no part here.
    const bool force = args.isSet(QStringLiteral("replace-report"));
    if (json) {
        QJsonArray readers;
        for (int i = 0; i < items.size(); ++i)
            readers.append(json::writeResult(items[i].label, foundNames[i], outcomes[i]));
        json::print(json::writeDocument(QStringLiteral("apply"), dryRun, readers));
    }
    QStringList report{QStringLiteral("reader,name,address,result,reason,warnings,changed")};
    QVector<QStringList> table{{QStringLiteral("READER"), QStringLiteral("NAME"),
                                QStringLiteral("ADDRESS"), QStringLiteral("RESULT")}};
    // Counts successes of either kind: in a dry run these are plans that could be made, which is
    // why the summary then says "planned" instead of "verified".
    int verified = 0;
    for (int i = 0; i < items.size(); ++i) {
        const site::WriteOutcome &o = outcomes[i];
        if (o.success())
            ++verified;
        table << QStringList{tableCell(items[i].label), tableCell(foundNames[i]),
                             ipText(o.addressBefore), tableCell(resultText(o))};
        // The report keeps result, reason and warnings in columns of their own, where the table
        // puts them in one cell. A dry run sends nothing, so its changed column is set to No
        // without asking the outcome.
        report << site::csvTextLine(
            {items[i].label, foundNames[i], ipText(o.addressBefore),
             QString::fromLatin1(site::outcomeName(o.result)), o.reason, warningsText(o),
             QString::fromLatin1(site::changedName(dryRun ? site::Changed::No : o.changed()))});
    }
    if (!json)
        printTable(table);
    // Failed is what remains: of 40 items with 38 successes, 2 failed. The time, 12500 ms printed
    // as 12.50, includes the search, because runApply starts its clock before it.
    err(QStringLiteral("%1 reader(s): %2 %3, %4 failed in %5 s; %6 requests, %7 retried, %8 "
                       "timed out")
            .arg(items.size())
            .arg(verified)
            .arg(dryRun ? QStringLiteral("planned") : QStringLiteral("verified"))
            .arg(items.size() - verified)
            .arg(double(elapsedMs) / 1000.0, 0, 'f', 2)
            .arg(stats.requests)
            .arg(stats.retried)
            .arg(stats.timedOut));
    // A failed reader outweighs a report that could not be written.
    const int code = verified == items.size() ? EXIT_OK : EXIT_READER;
    // The report is written even if readers failed, since that is when it is needed most. If the
    // file fails as well, its status is returned only when all readers succeeded; otherwise
    // EXIT_READER stands.
    if (!reportFile.isEmpty())
        if (auto stop = writeOutput(
                reportFile, (report.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), force))
            return code == EXIT_OK ? *stop : code;
    return code;
}

} // namespace

// Runs in stages: options and files, the journal, the search that matches rows to readers, the
// writes and the results. Each stage can stop the command, and until runItems starts no reader has
// been changed.
int runApply(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("jobs"),
                                QStringLiteral("Readers worked on at once."), QStringLiteral("N"),
                                QStringLiteral("16")));
    args.add(QCommandLineOption(QStringLiteral("dry-run"),
                                QStringLiteral("Read and plan every reader, print the commands, "
                                               "send nothing.")));
    args.add(QCommandLineOption(QStringLiteral("report"),
                                QStringLiteral("Write the result table to FILE as CSV."),
                                QStringLiteral("FILE")));
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document with every reader's "
                                               "result and changes instead of the table.")));
    args.add(forceOption());
    args.add(QCommandLineOption(QStringLiteral("replace-report"),
                                QStringLiteral("Replace the --report FILE if it exists.")));
    args.addJournalOption();
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 1, 1))
        return *stop;
    // The option carries its own default of 16, so numberOption gets a text even when --jobs is
    // not given. Values outside 1 to 1024 are refused.
    int jobs = 16;
    QString error;
    if (!numberOption(args.value(QStringLiteral("jobs")), 1, 1024, jobs, QStringLiteral("jobs"),
                      error))
        return fail(EXIT_USAGE, error);
    const QString planFile = args.positional().at(0);
    const QString reportFile = args.value(QStringLiteral("report"));
    const bool force = args.isSet(QStringLiteral("replace-report"));
    // The size limit is applied while reading, so a wrong file of great size is turned down before
    // it gets to the parser.
    QByteArray planText;
    const proto::FileResult read = site::readInputFile(planFile, site::PLAN_FILE_LIMIT, planText);
    if (!read.ok())
        return fail(EXIT_USAGE, site::errorText(read) + QStringLiteral("; nothing was sent"));
    // The test against the plan comes first and does not look at --replace-report; otherwise that
    // option would let the report overwrite the plan. Checking now also avoids finding out after
    // the writes that the report has no place to go.
    if (!reportFile.isEmpty()) {
        if (sameFile(reportFile, planFile))
            return fail(EXIT_USAGE, QStringLiteral("--report %1 is the plan itself: give another "
                                                   "file; nothing was sent")
                                        .arg(reportFile));
        if (auto stop = checkOutput(reportFile, force, QStringLiteral("--replace-report")))
            return *stop;
    }
    // The parser can report several mistakes, one on each line of plan.error. They are printed one
    // by one with the file name, so the user can mend them all in one go.
    const site::SitePlan plan = site::parseSitePlan(planText);
    if (!plan.ok) {
        for (const QString &e : plan.error.split(QLatin1Char('\n')))
            err(QStringLiteral("readerctl: %1: %2").arg(planFile, e));
        return fail(EXIT_USAGE,
                    QStringLiteral("%1: the plan was refused, nothing was sent").arg(planFile));
    }

    // As in runWrite, a journal that cannot be opened stops a real run before anything is sent,
    // and a dry run does without one.
    site::Journal journal;
    if (!args.isSet(QStringLiteral("dry-run")))
        if (auto stop = openJournal(journal, args))
            return *stop;
    site::Client client;
    if (auto stop = openClient(client, args.clientOptions))
        return *stop;
    // Started before the search, so the time in the summary is that of the whole work on the
    // network and not of the writes alone.
    QElapsedTimer clock;
    clock.start();

    QVector<site::BatchItem> items;
    QStringList foundNames; // of the items, as the search found them
    if (auto stop = findPlanReaders(client, args, plan, items, foundNames))
        return *stop;
    const bool json = args.isSet(QStringLiteral("json"));
    const bool dryRun = args.isSet(QStringLiteral("dry-run"));
    const QVector<site::WriteOutcome> outcomes =
        runItems(client, journal, items, jobs, dryRun, json);
    return printResults(args, items, foundNames, outcomes, client.stats(), clock.elapsed());
}

} // namespace readerctl
