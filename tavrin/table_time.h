// The date and time as the window's tables show them (the Site tab's Seen and
// Last report): the date in the order of the window's language with a
// four-digit year, the time on the 24-hour clock with seconds, and the digits
// 0-9 that every address, port and count on the screen is written in, in
// every language.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The language the tables follow; the window sets it with its catalog.
void set_table_time_language(QLocale::Language language);
QString table_time_text(const QDateTime &time);
// The pattern table_time_text() uses for `language` ("dd/MM/yyyy HH:mm:ss").
QString table_time_format(QLocale::Language language);
