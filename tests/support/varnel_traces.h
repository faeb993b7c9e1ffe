// What the dialog's tests and the end-to-end drivers of the dialog share: a
// text table of markers, and the dialog's debugger lines caught as they are
// written (every send writes one, so a test can read what went out).
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace varneltest
{

// A text table whose line n reads "L<n>" in columns 1 and 2; the format lines
// carry their conversions after the marker.
inline QByteArray markerTable()
{
    QByteArray csv;
    for (int n = 1; n <= 97; ++n) {
        QByteArray text = "L" + QByteArray::number(n);
        if (n == 88)
            text += " %d.%d.%d.%d";
        else if (n == 92)
            text += " %d/%d";
        else if (n == 94)
            text += " %s@%d.%d.%d.%d";
        csv += text + "," + text + "\n";
    }
    return csv;
}

// The debugger lines caught since catching began (a test clears it at will).
inline QStringList &traces()
{
    static QStringList lines;
    return lines;
}

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void catchTrace(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "varnel.debugoutput") == 0) {
        traces() << message;
        return;
    }
    previousHandler()(type, context, message);
}

// Turns the debugger output on and catches its lines; other messages go where
// they went before.
inline void startCatchingTraces()
{
    QLoggingCategory::setFilterRules(QStringLiteral("varnel.debugoutput.debug=true"));
    previousHandler() = qInstallMessageHandler(catchTrace);
}

inline void stopCatchingTraces()
{
    qInstallMessageHandler(previousHandler());
}

} // namespace varneltest
