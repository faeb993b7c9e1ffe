// The report parser and the reply builder, without a window.
#include "site/report.h"
#include "tests/tavrin/reply_head.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <ctime>

// Checks Report as plain functions from text to text, with no window or socket. Requests go
// through parse and are compared field by field with a table; raw bytes go through decode. Replies
// are built by build_reply, then compared as text, read back as JSON, or encoded and compared byte
// for byte with wire_reply. The two enums are declared as metatypes because test table columns
// hold their cells as QVariant. The time zone is set once, before the first test, and holds for
// the whole run.
Q_DECLARE_METATYPE(Report::Status)
Q_DECLARE_METATYPE(Report::Direction)

namespace
{

using S = Report::Status;
using D = Report::Direction;

// Expected for a time of 0, and also whenever a recognised report has a time that is missing, not
// a number, negative or too large.
const char *const epoch_start = "Thu Jan 1 00:00:00 1970";

// The query is joined on with +, not put in by arg(), and is not percent-encoded, so a row's text
// reaches the parser exactly as written.
QString report_line(const QString &query)
{
    return QStringLiteral("GET /qa/mcardsea?") + query +
           QStringLiteral(" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// The JSON line of a reply (the last line, without its CR LF).
QString body_of(const QString &reply)
{
    // A reply ends in CR LF, so the split leaves an empty last piece and the JSON is the one
    // before it. A text without any CR LF gives an empty string, which fails the comparison
    // instead of indexing out of range.
    const QStringList lines = reply.split(QStringLiteral("\r\n"));
    return lines.size() >= 2 ? lines.at(lines.size() - 2) : QString();
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void decode_data();
    void decode();
    void reply_template_shape();
    void reply_whole_for_ordinary_report();
    void reply_values_data();
    void reply_values();
    void reply_stays_json_data();
    void reply_stays_json();
    void reply_wire_bytes();
};

void TestReport::initTestCase()
{
    // A zone with a spring-forward gap, so that a time shown through local
    // time would show wrong.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the changed variable. In this zone 02:30 on 26 March 2023 does
    // not exist, and the "time in a local gap" row expects just that clock time.
    tzset();
}

void TestReport::parse_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<S>("status");
    QTest::addColumn<D>("direction");
    QTest::addColumn<QString>("time_text");

    const QString e = QString::fromLatin1(epoch_start);
    // The values list holds the first, second, third and fifth parameters; the fourth appears only
    // as status and direction. Here "11" has two characters, so Success, and ends in 1, so In;
    // 86400 seconds is one day after the epoch.
    QTest::newRow("example") << report_line("k1=12345678&k2=1&k3=SN01&k4=11&k5=86400") << true
                             << QStringList{"12345678", "1", "SN01", "86400"} << S::Success << D::In
                             << "Fri Jan 2 00:00:00 1970";
    QTest::newRow("recent time") << report_line("a=1&b=2&c=3&d=10&e=1700000000") << true
                                 << QStringList{"1", "2", "3", "1700000000"} << S::Success << D::Out
                                 << "Tue Nov 14 22:13:20 2023";

    // The fourth value: its length decides the status, its last character the
    // direction.
    const struct {
        // One character means Fail, two mean Success, and an empty or three-character state leaves
        // both status and direction Unchanged. A last character of 0 gives Out; the other endings
        // used here give In.
        const char *name, *state;
        S status;
        D direction;
    } states[] = {
        {"state 0", "0", S::Fail, D::Out},
        {"state 1", "1", S::Fail, D::In},
        {"state 7", "7", S::Fail, D::In},
        {"state 10", "10", S::Success, D::Out},
        {"state 01", "01", S::Success, D::In},
        {"state x1", "x1", S::Success, D::In},
        {"state a0", "a0", S::Success, D::Out},
        {"state empty", "", S::Unchanged, D::Unchanged},
        {"state 101", "101", S::Unchanged, D::Unchanged},
    };
    // Only the fourth value differs between these rows, so a failure points at the state alone.
    for (const auto &s : states)
        QTest::newRow(s.name)
            << report_line(QStringLiteral("k1=1&k2=2&k3=3&k4=%1&k5=0").arg(QLatin1String(s.state)))
            << true << QStringList{"1", "2", "3", "0"} << s.status << s.direction << e;

    // An unrecognised request gives an empty list and no time text, unlike a recognised one with
    // nothing in it, which gives four empty strings and the epoch.
    QTest::newRow("no path") << QStringLiteral("GET /qa/other?k1=1&k2=2&k3=3&k4=1&k5=0 HTTP/1.1")
                             << false << QStringList() << S::Unchanged << D::Unchanged << QString();
    QTest::newRow("path in other case")
        << QStringLiteral("GET /QA/MCARDSEA?k1=1&k2=2&k3=3&k4=1&k5=0 HTTP/1.1") << false
        << QStringList() << S::Unchanged << D::Unchanged << QString();
    // The path and all five parameters are there, yet without the HTTP marker the request is not
    // recognised.
    QTest::newRow("no HTTP") << QStringLiteral("GET /qa/mcardsea?k1=1&k2=2&k3=3&k4=1&k5=0") << false
                             << QStringList() << S::Unchanged << D::Unchanged << QString();
    QTest::newRow("empty text") << QString() << false << QStringList() << S::Unchanged
                                << D::Unchanged << QString();

    // Values count by position only; an empty piece moves the later ones on.
    QTest::newRow("empty piece") << report_line("k1=1&&k2=2&k3=3&k4=10&k5=5") << true
                                 << QStringList{"1", "", "2", "10"} << S::Fail << D::In
                                 << "Thu Jan 1 00:00:10 1970";
    // A value ends at a second equals sign, so "ab=cd" is read as "ab".
    QTest::newRow("equals inside value")
        << report_line("k1=ab=cd&k2=2&k3=3&k4=1&k5=60") << true << QStringList{"ab", "2", "3", "60"}
        << S::Fail << D::In << "Thu Jan 1 00:01:00 1970";
    // The query is cut at the first HTTP together with the character before it, normally the
    // space. Here that leaves "k1=12&k2=", so only the card survives and the state is empty.
    QTest::newRow("HTTP inside value")
        << report_line("k1=12&k2=xHTTPy&k3=3&k4=1&k5=60") << true << QStringList{"12", "", "", ""}
        << S::Unchanged << D::Unchanged << e;
    // Found by fuzzing: cutting one UTF-16 unit left half a character behind.
    QTest::newRow("character before HTTP outside the BMP")
        << QStringLiteral("GET /qa/mcardsea?k1=1&k2=2&k3=3&k4=1&k5=7\U0001F600HTTP/1.1") << true
        << QStringList{"1", "2", "3", "7"} << S::Fail << D::In << "Thu Jan 1 00:00:07 1970";
    // The only HTTP stands at the very start of the query. It is enough for the request to be
    // recognised but cuts nothing off, so all five parameters are read, the first one being named
    // HTTP.
    QTest::newRow("query starts with HTTP")
        << QStringLiteral("GET /qa/mcardsea?HTTP=1&k2=2&k3=3&k4=11&k5=60") << true
        << QStringList{"1", "2", "3", "60"} << S::Success << D::In << "Thu Jan 1 00:01:00 1970";
    // CR and LF are dropped from inside the query, which joins "4" and "2" into "42".
    QTest::newRow("line breaks inside the query")
        << QStringLiteral("GET /qa/mcardsea?k1=4\r\n2&k2=2&k3=3&k4=1&k5=0 HTTP/1.1") << true
        << QStringList{"42", "2", "3", "0"} << S::Fail << D::In << e;
    QTest::newRow("two requests, first one counts")
        << report_line("k1=A&k2=1&k3=S&k4=10&k5=0") + report_line("k1=B&k2=2&k3=T&k4=11&k5=60")
        << true << QStringList{"A", "1", "S", "0"} << S::Success << D::Out << e;
    // A UTC clock time that local time skips (spring forward in many zones).
    QTest::newRow("time in a local gap") << report_line("k1=1&k2=2&k3=3&k4=1&k5=1679797800") << true
                                         << QStringList{"1", "2", "3", "1679797800"} << S::Fail
                                         << D::In << "Sun Mar 26 02:30:00 2023";
    // A time that cannot be read changes only the time text; the value itself is kept as sent.
    QTest::newRow("time as text") << report_line("k1=1&k2=2&k3=3&k4=1&k5=noon") << true
                                  << QStringList{"1", "2", "3", "noon"} << S::Fail << D::In << e;
    // The limit is that of signed 64-bit milliseconds, 9223372036854775807. This many seconds
    // times 1000 still fits; one second more, in the next row, does not and falls back to the
    // epoch.
    QTest::newRow("time at the end of the range")
        << report_line("k1=1&k2=2&k3=3&k4=1&k5=9223372036854775") << true
        << QStringList{"1", "2", "3", "9223372036854775"} << S::Fail << D::In
        << "Sun Aug 17 07:12:55 292278994";
    QTest::newRow("time beyond the range")
        << report_line("k1=1&k2=2&k3=3&k4=1&k5=9223372036854776") << true
        << QStringList{"1", "2", "3", "9223372036854776"} << S::Fail << D::In << e;
    // This is 2 to the power 64, too large even for an unsigned 64-bit integer.
    QTest::newRow("time beyond 64 bits")
        << report_line("k1=1&k2=2&k3=3&k4=1&k5=18446744073709551616") << true
        << QStringList{"1", "2", "3", "18446744073709551616"} << S::Fail << D::In << e;
    // A negative time is not counted back from 1970 but shown as the epoch.
    QTest::newRow("time negative") << report_line("k1=1&k2=2&k3=3&k4=1&k5=-5") << true
                                   << QStringList{"1", "2", "3", "-5"} << S::Fail << D::In << e;
    QTest::newRow("non-Latin-1 card")
        << report_line(QStringLiteral("k1=卡號Ωé&k2=2&k3=3&k4=1&k5=0")) << true
        << QStringList{QStringLiteral("卡號Ωé"), "2", "3", "0"} << S::Fail << D::In << e;

    // Short reports: what is not there is read as empty.
    QTest::newRow("one parameter") << report_line("k1=9") << true << QStringList{"9", "", "", ""}
                                   << S::Unchanged << D::Unchanged << e;
    // The path and the HTTP marker are enough to be recognised, even with no question mark.
    QTest::newRow("no query") << QStringLiteral("GET /qa/mcardsea HTTP/1.1") << true
                              << QStringList{"", "", "", ""} << S::Unchanged << D::Unchanged << e;
    // A piece without an equals sign has an empty value but still takes up its position, so the
    // later values do not move.
    QTest::newRow("parameter without equals")
        << report_line("card&k2=2&k3=3&k4=1&k5=0") << true << QStringList{"", "2", "3", "0"}
        << S::Fail << D::In << e;
    // The state is complete without a fifth parameter, so status and direction are set while the
    // time falls back to the epoch.
    QTest::newRow("four parameters") << report_line("k1=1&k2=2&k3=3&k4=10") << true
                                     << QStringList{"1", "2", "3", ""} << S::Success << D::Out << e;
}

void TestReport::parse()
{
    QFETCH(QString, request);
    const Report r = Report::parse(request);
    // QTEST compares with the named column of the current row and leaves the function at the first
    // mismatch.
    QTEST(r.recognised, "recognised");
    QTEST(r.values, "values");
    QTEST(r.status, "status");
    QTEST(r.direction, "direction");
    QTEST(r.time_text, "time_text");
}

void TestReport::decode_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QByteArray("GET /qa/mcardsea?k1=1 HTTP/1.1")
                           << "GET /qa/mcardsea?k1=1 HTTP/1.1";
    QTest::newRow("utf-8") << QByteArray("k1=\xe5\x8d\xa1\xce\xa9") << QStringLiteral("k1=卡Ω");
    // The length is passed because a QByteArray made from the literal alone would stop at the zero
    // byte, and the row would then test nothing. The 42 bytes include the literal's own closing
    // zero.
    QTest::newRow("ends at zero byte")
        << QByteArray("GET /qa/mcardsea?k1=1 HTTP/1.1\0&k2=hidden", 42)
        << "GET /qa/mcardsea?k1=1 HTTP/1.1";
    QTest::newRow("zero byte first") << QByteArray("\0GET /qa/mcardsea HTTP", 22) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestReport::decode()
{
    QFETCH(QByteArray, received);
    QTEST(Report::decode(received), "text");
}

void TestReport::reply_template_shape()
{
    const QByteArray t(Report::reply_template);
    // reply_wire_bytes works out its expected size from this number, so both change together with
    // the template.
    QCOMPARE(t.size(), 357);
    // Ten lines, each ending in CR LF, no lone CR or LF; lines 8 and 9 empty.
    QCOMPARE(t.count("\r\n"), 10);
    QCOMPARE(t.count('\r'), 10);
    QCOMPARE(t.count('\n'), 10);
    QVERIFY(t.endsWith("\r\n"));
    // Indexes count from 0: piece 7 is the empty line that ends the headers, piece 8 an empty line
    // that already belongs to the body, and piece 9 the JSON.
    const QStringList lines = QString::fromLatin1(t).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(7), QString());
    QCOMPARE(lines.at(8), QString());
    QVERIFY(lines.at(9).startsWith(QLatin1Char('{')));
    QVERIFY(!t.contains("Content-Length"));
    const QRegularExpression token(QStringLiteral("tgw_17_route=([0-9a-f]{32});"));
    QVERIFY(token.match(QString::fromLatin1(t)).hasMatch());
}

// Compares every byte, headers included. The time in the reply is the second argument, 1700000000,
// and not the report's own 86400; the machine is a bare number while the card is a string.
void TestReport::reply_whole_for_ordinary_report()
{
    const QStringList values{"12345678", "1", "SN01", "86400"};
    const QByteArray expected =
        reply_head + "{\"data\":[{\"cardid\":\"12345678\",\"cjihao\":0,\"mjihao\":1,\"status\":0,"
                     "\"time\":\"1700000000\",\"output\":1}],\"code\":0,\"message\":\"\"}\r\n";
    QCOMPARE(Report::encode_reply(Report::build_reply(values, 1700000000)), expected);
}

void TestReport::reply_values_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("body");

    // The "42" here is the time that reply_values passes to build_reply; change them together.
    const QString tail = QStringLiteral(",\"status\":0,\"time\":\"42\",\"output\":1}],\"code\":0,"
                                        "\"message\":\"\"}");
    // The two-argument arg() replaces both places in one pass. Two chained calls would also
    // replace a "%2" that came in with the card, and the expected text itself would be wrong. The
    // machine text must bring its own quotes where it is to be a JSON string.
    auto body = [&](const char *card, const char *machine) {
        return QStringLiteral("{\"data\":[{\"cardid\":\"%1\",\"cjihao\":0,\"mjihao\":%2")
                   .arg(QString::fromUtf8(card), QString::fromUtf8(machine)) +
               tail;
    };
    QTest::newRow("ordinary") << "0042"
                              << "7" << body("0042", "7");
    QTest::newRow("placeholder in card") << "%5"
                                         << "1" << body("%5", "1");
    // Placeholders inside the values must come out literally. The machine "%3" is not an integer
    // either, so it is expected in quotes.
    QTest::newRow("placeholders everywhere") << "%1%2%7"
                                             << "%3" << body("%1%2%7", "\"%3\"");
    QTest::newRow("quote and backslash") << "a\"b\\c"
                                         << "1" << body("a\\\"b\\\\c", "1");
    QTest::newRow("control characters") << QStringLiteral("t\tn\nr\rb\bf\f\x01\x1f") << "1"
                                        << body("t\\tn\\nr\\rb\\bf\\f\\u0001\\u001f", "1");
    QTest::newRow("machine negative") << "1"
                                      << "-3" << body("1", "-3");
    QTest::newRow("machine zero") << "1"
                                  << "0" << body("1", "0");
    QTest::newRow("machine text") << "1"
                                  << "gate\"A" << body("1", "\"gate\\\"A\"");
    // JSON allows no leading zeros in a number, so "007" goes out as a string, which also keeps
    // its zeros.
    QTest::newRow("machine leading zero") << "1"
                                          << "007" << body("1", "\"007\"");
    QTest::newRow("machine empty") << "1"
                                   << "" << body("1", "\"\"");
    QTest::newRow("machine minus only") << "1"
                                        << "-" << body("1", "\"-\"");
    // A valid JSON number, but only whole numbers are written bare.
    QTest::newRow("machine decimal point") << "1"
                                           << "1.5" << body("1", "\"1.5\"");
    // The text begins with a digit, yet must stay one quoted string; written bare it would add a
    // second "status" field to the object.
    QTest::newRow("machine injection") << "1"
                                       << "1,\"status\":1" << body("1", "\"1,\\\"status\\\":1\"");
}

void TestReport::reply_values()
{
    QFETCH(QString, card);
    QFETCH(QString, machine);
    // The third and fourth values have no place in the expected body, so their content does not
    // matter here.
    const QStringList values{card, machine, "sn", "0"};
    const QString reply = Report::build_reply(values, 42);
    QTEST(body_of(reply), "body");
    // The bytes written straight for the wire are the encoded reply.
    QCOMPARE(Report::wire_reply(values, 42), Report::encode_reply(reply));
}

void TestReport::reply_stays_json_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("machine");

    QTest::newRow("plain") << "123"
                           << "9";
    QTest::newRow("quotes") << "\"}]"
                            << "\"}]";
    QTest::newRow("backslashes") << "\\\\u0041\\"
                                 << "\\";
    // Builds U+0000 to U+001F in a loop because a zero character would end a plain literal. The
    // machine is U+007F, which JSON allows unescaped.
    QTest::newRow("all controls") << [] {
        QString s;
        for (ushort c = 0; c < 0x20; ++c)
            s += QChar(c);
        return s;
    }() << "\x7f";
    QTest::newRow("non-Latin-1") << QStringLiteral("卡號") << QStringLiteral("號");
    // The test picks this row out by its tag and passes an empty list; the two empty strings are
    // what the body must then give back.
    QTest::newRow("short list") << QString() << QString();
}

// Whatever the values, the body is JSON that gives them back.
void TestReport::reply_stays_json()
{
    QFETCH(QString, card);
    QFETCH(QString, machine);
    const QStringList values = QTest::currentDataTag() == QByteArray("short list")
                                   ? QStringList()
                                   : QStringList{card, machine};
    QJsonParseError error;
    // The text is parsed as UTF-8 and not through encode_reply, which turns characters beyond
    // Latin-1 into "?" so that they could not be compared.
    const QJsonDocument doc =
        QJsonDocument::fromJson(body_of(Report::build_reply(values, 5)).toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject item = doc.object().value("data").toArray().at(0).toObject();
    QCOMPARE(item.value("cardid").toString(), card);
    const QJsonValue m = item.value("mjihao");
    // A machine such as "9" is a JSON number and is turned back into text; all other machines here
    // come back as strings.
    QCOMPARE(m.isDouble() ? QString::number(m.toInt()) : m.toString(), machine);
    QCOMPARE(item.value("time").toString(), QStringLiteral("5"));
    // The default of -1 makes a missing "code" fail, since toInt() would otherwise give 0 for it.
    QCOMPARE(doc.object().value("code").toInt(-1), 0);
}

void TestReport::reply_wire_bytes()
{
    // Characters beyond Latin-1 reach the reader as "?", Latin-1 ones as one byte.
    const QByteArray wire =
        Report::encode_reply(Report::build_reply({QStringLiteral("卡é1"), "1"}, 0));
    // The literal is split after \xe9 because a hex escape takes in all the hex digits that
    // follow, and the "1" would become part of it.
    QVERIFY(wire.contains("\"cardid\":\"?\xe9"
                          "1\""));
    // The emoji is two UTF-16 units, so this also checks that both ways of encoding give it the
    // same number of bytes.
    QCOMPARE(Report::wire_reply({QStringLiteral("卡é1😀"), QStringLiteral("號")}, 0),
             Report::encode_reply(
                 Report::build_reply({QStringLiteral("卡é1😀"), QStringLiteral("號")}, 0)));
    // Each of the seven placeholders takes two characters in the template. The card puts in three
    // bytes and the six others one each, so the size is 357 + 1 - 6 = 352.
    QCOMPARE(wire.size(), 357 + (3 - 2) + (1 - 2) + (1 - 2) + 4 * (1 - 2));
}

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
