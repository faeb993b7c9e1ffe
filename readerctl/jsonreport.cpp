/*
 * Builds the JSON documents and lines that readerctl prints for programs. Small converters turn
 * field values, names, change states and times into JSON values, and the object builders put these
 * together into one object per reader or report. writeDocument() then works only from finished
 * reader objects, reading its totals back from the keys that writeResult() and unwritten() set, so
 * those keys have to stay in step across the three. Two functions print, one an indented document
 * and one a single line, and both set the one piece of shared state, a flag that printed()
 * returns.
 */
#include "readerctl/jsonreport.h"

#include "readerctl/common.h"
#include "site/fieldvalues.h"

#include <QDateTime>
#include <QJsonDocument>

#include <cstdio>

namespace readerctl::json
{

namespace
{

// Set by print() and printLine() and not cleared again, so it answers for the whole process.
bool printedOne = false;

// fromStdString() decodes the bytes as UTF-8.
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// A write may have changed the reader once a set command could have reached
// it: after a time-out midway nobody knows, so it counts as changed.
// `changed`: true once a set command was acknowledged (for a dry run: when
// there is something to change), "unknown" when one was sent without a reply.
QJsonValue changedValue(const site::WriteOutcome &o)
{
    // A dry run sends nothing, so the plan itself gives the answer, before changed() is asked.
    if (o.result == site::WriteOutcome::Result::Planned)
        return !o.plan.changes.empty();
    switch (o.changed()) {
    case site::Changed::Yes:
        return true;
    case site::Changed::No:
        return false;
    // Leaves the switch for the shared return below, which also catches a value outside the
    // enumeration.
    case site::Changed::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace

void print(const QJsonObject &document)
{
    // Written as bytes, not through out(): the document escapes control
    // characters itself, and a reader's name must reach the program unchanged.
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    // Written by length and flushed at once, so that the document does not sit in the stdio
    // buffer.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    printedOne = true;
}

bool printed()
{
    return printedOne;
}

QJsonValue fieldValue(const proto::FieldInfo &field, const proto::ParameterBlock &block)
{
    const std::string value = site::valueText(field, block);
    // Decides the JSON type: a numeric field becomes a JSON number, and the others keep the text
    // that valueText() gives.
    if (site::isNumeric(field))
        return QJsonValue(qint64(site::numberOf(field, block)));
    return QJsonValue(text(value));
}

QJsonObject fields(const proto::ParameterBlock &block)
{
    // QJsonObject keeps its keys sorted, so the printed fields come in key order, not in the order
    // of the field table.
    QJsonObject o;
    for (const proto::FieldInfo &f : proto::parameterFields())
        o.insert(text(f.name), fieldValue(f, block));
    return o;
}

QJsonValue nameOf(const QString &name)
{
    // Tests for null, not for empty: a reader that sent an empty name gives "", and only an
    // unknown name gives null.
    return name.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(name);
}

QJsonObject discovered(const site::ReaderInfo &reader)
{
    // The search record carries only the network group, so just fields inside that group may be
    // read from this block.
    const proto::ParameterBlock b =
        proto::ParameterBlock::fromBytes(reader.record.networkGroup(), proto::NETWORK_GROUP_LEN);
    // The result is used without a test, so the field table has to contain a field of this name.
    const proto::FieldInfo &dhcp = *proto::findField("dhcp");
    // valueName() gives an empty string for a number it has no word for. The number is then
    // written as text below, so that "mode" is a string in both cases.
    const std::string mode = proto::valueName(dhcp, site::numberOf(dhcp, b));
    return QJsonObject{
        {QStringLiteral("name"), reader.name},
        {QStringLiteral("address"), ipText(reader.address)},
        {QStringLiteral("mode"),
         mode.empty() ? QString::number(site::numberOf(dhcp, b)) : text(mode)},
        {QStringLiteral("netmask"), ipText(b.u32(proto::field::netmask))},
        {QStringLiteral("gateway"), ipText(b.u32(proto::field::gateway))},
        {QStringLiteral("server_addr"), text(b.text(proto::field::server_addr))},
        {QStringLiteral("server_port"), qint64(b.u32(proto::field::server_port))},
    };
}

QJsonObject writeResult(const QString &label, const QString &name, const site::WriteOutcome &o)
{
    // Both values of a change come from the plan's two blocks. The three flags come from the
    // change itself and show how far it got.
    QJsonArray changes;
    for (const site::ChangeResult &c : o.changes)
        changes.append(QJsonObject{
            {QStringLiteral("field"), text(c.field->name)},
            {QStringLiteral("before"), fieldValue(*c.field, o.plan.before)},
            {QStringLiteral("after"), fieldValue(*c.field, o.plan.after)},
            {QStringLiteral("sent"), c.sent},
            {QStringLiteral("acknowledged"), c.acknowledged},
            {QStringLiteral("verified"), c.verified},
        });
    // One list for the program: the warnings of the write first, then those of the check that
    // followed it.
    QJsonArray warnings;
    for (const std::string &w : o.warnings)
        warnings.append(text(w));
    for (const std::string &w : o.verification.warnings)
        warnings.append(text(w));
    const QString result = QString::fromLatin1(site::outcomeName(o.result));
    // Stays null on success. Otherwise it is the outcome's name, followed by ": " and the reason
    // when there is one. writeDocument() counts failures by this null.
    QJsonValue error(QJsonValue::Null);
    if (!o.success())
        error = o.reason.isEmpty() ? result : result + QStringLiteral(": ") + o.reason;
    // An address of 0 means that no new one was noted, so the old address is reported and
    // "address_after" is filled in either way.
    const quint32 after = o.addressAfter ? o.addressAfter : o.addressBefore;
    return QJsonObject{
        {QStringLiteral("reader"), label},
        {QStringLiteral("name"), nameOf(name.isNull() && !o.name.isEmpty() ? o.name : name)},
        {QStringLiteral("address"), ipText(o.addressBefore)},
        {QStringLiteral("address_after"), ipText(after)},
        {QStringLiteral("result"), result},
        {QStringLiteral("changed"), changedValue(o)},
        {QStringLiteral("changes"), changes},
        {QStringLiteral("verified"), o.result == site::WriteOutcome::Result::Verified},
        {QStringLiteral("error"), error},
        {QStringLiteral("warnings"), warnings},
    };
}

QJsonObject unwritten(const QString &label, const QString &result, const QString &reason)
{
    // Has the same keys as writeResult(), so that a program can treat all rows alike. The error is
    // never null here, so writeDocument() counts the row as failed.
    return QJsonObject{
        {QStringLiteral("reader"), label},
        {QStringLiteral("name"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("address"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("address_after"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("result"), result},
        {QStringLiteral("changed"), false},
        {QStringLiteral("changes"), QJsonArray()},
        {QStringLiteral("verified"), false},
        {QStringLiteral("error"), result + QStringLiteral(": ") + reason},
        {QStringLiteral("warnings"), QJsonArray()},
    };
}

QJsonObject writeDocument(const QString &command, bool dryRun, const QJsonArray &readers)
{
    // "changed" holds either a bool or the string "unknown". toBool() gives false for a string, so
    // an unknown row adds to `unknown` and not to `changed`. The error has to be an explicit null
    // in a good row, because a missing key is undefined rather than null and would count as a
    // failure.
    int verified = 0, changed = 0, failed = 0, unknown = 0;
    for (const QJsonValue &r : readers) {
        const QJsonObject o = r.toObject();
        verified += o.value(QStringLiteral("verified")).toBool();
        changed += o.value(QStringLiteral("changed")).toBool();
        unknown += o.value(QStringLiteral("changed")).isString();
        failed += !o.value(QStringLiteral("error")).isNull();
    }
    // One certain change outweighs unknown ones: rows of true and "unknown" give true, rows of
    // false and "unknown" give "unknown". The summary's "changed" counts only the certain ones.
    // With no rows at all, "ok" is true and "changed" is false.
    return QJsonObject{
        {QStringLiteral("command"), command},
        {QStringLiteral("dry_run"), dryRun},
        {QStringLiteral("ok"), failed == 0},
        {QStringLiteral("changed"), changed > 0   ? QJsonValue(true)
                                    : unknown > 0 ? QJsonValue(QStringLiteral("unknown"))
                                                  : QJsonValue(false)},
        {QStringLiteral("error"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("readers"), readers},
        {QStringLiteral("summary"), QJsonObject{{QStringLiteral("total"), readers.size()},
                                                {QStringLiteral("verified"), verified},
                                                {QStringLiteral("changed"), changed},
                                                {QStringLiteral("failed"), failed}}},
    };
}

QJsonObject failureDocument(const QString &command, const QString &error)
{
    // Carries neither "dry_run" nor "summary", so a program should look at "ok" before it reads
    // those.
    return QJsonObject{
        {QStringLiteral("command"), command},      {QStringLiteral("ok"), false},
        {QStringLiteral("changed"), false},        {QStringLiteral("error"), error},
        {QStringLiteral("readers"), QJsonArray()},
    };
}

void printLine(const QJsonObject &object)
{
    // The compact form has no line breaks, and those inside strings are escaped, so the newline
    // added below is the only one and ends the object.
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    bytes += '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    printedOne = true;
}

QString reportTime(qint64 msecs)
{
    // Qt writes no zone offset for local time, so the text alone does not tell the zone.
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(Qt::ISODateWithMs);
}

QString reportStatus(const Report &report)
{
    // Unchanged adds no word, and join() puts a space only between words that are there: Success
    // with Unchanged gives "success", and Unchanged for both gives an empty string.
    QStringList words;
    switch (report.status) {
    case Report::Status::Success:
        words << QStringLiteral("success");
        break;
    case Report::Status::Fail:
        words << QStringLiteral("fail");
        break;
    case Report::Status::Unchanged:
        break;
    }
    switch (report.direction) {
    case Report::Direction::In:
        words << QStringLiteral("in");
        break;
    case Report::Direction::Out:
        words << QStringLiteral("out");
        break;
    case Report::Direction::Unchanged:
        break;
    }
    return words.join(QLatin1Char(' '));
}

QJsonObject report(const site::ReportEvent &event, const QString &reader)
{
    // An empty reader is turned into a null string first, because nameOf() would keep an empty one
    // as a name.
    return QJsonObject{
        {QStringLiteral("time"), reportTime(event.msecs)},
        {QStringLiteral("address"), event.address.toString()},
        {QStringLiteral("port"), int(event.port)},
        {QStringLiteral("sn"), event.sn()},
        {QStringLiteral("card"), event.card()},
        {QStringLiteral("machine"), event.report.values.value(Report::Machine)},
        {QStringLiteral("status"), reportStatus(event.report)},
        {QStringLiteral("reader"), nameOf(reader.isEmpty() ? QString() : reader)},
    };
}

QJsonObject listenSummary(const ListenSummary &summary)
{
    QJsonArray unexpected;
    for (const site::SenderTally &t : summary.unexpected)
        unexpected.append(QJsonObject{{QStringLiteral("address"), t.address.toString()},
                                      {QStringLiteral("reports"), t.count}});
    // The single key on top tells this last line apart from the report lines, whose fields stand
    // at the top level.
    return QJsonObject{
        {QStringLiteral("summary"),
         QJsonObject{
             {QStringLiteral("reports"), summary.reports},
             {QStringLiteral("senders"), summary.senders},
             {QStringLiteral("expected"), summary.expected},
             {QStringLiteral("reported"), summary.reported},
             {QStringLiteral("missing"), QJsonArray::fromStringList(summary.missing)},
             {QStringLiteral("unexpected"), unexpected},
             {QStringLiteral("refused_connections"), summary.refusedConnections},
         }},
    };
}

} // namespace readerctl::json
