#include "tavrin/report.h"

#include <QDateTime>

#include <limits>

// Every line ends in CR LF; the two empty lines close the header block and
// open the body. Date and Expires are fixed text, and there is deliberately no
// Content-Length.
const char Report::reply_template[] =
    "HTTP/1.1 200 OK\r\n"
    "Date: Sat, 26 Aug 2018 00:55:09 GMT\r\n"
    "Content-Type: text/html\r\n"
    "Connection: close\r\n"
    "Set-Cookie: tgw_17_route=4c1f7e03b9a65d28e0f3a7c6b15d9e42; Expires=Sat, 26 Aug 2018 "
    "00:55:09 GMT; Path=/\r\n"
    "Server: nginx\r\n"
    "Vary: Accept-Encoding\r\n"
    "\r\n"
    "\r\n"
    "{\"data\":[{\"cardid\":\"%1\",\"cjihao\":%2,\"mjihao\":%3,\"status\":%4,\"time\":\"%5\","
    "\"output\":%6}],\"code\":%7,\"message\":\"\"}\r\n";

static_assert(sizeof(Report::reply_template) - 1 == Report::reply_template_length,
              "the reply template is 357 characters");

namespace
{

const QString report_path = QStringLiteral("/qa/mcardsea");
const QString http_mark = QStringLiteral("HTTP");

// The text between the first and the second "=" of a parameter; empty when
// the parameter, or its "=", is not there.
QString parameter_value(const QStringList &parameters, int index)
{
    if (index >= parameters.size())
        return QString();
    const QStringList pieces = parameters.at(index).split(QLatin1Char('='), Qt::KeepEmptyParts);
    return pieces.size() >= 2 ? pieces.at(1) : QString();
}

QString utc_text(const QString &seconds_text)
{
    bool ok = false;
    quint64 seconds = seconds_text.toULongLong(&ok, 10);
    // A number too large to count in milliseconds is read like text that is
    // no number: the epoch start.
    if (!ok || seconds > quint64(std::numeric_limits<qint64>::max() / 1000))
        seconds = 0;
    const qint64 msecs = qint64(seconds) * 1000;
    // The UTC clock fields in the text form, without the zone suffix. Going
    // through local time instead would lose the hour that a local clock skips
    // when it springs forward.
    QString text = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::TextDate);
    const QLatin1String suffix(" GMT");
    if (text.endsWith(suffix))
        text.chop(suffix.size());
    return text;
}

// The contents of a JSON string holding `text` (without the quotes).
QString json_escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20)
                out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// A JSON integer as it stands: an optional minus, then 0 or digits without a
// leading zero.
bool is_plain_number(const QString &text)
{
    int i = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('-'))
        ++i;
    if (i >= text.size())
        return false;
    if (text.at(i) == QLatin1Char('0'))
        return i + 1 == text.size();
    for (; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if (u < '0' || u > '9')
            return false;
    }
    return true;
}

} // namespace

QString Report::decode(const QByteArray &received)
{
    const int end = received.indexOf('\0');
    return QString::fromUtf8(received.constData(), end < 0 ? received.size() : end);
}

Report Report::parse(const QString &request)
{
    Report report;
    if (!request.contains(report_path) || !request.contains(http_mark))
        return report;
    report.recognised = true;

    const int question = request.indexOf(QLatin1Char('?'));
    QString query = question < 0 ? request : request.mid(question + 1);
    // The request line's " HTTP/1.1" and everything after it (the character
    // before "HTTP" goes too, whatever it is: a character outside the BMP goes
    // whole, never leaving half of its surrogate pair in the last value).
    const int http = query.indexOf(http_mark);
    if (http > 0) {
        int cut = http - 1;
        if (cut > 0 && query.at(cut).isLowSurrogate() && query.at(cut - 1).isHighSurrogate())
            --cut;
        query.truncate(cut);
    }
    query.remove(QLatin1Char('\r'));
    query.remove(QLatin1Char('\n'));

    const QStringList parameters = query.split(QLatin1Char('&'), Qt::KeepEmptyParts);
    report.values << parameter_value(parameters, 0) << parameter_value(parameters, 1)
                  << parameter_value(parameters, 2);

    const QString state = parameter_value(parameters, 3);
    if (state.size() == 1 || state.size() == 2) {
        report.status = state.size() == 1 ? Status::Fail : Status::Success;
        report.direction =
            state.at(state.size() - 1) == QLatin1Char('0') ? Direction::Out : Direction::In;
    }

    const QString time = parameter_value(parameters, 4);
    report.time_text = utc_text(time);
    report.values << time;
    return report;
}

QString Report::build_reply(const QStringList &values, qint64 now_seconds)
{
    const QString card = values.value(Card);
    const QString machine = values.value(Machine);
    // One pass over the template: a value that itself holds "%5" arrives as
    // received.
    const QString fills[7] = {
        json_escaped(card),
        QStringLiteral("0"),
        is_plain_number(machine) ? machine
                                 : QLatin1Char('"') + json_escaped(machine) + QLatin1Char('"'),
        QStringLiteral("0"),
        QString::number(now_seconds),
        QStringLiteral("1"),
        QStringLiteral("0"),
    };

    QString reply;
    reply.reserve(reply_template_length + card.size() * 2 + machine.size() * 2 + 16);
    for (const char *p = reply_template; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '7') {
            reply += fills[p[1] - '1'];
            ++p;
        } else {
            reply += QLatin1Char(*p);
        }
    }
    return reply;
}
