// readerctl's documents for programs (--json): one JSON document on standard
// output per run, built here so that every command names things alike. The
// field names are an interface (docs/readerctl-json.md describes them).
#pragma once

#include "site/readerdiscovery.h"
#include "site/readerjob.h"
#include "site/reportreceiver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace readerctl::json
{

// Prints a document on standard output and notes that one was printed.
void print(const QJsonObject &document);
bool printed();

// A field's value as get prints it: numbers as numbers, the rest as text.
QJsonValue fieldValue(const proto::FieldInfo &field, const proto::ParameterBlock &block);
// Every named field of a block, {name: value}.
QJsonObject fields(const proto::ParameterBlock &block);
// A reader's name as it sent it, or null when it is not known.
QJsonValue nameOf(const QString &name);

// One reader a search found: name, address, mode, netmask, gateway,
// server_addr, server_port.
QJsonObject discovered(const site::ReaderInfo &reader);

// One reader's write (set, restore, a row of apply). `label` is the reader as
// given, `name` its name as a search found it (else the name the write
// confirmed at the address, else null).
QJsonObject writeResult(const QString &label, const QString &name, const site::WriteOutcome &o);
// A reader that was not written: result "not found" (with the reason) or
// "not sent" (another row refused the plan).
QJsonObject unwritten(const QString &label, const QString &result, const QString &reason);
// The document of set, restore and apply: the readers' results and a summary.
QJsonObject writeDocument(const QString &command, bool dryRun, const QJsonArray &readers);

// What a command that stopped before a document was printed says.
QJsonObject failureDocument(const QString &command, const QString &error);

// ---- listen: JSON lines, one object per report, the summary last.
// Prints an object on one line of standard output, at once (also into a pipe).
void printLine(const QJsonObject &object);

// A report's arrival time as listen prints it: local time, ISO 8601 with
// milliseconds.
QString reportTime(qint64 msecs);
// A report's Status and InOut as words: "success in", "fail", "out", "".
QString reportStatus(const Report &report);

// One report: time, address, port, sn, card, machine, status, and reader (the
// expected reader it belongs to, null when none or none expected).
QJsonObject report(const site::ReportEvent &event, const QString &reader);

// What listen heard in all.
struct ListenSummary {
    qint64 reports = 0;
    int senders = 0;
    int expected = 0;
    int reported = 0;
    QStringList missing;                 // the expected readers that did not report
    QList<site::SenderTally> unexpected; // the senders that belong to no expected reader
    qint64 refusedConnections = 0;
    qint64 timedOutConnections = 0;
    qint64 stalledConnections = 0;
    qint64 unanswered = 0;
    qint64 descriptorPauses = 0;
    qint64 droppedSenders = 0;
    qint64 droppedLines = 0;
};
// {"summary": {reports, senders, expected, reported, missing: [label],
//  unexpected: [{address, reports}], refused_connections, timed_out_connections,
//  stalled_connections, unanswered, descriptor_pauses, dropped_senders,
//  dropped_lines}}
QJsonObject listenSummary(const ListenSummary &summary);

} // namespace readerctl::json
