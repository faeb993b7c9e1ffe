// A site plan: CSV with a header row "reader,FIELD,FIELD,..." and one row per
// reader; a row's non-empty cells are the values to set on that reader.
// Parsing checks everything that can be checked without the readers, so that
// a bad plan is refused whole before anything is sent.
#pragma once

#include "site/fieldvalues.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <vector>

namespace site
{

struct PlanRow {
    int line = 0;   // 1-based line of the file
    QString reader; // an IPv4 address or a reader name
    std::vector<Assignment> assignments;
};

struct SitePlan {
    bool ok = false;
    QString error; // "line L, column C: FIELD: reason", C counting cells from 1
    QVector<PlanRow> rows;
};

// Fields are separated by commas; a field may be quoted with double quotes
// ("" inside is one quote). Blank lines are skipped; a UTF-8 byte order mark
// and CR LF line ends are accepted. Refused: an unknown or repeated column, a
// bad value, an empty or repeated reader, a row with more cells than the header.
SitePlan parseSitePlan(const QByteArray &csv);

} // namespace site
