#include "tavrin/table_time.h"

#include <QRegularExpression>

namespace
{

QLocale::Language table_language = QLocale::English;

} // namespace

void set_table_time_language(QLocale::Language language)
{
    table_language = language;
}

QString table_time_format(QLocale::Language language)
{
    // The language's own short date (its order and separators), with the year
    // written out: "12/18/26" is a day in any century.
    QString date = QLocale(language).dateFormat(QLocale::ShortFormat);
    static const QRegularExpression year(QStringLiteral("y+"));
    date.replace(year, QStringLiteral("yyyy"));
    return date + QStringLiteral(" HH:mm:ss");
}

QString table_time_text(const QDateTime &time)
{
    static QLocale::Language cached = QLocale::AnyLanguage;
    static QString format;
    if (cached != table_language) {
        cached = table_language;
        format = table_time_format(cached);
    }
    // The C locale writes the pattern's numbers with the digits 0-9, whatever
    // the language's own digits.
    return QLocale::c().toString(time, format);
}
