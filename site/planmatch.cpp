/*
 * Takes a plan from text to checked targets in three steps: planSearch() makes the search options,
 * matchPlanRows() picks a reader for each row from what was found, and checkPlanTargets() looks
 * for clashes between rows. The steps are tied together by row index: the matches stand in the
 * order of plan.rows.
 */
#include "site/planmatch.h"

#include "protocol/conversions.h"
#include "protocol/fields.h"
#include "site/addresssense.h"

#include <QSet>

namespace site
{

namespace
{

// Empty when the text is no IPv4 address; the callers then take it for a name.
std::optional<uint32_t> rowAddress(const PlanRow &row)
{
    return proto::ipv4FromText(row.reader.toStdString());
}

} // namespace

PlanSearch planSearch(const SitePlan &plan, const DiscoveryOptions &base)
{
    PlanSearch search;
    search.options = base;
    bool names = false;
    QSet<quint32> given;
    for (int i = 0; i < plan.rows.size(); ++i) {
        const auto ip = rowAddress(plan.rows[i]);
        if (!ip) {
            names = true;
            continue;
        }
        // The options are only half filled at this return, so repeatedRow has to be looked at
        // before they are used.
        if (given.contains(*ip)) {
            search.repeatedRow = i;
            return search;
        }
        given.insert(*ip);
        search.options.destinations.append(*ip);
    }
    search.options.localNetworks = names;
    search.options.limitedBroadcast = names;
    // Three address rows end the search at the third reader. With a name among the rows no count
    // may end it: a second reader of that name could still answer, and findByName() has to see
    // both.
    search.options.expect = names ? 0 : plan.rows.size();
    return search;
}

QVector<RowMatch> matchPlanRows(const SitePlan &plan, const QList<ReaderInfo> &found)
{
    QVector<RowMatch> matches;
    for (const PlanRow &row : plan.rows) {
        RowMatch m;
        const ReaderInfo *hit = nullptr;
        if (const auto ip = rowAddress(row)) {
            for (const ReaderInfo &r : found)
                if (r.address == *ip || r.repliedFrom.contains(*ip))
                    hit = &r;
            m.target.address = *ip;
            if (!hit)
                m.missing = QStringLiteral("no reader answered at %1").arg(row.reader);
        } else {
            hit = findByName(found, row.reader, &m.missing);
            if (hit)
                m.target.address = hit->address;
        }
        if (hit) {
            m.target.nameField = hit->nameField;
            m.name = hit->name;
            m.conflict = identityConflict(found, *hit);
        }
        matches.append(m);
    }
    return matches;
}

PlanTargetsCheck checkPlanTargets(const SitePlan &plan, const QVector<RowMatch> &matches,
                                  const QList<ReaderInfo> &found)
{
    PlanTargetsCheck check;
    std::vector<uint32_t> addresses;
    for (const RowMatch &m : matches)
        addresses.push_back(m.target.address);
    std::vector<PlannedMove> moves;
    for (int i = 0; i < plan.rows.size(); ++i)
        for (const Assignment &a : plan.rows[i].assignments)
            if (a.field->range.offset == proto::field::ip.offset)
                moves.push_back({i, proto::ipv4FromText(a.text).value_or(0)});
    std::vector<uint32_t> known;
    for (const ReaderInfo &r : found)
        known.push_back(r.address);
    // Addresses stand in row order and each move carries its row's index, so the item reported
    // back serves as the row number.
    const MoveCheck moveCheck = checkMoves(addresses, moves, known);
    if (!moveCheck.ok()) {
        check.problem = PlanTargetsCheck::Problem::Move;
        check.row = moveCheck.item;
        check.move = moveCheck.problem;
        return check;
    }
    for (int i = 0; i < matches.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (matches[i].target.address == matches[j].target.address) {
                check.problem = PlanTargetsCheck::Problem::SameReader;
                check.row = i;
                check.earlierRow = j;
                return check;
            }
    return check;
}

} // namespace site
