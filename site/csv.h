// The one CSV writer of readerctl and the Site tab: cells quoted as RFC 4180
// says, and texts that a spreadsheet would run as a formula neutralised.
#pragma once

#include <QString>
#include <QStringList>

namespace site
{

// A text from a reader, a user or a file. A text that begins with =, +, -, @,
// a tab or a carriage return gets a leading apostrophe, so that a spreadsheet
// shows it instead of computing it; a text holding a comma, a quote, a line
// break or leading or trailing spaces is quoted, its quotes doubled.
QString csvText(const QString &text);

// A number the program itself writes (a port, a count): as it is.
QString csvNumber(qint64 value);

// Cells already written by csvText or csvNumber, joined into one line
// (without its line end).
QString csvLine(const QStringList &cells);

// Texts only: each through csvText, then joined.
QString csvTextLine(const QStringList &texts);

} // namespace site
