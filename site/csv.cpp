/*
 * Turns values into CSV cells and joins them with commas. The joining step checks nothing, so
 * cells must already be quoted where needed.
 */
#include "site/csv.h"

namespace site
{

QString csvText(const QString &text)
{
    QString cell = text;
    if (!cell.isEmpty()) {
        const QChar first = cell.front();
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
            first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
            cell.prepend(QLatin1Char('\''));
    }
    // Decided after the apostrophe is in place: =A1,B2 becomes '=A1,B2 and is then quoted for its
    // comma.
    const bool quote = cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
                       cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')) ||
                       cell.trimmed() != cell;
    if (!quote)
        return cell;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString csvNumber(qint64 value)
{
    // Kept away from csvText, which would turn -5 into '-5.
    return QString::number(value);
}

QString csvLine(const QStringList &cells)
{
    return cells.join(QLatin1Char(','));
}

QString csvTextLine(const QStringList &texts)
{
    QStringList cells;
    cells.reserve(texts.size());
    for (const QString &t : texts)
        cells << csvText(t);
    return csvLine(cells);
}

} // namespace site
