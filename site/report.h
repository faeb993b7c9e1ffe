// A reader's card report as the test tab receives it, and the fixed reply an
// access-control server gives. Plain Qt Core: no widget, no socket.
//
// A report is an HTTP-style request whose query string carries five values by
// position (the keys are never looked at):
//   GET /qa/mcardsea?k1=<card>&k2=<machine>&k3=<sn>&k4=<status/direction>&k5=<time> HTTP/1.1
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Report {
    enum class Status { Unchanged, Success, Fail };
    enum class Direction { Unchanged, In, Out };

    // Fields of values, in this order; the list always holds all four when the
    // text is a report (a value that is not there is empty).
    enum Value { Card = 0, Machine = 1, Sn = 2, Time = 3, ValueCount = 4 };

    bool recognised = false;
    QStringList values;
    Status status = Status::Unchanged;
    Direction direction = Direction::Unchanged;
    // The time value read as seconds since 1970-01-01 00:00:00 UTC and written
    // as that UTC date and time in Qt's text form without a zone suffix.
    QString time_text;

    // The request text of a TCP read or a UDP datagram: UTF-8, ending at the
    // first zero byte.
    static QString decode(const QByteArray &received);

    // Reads a request text. A text without "/qa/mcardsea" or without "HTTP" is
    // not a report (recognised false, nothing else set).
    static Report parse(const QString &request);

    // The reply to a report: the fixed template with the card value, the
    // machine value and `now_seconds` (seconds since the epoch) filled in,
    // each written as valid JSON.
    static QString build_reply(const QStringList &values, qint64 now_seconds);

    // The reply as it goes on the wire (Latin-1; other characters become "?").
    static QByteArray encode_reply(const QString &reply) { return reply.toLatin1(); }

    // encode_reply(build_reply(values, now_seconds)), written straight into
    // the bytes.
    static QByteArray wire_reply(const QStringList &values, qint64 now_seconds);

    // The reply template with its seven placeholders %1 to %7.
    static const char reply_template[];
    static constexpr int reply_template_length = 357;
};
