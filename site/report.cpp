#include "site/report.h"

#include <QDateTime>
#include <QStringView>

#include <cstring>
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

// Searched for in UTF-16 as they are, with no conversion per search.
constexpr QStringView report_path(u"/qa/mcardsea");
constexpr QStringView http_mark(u"HTTP");

// The text between the first and the second "=" of a parameter, with any CR
// and LF left out; empty when the parameter has no "=".
QString parameter_value(QStringView parameter)
{
    const qsizetype first = parameter.indexOf(QLatin1Char('='));
    if (first < 0)
        return QString();
    QStringView value = parameter.mid(first + 1);
    const qsizetype second = value.indexOf(QLatin1Char('='));
    if (second >= 0)
        value = value.left(second);
    QString out;
    out.reserve(int(value.size()));
    for (const QChar c : value)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            out += c;
    return out;
}

QString utc_text_uncached(quint64 seconds)
{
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

QString utc_text(QStringView seconds_text)
{
    bool ok = false;
    quint64 seconds = seconds_text.toULongLong(&ok, 10);
    // A number too large to count in milliseconds is read like text that is
    // no number: the epoch start.
    if (!ok || seconds > quint64(std::numeric_limits<qint64>::max() / 1000))
        seconds = 0;
    // Reports of one reader, or of a burst, mostly carry the same second:
    // the text of the last one is kept.
    thread_local quint64 last_seconds = 0;
    thread_local QString last_text;
    if (last_text.isNull() || seconds != last_seconds) {
        last_text = utc_text_uncached(seconds);
        last_seconds = seconds;
    }
    return last_text;
}

// The reply written into a QString (characters as they are) or straight into
// the wire bytes (Latin-1, other characters as "?"), from the same template.
void put(QString &out, QChar c)
{
    out += c;
}
void put(QByteArray &out, QChar c)
{
    const ushort u = c.unicode();
    out += char(u <= 0xff ? u : '?');
}
void put(QString &out, QLatin1String text)
{
    out += text;
}
void put(QByteArray &out, QLatin1String text)
{
    out.append(text.data(), text.size());
}

// The contents of a JSON string holding `text` (without the quotes).
template <typename Out> void put_json_escaped(Out &out, QStringView text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '"':
            put(out, QLatin1String("\\\""));
            break;
        case '\\':
            put(out, QLatin1String("\\\\"));
            break;
        case '\b':
            put(out, QLatin1String("\\b"));
            break;
        case '\f':
            put(out, QLatin1String("\\f"));
            break;
        case '\n':
            put(out, QLatin1String("\\n"));
            break;
        case '\r':
            put(out, QLatin1String("\\r"));
            break;
        case '\t':
            put(out, QLatin1String("\\t"));
            break;
        default:
            if (u < 0x20) {
                const char hex[] = "0123456789abcdef";
                const char escape[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 0xf]};
                put(out, QLatin1String(escape, int(sizeof escape)));
            } else {
                put(out, c);
            }
        }
    }
}

// A JSON integer as it stands: an optional minus, then 0 or digits without a
// leading zero.
bool is_plain_number(QStringView text)
{
    qsizetype i = 0;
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

// One pass over the template: a value that itself holds "%5" arrives as
// received.
template <typename Out> void fill_reply(Out &out, const QStringList &values, qint64 now_seconds)
{
    const QString card = values.value(Report::Card);
    const QString machine = values.value(Report::Machine);
    const QByteArray now = QByteArray::number(now_seconds);
    out.reserve(Report::reply_template_length + card.size() * 2 + machine.size() * 2 + 24);
    const char *p = Report::reply_template;
    for (;;) {
        const char *mark = std::strchr(p, '%');
        while (mark && !(mark[1] >= '1' && mark[1] <= '7'))
            mark = std::strchr(mark + 1, '%');
        if (!mark) {
            put(out, QLatin1String(p));
            break;
        }
        put(out, QLatin1String(p, int(mark - p)));
        switch (mark[1]) {
        case '1':
            put_json_escaped(out, card);
            break;
        case '3':
            if (is_plain_number(machine)) {
                put_json_escaped(out, machine);
            } else {
                put(out, QLatin1Char('"'));
                put_json_escaped(out, machine);
                put(out, QLatin1Char('"'));
            }
            break;
        case '5':
            put(out, QLatin1String(now));
            break;
        case '6':
            put(out, QLatin1Char('1'));
            break;
        default: // %2, %4 and %7
            put(out, QLatin1Char('0'));
        }
        p = mark + 2;
    }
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

    QStringView query(request);
    const int question = request.indexOf(QLatin1Char('?'));
    if (question >= 0)
        query = query.mid(question + 1);
    // The request line's " HTTP/1.1" and everything after it (the character
    // before "HTTP" goes too, whatever it is: a character outside the BMP goes
    // whole, never leaving half of its surrogate pair in the last value).
    const qsizetype http = query.indexOf(http_mark);
    if (http > 0) {
        qsizetype cut = http - 1;
        if (cut > 0 && query.at(cut).isLowSurrogate() && query.at(cut - 1).isHighSurrogate())
            --cut;
        query = query.left(cut);
    }

    // The first five "&"-separated parameters, empty pieces counted; CR and
    // LF count for nothing (parameter_value leaves them out).
    QStringView parameters[5];
    qsizetype from = 0;
    for (int i = 0; i < 5 && from >= 0; ++i) {
        const qsizetype amp = query.indexOf(QLatin1Char('&'), from);
        parameters[i] = query.mid(from, amp < 0 ? query.size() - from : amp - from);
        from = amp < 0 ? -1 : amp + 1;
    }

    report.values.reserve(ValueCount);
    report.values << parameter_value(parameters[0]) << parameter_value(parameters[1])
                  << parameter_value(parameters[2]);

    const QString state = parameter_value(parameters[3]);
    if (state.size() == 1 || state.size() == 2) {
        report.status = state.size() == 1 ? Status::Fail : Status::Success;
        report.direction =
            state.at(state.size() - 1) == QLatin1Char('0') ? Direction::Out : Direction::In;
    }

    const QString time = parameter_value(parameters[4]);
    report.time_text = utc_text(time);
    report.values << time;
    return report;
}

QString Report::build_reply(const QStringList &values, qint64 now_seconds)
{
    QString reply;
    fill_reply(reply, values, now_seconds);
    return reply;
}

QByteArray Report::wire_reply(const QStringList &values, qint64 now_seconds)
{
    QByteArray reply;
    fill_reply(reply, values, now_seconds);
    return reply;
}
