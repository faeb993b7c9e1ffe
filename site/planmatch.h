// A site plan's rows matched to the readers a search found, and the checks
// that refuse the plan whole before anything is sent: a reader given twice,
// a row no reader (or more than one) answers to, a reader that cannot be told
// apart from another, a move onto an address that is held or given twice.
#pragma once

#include "site/readerdiscovery.h"
#include "site/readerjob.h"
#include "site/siteplan.h"

#include <QString>
#include <QVector>

#include <string>

namespace site
{

// The search that finds a plan's readers: every address row searched
// directly; the local networks and the limited broadcast only when a row
// names its reader; without names it ends once every row's reader answered.
struct PlanSearch {
    DiscoveryOptions options;
    // A row whose address an earlier row gives already (an index of
    // plan.rows; -1: none). The plan is refused then, before any search.
    int repeatedRow = -1;
};
// `base` gives the time-out, the scan ranges and any further destinations.
PlanSearch planSearch(const SitePlan &plan, const DiscoveryOptions &base);

// One row's reader among those a search found.
struct RowMatch {
    // Where the row's values go: the row's own address, or the address of the
    // reader its name found; and the name that reader gave.
    ReaderTarget target;
    QString name;     // as the search found it; empty when not found
    QString missing;  // why no one reader answers to the row; empty when found
    QString conflict; // why the reader found cannot be told apart from another
    bool found() const { return missing.isEmpty(); }
};
// A row given by address is the reader that has that address or answered
// from it; a row given by name is the one reader named exactly so.
QVector<RowMatch> matchPlanRows(const SitePlan &plan, const QList<ReaderInfo> &found);

// What refuses a plan whose rows all found their reader.
struct PlanTargetsCheck {
    enum class Problem { None, Move, SameReader };
    Problem problem = Problem::None;
    int row = -1;        // the row refused (an index of plan.rows)
    int earlierRow = -1; // SameReader: the row that names that reader first
    std::string move;    // Move: why the row's new address is refused
    bool ok() const { return problem == Problem::None; }
};
// The plan's moves against each other and the readers found (checkMoves),
// then no two rows whose values go to one address.
PlanTargetsCheck checkPlanTargets(const SitePlan &plan, const QVector<RowMatch> &matches,
                                  const QList<ReaderInfo> &found);

} // namespace site
