/*
 * Walks a text one code point at a time, swapping control characters for visible escapes and
 * copying everything else unchanged.
 */
#include "site/readertext.h"

#include <QVector>

namespace site
{

namespace
{

bool bidiControl(uint u)
{
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString escapeControls(const QString &text, bool keepLines)
{
    QString out;
    const QVector<uint> points = text.toUcs4();
    for (const uint u : points) {
        // Must come before the range test below, which would catch both: without `keepLines` a
        // line feed becomes \x0a.
        if (keepLines && (u == '\n' || u == '\t'))
            out += QChar(u);
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (bidiControl(u))
            out += QStringLiteral("\\u{%1}").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += QString::fromUcs4(&u, 1);
    }
    return out;
}

} // namespace site
