// The commands over the journal: journal (what was done to readers), drift
// (what changed on them since) and report (the handover document).
#include "readerctl/commands.h"
#include "readerctl/common.h"
#include "readerctl/jsonreport.h"

#include "protocol/conversions.h"
#include "site/csv.h"
#include "site/drift.h"
#include "site/handover.h"
#include "site/handoverreport.h"
#include "site/history.h"
#include "site/journal.h"
#include "site/localnetworks.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace readerctl
{

namespace
{

// Readers drift reads at once, each asked its name, block, name again and
// version in turn: the time goes to waiting for replies, hardly to work.
constexpr int DRIFT_READS_AT_ONCE = 64;

// Times as the journal's readers want them: UTC, to the second.
QString timeText(const QDateTime &t)
{
    // The 'Z' stands in quotes in the format and is printed as a plain letter, so it tells the
    // truth because toUTC() runs first. A local 09:00:00 at UTC+1 comes out as 08:00:00Z.
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'"));
}

// Each step of a write is named as far as it got: a value that went out without a reply gives
// "sent, not acknowledged", a full success "sent, acknowledged, verified". Verification is
// mentioned only for an acknowledged value, because without a reply there is no result to report
// on it.
QString flagsText(const site::FieldRecord &f)
{
    QStringList flags;
    flags << (f.sent ? QStringLiteral("sent") : QStringLiteral("not sent"));
    if (f.sent)
        flags << (f.acknowledged ? QStringLiteral("acknowledged")
                                 : QStringLiteral("not acknowledged"));
    if (f.acknowledged)
        flags << (f.verified ? QStringLiteral("verified") : QStringLiteral("not verified"));
    return flags.join(QStringLiteral(", "));
}

// The four texts go into one arg() call, which fills all the markers in a single pass; with
// chained calls a "%1" inside a user or host name would be taken for a marker. The space before
// the version belongs to the version, so an entry without one ends in "(tool)".
QString whoText(const site::HistoryEntry &e)
{
    return QStringLiteral("%1@%2 (%3%4)")
        .arg(e.user, e.host, e.tool,
             e.toolVersion.isEmpty() ? QString() : QLatin1Char(' ') + e.toolVersion);
}

// The journal opened for reading: nullopt, or the status to stop with.
std::optional<int> openForReading(site::Journal &journal)
{
    // The journal is the default one, as the commands here declare no journal option. It is not
    // opened just for looking: runDrift later records its reads through the same object.
    if (journal.open(site::defaultJournalPath(),
                     site::currentIdentity(QStringLiteral("readerctl"),
                                           QStringLiteral(READERTOOLS_VERSION))))
        return std::nullopt;
    return fail(EXIT_USAGE, journal.lastError());
}

// A status in the return value means stop, and nullopt means go on. Nullopt comes back both when
// --since was read and when it was not given; in the second case the caller's since keeps the null
// value it was built with.
std::optional<int> sinceOption(const Arguments &args, QDateTime &since)
{
    if (!args.isSet(QStringLiteral("since")))
        return std::nullopt;
    // The current time goes in with the text because a span back, such as 7d, needs a moment to
    // count from.
    const auto t =
        site::parseSince(args.value(QStringLiteral("since")), QDateTime::currentDateTime());
    if (!t)
        return fail(EXIT_USAGE, QStringLiteral("--since takes a date (2026-12-01), a time "
                                               "(2026-12-01T08:00, local unless Z or an offset "
                                               "is given) or a span back (7d, 12h, 30m), not "
                                               "\"%1\"")
                                    .arg(args.value(QStringLiteral("since"))));
    since = *t;
    return std::nullopt;
}

// Declared once for journal and report, so both take the same forms. The name has to stay the one
// that sinceOption looks up.
QCommandLineOption sinceOptionDeclared()
{
    return QCommandLineOption(QStringLiteral("since"),
                              QStringLiteral("Only what happened from TIME on (2026-12-01, "
                                             "2026-12-01T08:00, 7d, 12h)."),
                              QStringLiteral("TIME"));
}

// Turns one history entry into the object that journal --json lists. Values that do not apply
// become null or are left out rather than false or empty, so that a program can tell a read from a
// write that failed.
QJsonObject historyJson(const site::HistoryEntry &e)
{
    QJsonArray fields;
    for (const site::FieldRecord &f : e.fields) {
        QJsonObject o{{QStringLiteral("field"), f.field},
                      {QStringLiteral("before"), f.before},
                      {QStringLiteral("after"), f.after}};
        // Nothing is sent in a read, so its fields carry no sent, acknowledged or verified key at
        // all. A program should test for the keys or look at "write" first.
        if (e.write) {
            o.insert(QStringLiteral("sent"), f.sent);
            o.insert(QStringLiteral("acknowledged"), f.acknowledged);
            o.insert(QStringLiteral("verified"), f.verified);
        }
        fields.append(o);
    }
    // The keys are the same for a read and a write. "changed" is null for a read and "reason" is
    // null when there is none, while "warnings" and "fields" stay arrays even when empty.
    return QJsonObject{
        {QStringLiteral("time"), site::journalTime(e.time)},
        {QStringLiteral("reader"), e.readerName},
        {QStringLiteral("address"), e.address},
        {QStringLiteral("kind"), e.kind},
        {QStringLiteral("write"), e.write},
        {QStringLiteral("result"), e.result},
        {QStringLiteral("changed"), e.write ? QJsonValue(e.changed) : QJsonValue()},
        {QStringLiteral("reason"), e.reason.isEmpty() ? QJsonValue() : QJsonValue(e.reason)},
        {QStringLiteral("warnings"), QJsonArray::fromStringList(e.warnings)},
        {QStringLiteral("user"), e.user},
        {QStringLiteral("host"), e.host},
        {QStringLiteral("tool"), e.tool},
        {QStringLiteral("tool_version"), e.toolVersion},
        {QStringLiteral("fields"), fields},
    };
}

// Each row has the fifteen columns of the header: eight that describe the entry and seven for one
// field of it. A column added to the header has to be added to both kinds of row below as well.
void printHistoryCsv(const QVector<site::HistoryEntry> &entries)
{
    out(QStringLiteral("time,reader,address,kind,result,user,host,tool,field,before,after,sent,"
                       "acknowledged,verified,reason"));
    for (const site::HistoryEntry &e : entries) {
        // These eight cells are repeated on each row of the entry, so a write of three fields
        // gives three rows that can be sorted or filtered on their own.
        const QStringList head{site::journalTime(e.time),
                               e.readerName,
                               e.address,
                               e.kind,
                               e.result,
                               e.user,
                               e.host,
                               e.tool};
        // An entry without fields, such as a write that got nowhere, still gets one row: the eight
        // head cells, six empty ones and the reason make fifteen. The loop over the fields then
        // adds nothing.
        if (e.fields.isEmpty())
            out(site::csvTextLine(head + QStringList{{}, {}, {}, {}, {}, {}, e.reason}));
        // A write shows 1 or 0 here and a read an empty cell, so a read cannot be mistaken for a
        // write whose value was not sent.
        auto flag = [&e](bool b) { return e.write ? QString::number(int(b)) : QString(); };
        for (const site::FieldRecord &f : e.fields)
            out(site::csvTextLine(head + QStringList{f.field, f.before, f.after, flag(f.sent),
                                                     flag(f.acknowledged), flag(f.verified),
                                                     e.reason}));
    }
}

// The form for people. Only here are unchanged reads skipped; the JSON and CSV forms keep them, so
// the number of entries can differ between the forms.
void printHistory(const QVector<site::HistoryEntry> &entries)
{
    for (const site::HistoryEntry &e : entries) {
        // A read that found the reader as it was known says nothing new.
        if (!e.write && e.result == QLatin1String("unchanged"))
            continue;
        QString line = QStringLiteral("%1  %2 (%3)  ")
                           .arg(timeText(e.time), tableCell(e.readerName), e.address);
        // A write prints its result as it was recorded. A read's result is a short word such as
        // "first" or "changed", which is spelled out because it says how the reader compares with
        // an earlier state, not whether a command worked.
        if (e.write)
            line += QStringLiteral("%1 by %2: %3").arg(e.kind, whoText(e), e.result);
        else
            line +=
                QStringLiteral("%1 by %2: %3")
                    .arg(e.kind, whoText(e),
                         e.result == QLatin1String("changed")
                             ? QStringLiteral("changed since its last known state")
                         : e.result == QLatin1String("first") ? QStringLiteral("first known state")
                                                              : QStringLiteral("unchanged"));
        if (!e.reason.isEmpty())
            line += QStringLiteral(" (%1)").arg(e.reason);
        out(line);
        for (const site::FieldRecord &f : e.fields)
            out(e.write ? QStringLiteral("    %1: %2 → %3  [%4]")
                              .arg(f.field, tableCell(f.before), tableCell(f.after), flagsText(f))
                        : QStringLiteral("    %1: %2 → %3")
                              .arg(f.field, tableCell(f.before), tableCell(f.after)));
        for (const QString &w : e.warnings)
            out(QStringLiteral("    warning: %1").arg(w));
    }
}

} // namespace

// Options are settled before the journal is opened, and the history is then fetched once and
// printed in one of three forms. The optional positional argument limits it to one reader.
int runJournal(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(sinceOptionDeclared());
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document with every entry.")));
    args.add(
        QCommandLineOption(QStringLiteral("csv"), QStringLiteral("Print CSV, one row per field.")));
    if (auto stop = args.parse(arguments, 0, 1))
        return *stop;
    if (args.isSet(QStringLiteral("json")) && args.isSet(QStringLiteral("csv")))
        return fail(EXIT_USAGE, QStringLiteral("give --json or --csv, not both"));
    site::JournalFilter filter;
    if (!args.positional().isEmpty())
        filter.reader = args.positional().at(0);
    if (auto stop = sinceOption(args, filter.since))
        return *stop;
    site::Journal journal;
    if (auto stop = openForReading(journal))
        return *stop;
    // The reader and the time limit are both in the filter, so the three forms below get the same
    // entries and need no filtering of their own.
    const QVector<site::HistoryEntry> entries = site::readerHistory(journal, filter);
    if (args.isSet(QStringLiteral("json"))) {
        QJsonArray list;
        for (const site::HistoryEntry &e : entries)
            list.append(historyJson(e));
        // An empty history still gives a full document with an empty list. The notice that nothing
        // was recorded belongs to the text form alone.
        json::print(QJsonObject{{QStringLiteral("journal"), journal.path()},
                                {QStringLiteral("entries"), list}});
    } else if (args.isSet(QStringLiteral("csv"))) {
        printHistoryCsv(entries);
    } else {
        printHistory(entries);
        if (entries.isEmpty())
            err(QStringLiteral("nothing recorded%1 in %2")
                    .arg(filter.reader.isEmpty() ? QString()
                                                 : QStringLiteral(" for %1").arg(filter.reader),
                         journal.path()));
    }
    // Asking for a reader that has no entries is answered with EXIT_READER, so a script can notice
    // a mistyped name. An empty journal without a name, or with just --since, is no failure.
    return entries.isEmpty() && !filter.reader.isEmpty() ? EXIT_READER : EXIT_OK;
}

namespace
{

// The networks a drift run searched: the local ones and the --scan ranges.
std::function<bool(quint32)> searchedNetworks(const Arguments &args)
{
    // Both lists are copied into the returned function, which is used after this one has ended.
    // The local addresses are those at the time of this call, and the ranges are the same
    // args.scan that the search itself was given.
    const QList<site::LocalAddress> local = site::localIpv4Addresses();
    const QList<site::AddressRange> scan = args.scan;
    return [local, scan](quint32 a) {
        for (const site::LocalAddress &l : local)
            if ((a & l.netmask) == (l.ip & l.netmask))
                return true;
        for (const site::AddressRange &r : scan)
            if (a >= r.first && a <= r.last)
                return true;
        return false;
    };
}

// Tells when and from whom the last known state came. An entry without a valid time has no such
// state and gives an empty text.
QString knownText(const site::DriftEntry &e)
{
    if (!e.knownAt.isValid())
        return QString();
    return QStringLiteral("%1 (%2 by %3)").arg(timeText(e.knownAt), e.knownSource, e.knownBy);
}

// In each difference a is the state the journal knew and b is what the reader holds now; swapping
// them would turn the change round.
QJsonObject driftJson(const site::DriftEntry &e)
{
    QJsonArray fields;
    for (const site::FieldDifference &d : e.fields)
        fields.append(QJsonObject{{QStringLiteral("field"), QString::fromLatin1(d.field->name)},
                                  {QStringLiteral("known"), QString::fromStdString(d.a)},
                                  {QStringLiteral("now"), QString::fromStdString(d.b)}});
    QJsonObject known;
    // Without a valid time the object stays empty and is written as null below, which tells "no
    // known state" apart from a state with empty values.
    if (e.knownAt.isValid())
        known = QJsonObject{{QStringLiteral("time"), site::journalTime(e.knownAt)},
                            {QStringLiteral("source"), e.knownSource},
                            {QStringLiteral("by"), e.knownBy},
                            {QStringLiteral("address"), e.knownAddress}};
    return QJsonObject{
        {QStringLiteral("name"), e.name},
        {QStringLiteral("address"), e.address},
        {QStringLiteral("status"), QString::fromLatin1(site::driftKindName(e.kind))},
        {QStringLiteral("fields"), fields},
        {QStringLiteral("unnamed_bytes"), qint64(e.unnamedBytes)},
        {QStringLiteral("known"), known.isEmpty() ? QJsonValue() : QJsonValue(known)},
        {QStringLiteral("error"), e.error.isEmpty() ? QJsonValue() : QJsonValue(e.error)},
    };
}

} // namespace

// Compares what the journal last knew of the readers with what they answer now, then records the
// new reads. The journal is opened before the client, so a journal that cannot be opened stops the
// run before any reader is asked.
int runDrift(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("json"),
                                QStringLiteral("Print one JSON document with every reader.")));
    args.addReaderOptions();
    if (auto stop = args.parse(arguments, 0, 0))
        return *stop;
    site::Journal journal;
    if (auto stop = openForReading(journal))
        return *stop;
    site::Client client;
    if (auto stop = openClient(client, args.clientOptions))
        return *stop;
    site::DiscoveryOptions options;
    options.timeoutMs = args.searchTimeMs;
    options.scan = args.scan;
    QString error;
    const std::optional<ReadSite> found =
        discoverAndRead(client, options, DRIFT_READS_AT_ONCE, &error);
    // A result that comes with an error text is dropped too, so nothing from it is compared or
    // recorded.
    if (!found || !error.isEmpty())
        return fail(EXIT_USAGE, error);
    // The three lists run in parallel: index i means the same reader in each. They are references
    // into found, which has to live as long as they are used.
    const QList<site::ReaderInfo> &readers = found->readers;
    const QVector<site::BlockResult> &blocks = found->blocks;
    const QVector<QString> &versions = found->versions;
    QVector<site::ReaderNow> now;
    QVector<site::Journal::Read> reads;
    for (int i = 0; i < readers.size(); ++i) {
        site::ReaderNow r;
        r.name = readers[i].name;
        r.address = readers[i].address;
        r.version = versions[i];
        // A reader that was found but could not be read goes into now with its error, yet not into
        // reads. It can so be reported as unread instead of missing, and the journal gets no state
        // for it.
        if (blocks[i].ok) {
            r.block = blocks[i].block;
            reads.append({r.name, r.address, blocks[i].block, r.version});
        } else {
            r.error = blocks[i].error;
        }
        now.append(r);
    }
    // This has to come before recordReads. Once the new reads are in the journal, lastStates()
    // would give back what was just read and the changes would vanish from the comparison.
    const QVector<site::DriftEntry> entries =
        site::findDrift(journal.lastStates(), now, searchedNetworks(args));
    // What this run read is the state the next one compares with; the
    // journal keeps what changed.
    if (!journal.recordReads(reads, QStringLiteral("drift")))
        err(QStringLiteral("warning: %1").arg(journal.lastError()));
    // A reader that could not be read may have drifted too.
    const bool drifted = site::anyDrift(entries) ||
                         std::any_of(entries.begin(), entries.end(), [](const site::DriftEntry &e) {
                             return e.kind == site::DriftEntry::Kind::Unread;
                         });
    // The document lists every entry, unchanged ones included, while the text form passes over
    // those. Both forms end with the same exit status.
    if (args.isSet(QStringLiteral("json"))) {
        QJsonArray list;
        for (const site::DriftEntry &e : entries)
            list.append(driftJson(e));
        json::print(QJsonObject{{QStringLiteral("command"), QStringLiteral("drift")},
                                {QStringLiteral("drift"), drifted},
                                {QStringLiteral("readers"), list}});
        return drifted ? EXIT_READER : EXIT_OK;
    }
    int changed = 0, added = 0, missing = 0, unread = 0;
    for (const site::DriftEntry &e : entries) {
        const QString head = QStringLiteral("%1  %2  ").arg(tableCell(e.name), e.address);
        switch (e.kind) {
        case site::DriftEntry::Kind::Unchanged:
            break;
        case site::DriftEntry::Kind::Changed:
            ++changed;
            out(head + QStringLiteral("changed since %1").arg(knownText(e)));
            for (const site::FieldDifference &d : e.fields)
                out(QStringLiteral("    %1: %2 → %3")
                        .arg(QString::fromLatin1(d.field->name),
                             tableCell(QString::fromStdString(d.a)),
                             tableCell(QString::fromStdString(d.b))));
            // A block can differ in bytes that no named field covers. Without this line such a
            // change could be announced with nothing below it to explain it.
            if (e.unnamedBytes)
                out(QStringLiteral("    (%1 byte(s) outside the named fields)")
                        .arg(e.unnamedBytes));
            break;
        case site::DriftEntry::Kind::New:
            ++added;
            out(head + QStringLiteral("new: never recorded before"));
            break;
        case site::DriftEntry::Kind::Missing:
            ++missing;
            out(head + QStringLiteral("missing: does not answer; last known %1").arg(knownText(e)));
            break;
        case site::DriftEntry::Kind::Unread:
            ++unread;
            out(head + QStringLiteral("not read: %1").arg(e.error));
            break;
        }
    }
    // The counts go to standard error, so standard output holds just the readers worth looking at.
    // The first number is the size of the search result; missing readers did not answer and are
    // not part of it.
    err(QStringLiteral("%1 reader(s) answered: %2 changed, %3 new, %4 missing, %5 not read")
            .arg(readers.size())
            .arg(changed)
            .arg(added)
            .arg(missing)
            .arg(unread));
    return drifted ? EXIT_READER : EXIT_OK;
}

// Everything that can be refused cheaply, such as the file name, an existing file or a bad time,
// is checked before the journal is read and the report is built.
int runReport(const Command &command, const QStringList &arguments)
{
    Arguments args(command);
    args.add(QCommandLineOption(QStringLiteral("out"),
                                QStringLiteral("Write the report to FILE: .html (one file, the "
                                               "pictures inside) or .pdf."),
                                QStringLiteral("FILE")));
    args.add(sinceOptionDeclared());
    args.add(
        QCommandLineOption(QStringLiteral("force"), QStringLiteral("Replace FILE if it exists.")));
    if (auto stop = args.parse(arguments, 0, 0))
        return *stop;
    const QString file = args.value(QStringLiteral("out"));
    // The ending alone picks the format, in upper or lower case: "Site.PDF" gives a PDF,
    // "site.htm" HTML. A missing --out leaves an empty name, which is refused together with
    // unknown endings.
    const bool pdf = file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (file.isEmpty() || (!pdf && !file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) &&
                           !file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)))
        return fail(EXIT_USAGE, QStringLiteral("give --out FILE.html or --out FILE.pdf"));
    const bool force = args.isSet(QStringLiteral("force"));
    // Asked early so that no report is built in vain. The same force value goes to writeOutput at
    // the end, which does the writing.
    if (auto stop = checkOutput(file, force))
        return *stop;
    QDateTime since;
    if (auto stop = sinceOption(args, since))
        return *stop;
    site::Journal journal;
    if (auto stop = openForReading(journal))
        return *stop;
    const site::HandoverData data = site::gatherHandover(journal, since);
    const site::HandoverTexts texts;
    QByteArray bytes;
    if (pdf) {
        QString error;
        bytes = site::handoverPdf(data, texts, &error);
        // Empty bytes are the sign that the PDF failed, and the error text says why. Nothing has
        // been written to the file by then.
        if (bytes.isEmpty())
            return fail(EXIT_OUTPUT, error);
    } else {
        bytes = site::handoverHtml(data, texts);
    }
    if (auto stop = writeOutput(file, bytes, force))
        return *stop;
    err(QStringLiteral("%1: %2 reader(s), %3 verified, %4 failed, %5 drifted, %6 journal "
                       "entries")
            .arg(file)
            .arg(data.readers.size())
            .arg(data.verified)
            .arg(data.failed)
            .arg(data.drifted)
            .arg(data.journal.size()));
    // The report has been written by now, even without a reader in it. The hint and EXIT_READER
    // tell the caller that it has nothing to show yet.
    if (data.readers.isEmpty()) {
        err(QStringLiteral("the journal %1 knows no reader yet: readerctl drift records every "
                           "reader that answers")
                .arg(journal.path()));
        return EXIT_READER;
    }
    return EXIT_OK;
}

} // namespace readerctl
