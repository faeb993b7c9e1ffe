// A site plan: CSV with a header row "reader,FIELD,FIELD,..." and one row per
// reader; a row's non-empty cells are the values to set on that reader.
// Parsing checks everything that can be checked without the readers, so that
// a bad plan is refused whole before anything is sent.
#pragma once

#include "site/fieldvalues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace site
{

struct PlanRow {
    int line = 0;   // 1-based line of the file
    QString reader; // an IPv4 address or a reader name
    std::vector<Assignment> assignments;
};

// At most this many errors are reported of one plan.
constexpr int MAX_PLAN_ERRORS = 20;
// No field takes a value this long; a longer cell is refused without quoting it.
constexpr size_t MAX_CELL_BYTES = 256;
// Readers in one plan at most (ten times the most a reader list holds); a
// plan's file is at most PLAN_FILE_LIMIT bytes as well (site/files.h).
constexpr int MAX_PLAN_ROWS = 100000;

struct SitePlan {
    bool ok = false;
    // Every error found (up to MAX_PLAN_ERRORS and a line saying the check
    // stopped), each "line L, column C: FIELD: reason", C counting cells from 1.
    QStringList errors;
    QString error; // the errors, one per line
    QVector<PlanRow> rows;
};

// Fields are separated by commas; a field may be quoted with double quotes
// ("" inside is one quote). Blank lines are skipped; a UTF-8 byte order mark
// and CR LF line ends are accepted. Refused: an unknown or repeated column, a
// bad value, an empty or repeated reader, a row with more cells than the header,
// more than MAX_PLAN_ROWS rows; a header separated by semicolons is named as
// such. Memory follows the rows kept, whatever the file holds.
SitePlan parseSitePlan(const QByteArray &csv);

} // namespace site
