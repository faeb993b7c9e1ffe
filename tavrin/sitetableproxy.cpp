/*
 * Sorts and filters the rows of a SiteInventoryModel and colours its cells from the model's own
 * roles. A row must pass two filters: the acceptance switch, then the base class's text match.
 * With dynamic sorting off, a change in a row's data neither moves the row nor filters it again.
 */
#include "tavrin/sitetableproxy.h"

#include "tavrin/siteinventorymodel.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

SiteTableProxy::SiteTableProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(SiteInventoryModel::SortRole);
    setFilterKeyColumn(-1);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A row keeps its place while its result or its "Seen" time changes under
    // a running batch; the user sorts again by clicking a header.
    setDynamicSortFilter(false);
}

QVariant SiteTableProxy::data(const QModelIndex &index, int role) const
{
    // The first match wins: a stale row's Name and Result stay grey even when drifted or Verified.
    // The duplicate tint answers another role, so it can lie behind grey text.
    if (role == Qt::ForegroundRole && index.data(SiteInventoryModel::StaleRole).toBool())
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    if (role == Qt::BackgroundRole && index.data(SiteInventoryModel::DuplicateRole).toBool())
        return QBrush(QColor(255, 224, 160));
    // A reader changed behind the tools' back: its name in red, the fields
    // in its tooltip.
    if (role == Qt::ForegroundRole && index.column() == SiteInventoryModel::Name &&
        index.data(SiteInventoryModel::DriftRole).toBool())
        return QBrush(QColor(192, 0, 0));
    if (role == Qt::ForegroundRole && index.column() == SiteInventoryModel::Result) {
        const auto outcome =
            SiteInventoryModel::Outcome(index.data(SiteInventoryModel::OutcomeRole).toInt());
        if (outcome == SiteInventoryModel::Outcome::Verified)
            return QBrush(QColor(0, 128, 0));
        if (outcome == SiteInventoryModel::Outcome::Failed)
            return QBrush(QColor(192, 0, 0));
    }
    return QSortFilterProxyModel::data(index, role);
}

QList<int> SiteTableProxy::shownSourceRows() const
{
    // rowCount() counts filtered rows: with source row 1 of three hidden and 2 sorted before 0,
    // this yields 2, 0.
    QList<int> rows;
    for (int i = 0; i < rowCount(); ++i)
        rows << mapToSource(index(i, 0)).row();
    return rows;
}

void SiteTableProxy::setOnlyNotReported(bool only)
{
    // No early return for an unchanged value: a repeated call is what tests the rows again.
    onlyNotReported_ = only;
    invalidateFilter();
}

bool SiteTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (onlyNotReported_) {
        // Asked of the source model, since a hidden row has no proxy index.
        const QModelIndex i = sourceModel()->index(sourceRow, 0, sourceParent);
        if (i.data(SiteInventoryModel::ReportedRole).toBool() ||
            i.data(SiteInventoryModel::UnknownRole).toBool())
            return false;
    }
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
