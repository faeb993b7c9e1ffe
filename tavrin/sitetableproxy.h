// The Site tab's view of the inventory: sorted by the model's sort keys
// (addresses and ports as numbers), filtered by a text that any column may
// hold, readers not heard in the last refresh greyed and rows whose name or
// address another row holds too tinted.
#pragma once

#include <QSortFilterProxyModel>

class SiteTableProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SiteTableProxy(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Source rows in the order shown, filter applied.
    QList<int> shownSourceRows() const;

    // Only the readers no report was heard from (acceptance); set again to
    // filter anew after reports arrived.
    void setOnlyNotReported(bool only);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool onlyNotReported_ = false;
};
