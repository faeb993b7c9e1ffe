// The local date and time as the log lines show it (Qt::TextDate).
#pragma once

#include <QString>

// The same text as QDateTime::currentDateTime().toString(Qt::TextDate). The
// text changes once a second; reading the local time zone (which the C
// library checks against the disk on every call) is done once per second
// too, not once per line.
QString local_time_text();
