// Reader reports as they arrive on the test tab: decoding, parsing, and the
// reply built from whatever values the report held. The reply body must stay
// JSON that gives the card and machine values back unchanged.
#include "site/report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray received(reinterpret_cast<const char *>(data), int(size));
    const QString request = Report::decode(received);
    const Report report = Report::parse(request);
    if (!report.recognised) {
        check(report.values.isEmpty());
        return 0;
    }
    check(report.values.size() == Report::ValueCount);
    check(!report.time_text.isEmpty());

    const QString reply = Report::build_reply(report.values, 1700000000);
    const QString head =
        QString::fromLatin1(Report::reply_template).section(QLatin1Char('{'), 0, 0);
    check(reply.startsWith(head));
    check(reply.endsWith(QLatin1String("}\r\n")));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.mid(head.size()).toUtf8(), &error);
    if (error.error == QJsonParseError::IllegalNumber) {
        // JSON sets no limit on a number's size; Qt's reader stops at what a
        // double holds. A machine value of hundreds of digits goes back as sent.
        bool fits = false;
        report.values.at(Report::Machine).toDouble(&fits);
        check(!fits);
        return 0;
    }
    check(error.error == QJsonParseError::NoError);
    const QJsonObject item = doc.object().value(QLatin1String("data")).toArray().at(0).toObject();
    check(item.value(QLatin1String("cardid")).toString() == report.values.at(Report::Card));
    const QJsonValue machine = item.value(QLatin1String("mjihao"));
    check(machine.isString() || machine.isDouble());
    check(item.value(QLatin1String("time")).toString() == QLatin1String("1700000000"));

    const QByteArray wire = Report::encode_reply(reply);
    check(wire.size() == reply.size());
    check(Report::wire_reply(report.values, 1700000000) == wire);
    return 0;
}
