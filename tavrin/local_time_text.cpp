#include "tavrin/local_time_text.h"

#include <QDateTime>

QString local_time_text()
{
    static qint64 shown_second = -1;
    static QString text;
    // The clock's own second, read without the time zone.
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second != shown_second) {
        const QDateTime now = QDateTime::currentDateTime();
        text = now.toString(Qt::TextDate);
        shown_second = now.toMSecsSinceEpoch() / 1000;
    }
    return text;
}
