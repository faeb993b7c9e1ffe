/*
 * Keeps the readers found on the network as table rows and answers the views about them: texts,
 * check boxes, sort keys, duplicate marks and CSV. Two indexes, by name and by address, hold row
 * numbers and must change together with a row's record, since lookups and duplicate marks rest on
 * them. A refresh calls beginRefresh(), takes in the replies, then calls endRefresh(), which marks
 * the rows that stayed silent as stale. Changes to scattered rows go through rowsChanged(), which
 * joins neighbouring rows into one signal.
 */
#include "tavrin/siteinventorymodel.h"

#include "tavrin/table_time.h"

#include "protocol/conversions.h"
#include "site/csv.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>

using namespace proto;

namespace
{

// The inventory's texts belong to the Site tab's catalog context.
QString translated(const char *text)
{
    return QCoreApplication::translate("SiteTab", text);
}

// The network group is the start of the parameter block, so a block made from it alone can be read
// with the usual field ranges, such as field::netmask.
ParameterBlock groupOf(const DISCOVER_DEV_T &record)
{
    return ParameterBlock::fromBytes(record.networkGroup(), NETWORK_GROUP_LEN);
}

} // namespace

QString SiteInventoryModel::dotted(uint32_t ip)
{
    return QString::fromStdString(ipv4ToText(ip));
}

SiteInventoryModel::SiteInventoryModel(QObject *parent) : QAbstractTableModel(parent) {}

int SiteInventoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : readers_.size();
}

int SiteInventoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SiteInventoryModel::columnTitle(int column)
{
    switch (column) {
    case Name:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Name"));
    case Address:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Address"));
    case Mode:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Mode"));
    case Netmask:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Netmask"));
    case Gateway:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Gateway"));
    case Server:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Server"));
    case Port:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Port"));
    case Firmware:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Firmware"));
    case Seen:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Seen"));
    case Result:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Result"));
    case Reports:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Reports"));
    case LastReport:
        return translated(QT_TRANSLATE_NOOP("SiteTab", "Last report"));
    }
    return QString();
}

// None shows the reason without a mark. Verified has a word of its own for an empty reason and
// gives "✓ verified", while Failed with the reason "timeout" gives "✗ timeout".
QString SiteInventoryModel::outcomeText(Outcome outcome, const QString &reason)
{
    switch (outcome) {
    case Outcome::None:
        return reason;
    case Outcome::Running:
        return QStringLiteral("… ") + reason;
    case Outcome::Verified:
        return QStringLiteral("✓ ") +
               (reason.isEmpty() ? translated(QT_TRANSLATE_NOOP("SiteTab", "verified")) : reason);
    case Outcome::Failed:
        return QStringLiteral("✗ ") + reason;
    }
    return QString();
}

QString SiteInventoryModel::timeText(const QDateTime &time, bool inFile)
{
    return inFile ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : table_time_text(time);
}

QString SiteInventoryModel::text(const Reader &r, int column, bool inFile) const
{
    // Tested before the network group is unpacked, because reportText() makes these cells: every
    // column of an unknown sender, but only the report columns of a known reader.
    if (r.reports.unknown || isReportColumn(column))
        return reportText(r, column, inFile);
    const ParameterBlock g = groupOf(r.record);
    switch (column) {
    case Name:
        return QString::fromUtf8(r.name());
    case Address:
        return dotted(r.ip());
    case Mode:
        return g.u32(field::dhcp) == 1 ? translated(QT_TRANSLATE_NOOP("SiteTab", "DHCP"))
                                       : translated(QT_TRANSLATE_NOOP("SiteTab", "Static"));
    case Netmask:
        return dotted(g.u32(field::netmask));
    case Gateway:
        return dotted(g.u32(field::gateway));
    case Server: {
        const std::string s = g.text(field::server_addr);
        return QString::fromUtf8(s.data(), int(s.size()));
    }
    case Port:
        return QString::number(g.u32(field::server_port));
    case Firmware:
        return r.firmware;
    case Seen:
        return timeText(r.seen, inFile);
    case Result:
        return outcomeText(r.outcome, r.reason);
    }
    return QString();
}

QVariant SiteInventoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= readers_.size() || index.column() >= ColumnCount)
        return QVariant();
    const Reader &r = readers_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(r, index.column());
    // A view draws no check box when this role has no value, which is how unknown senders and the
    // columns other than Name go without one.
    case Qt::CheckStateRole:
        if (index.column() == Name && !r.reports.unknown)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        break;
    // The first note that applies wins, so on a duplicate row the duplicate note hides the outcome
    // detail and the drift detail, whatever the column.
    case Qt::ToolTipRole: {
        const QString note = duplicateNote(index.row());
        if (!note.isEmpty())
            return note;
        if (index.column() == Result && !r.detail.isEmpty())
            return r.detail;
        if (index.column() == Name && !r.drift.isEmpty())
            return r.driftDetail;
        break;
    }
    // Numbers and times are returned as such because their texts would sort differently: as text,
    // port 10000 comes before port 9000. Result sorts by the kind of outcome, not by its reason.
    case SortRole:
        switch (index.column()) {
        case Address:
            return r.ip();
        case Netmask:
        case Gateway:
        case Port:
            return groupOf(r.record).u32(index.column() == Port      ? field::server_port
                                         : index.column() == Netmask ? field::netmask
                                                                     : field::gateway);
        case Seen:
            return r.seen;
        case Result:
            return int(r.outcome);
        case Reports:
            return r.reports.count;
        case LastReport:
            return r.reports.last;
        default:
            return text(r, index.column());
        }
    case StaleRole:
        return r.stale;
    case DuplicateRole:
        return isDuplicate(index.row());
    case OutcomeRole:
        return int(r.outcome);
    case ReportedRole:
        return r.reports.count > 0;
    case UnknownRole:
        return r.reports.unknown;
    case DriftRole:
        return !r.drift.isEmpty();
    }
    return QVariant();
}

QVariant SiteInventoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitle(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SiteInventoryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // An unknown sender is no reader the tab could write to.
    if (index.isValid() && index.column() == Name && index.row() < readers_.size() &&
        !readers_.at(index.row()).reports.unknown)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool SiteInventoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != Name || role != Qt::CheckStateRole ||
        index.row() >= readers_.size())
        return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

// Sends no signal, because `heard` is not shown itself; it only collects answers until
// endRefresh() turns them into stale marks.
void SiteInventoryModel::beginRefresh()
{
    for (Reader &r : readers_)
        r.heard = false;
}

void SiteInventoryModel::endRefresh()
{
    QList<int> changed;
    for (int i = 0; i < readers_.size(); ++i) {
        Reader &r = readers_[i];
        // True only when the mark has to flip, so unchanged rows cause no signal. Without
        // beginRefresh() before the replies, `heard` would still be set from the last round and
        // silent readers would not become stale.
        if (r.stale != !r.heard) {
            r.stale = !r.heard;
            changed << i;
        }
    }
    rowsChanged(changed);
}

int SiteInventoryModel::addReply(const DISCOVER_DEV_T &record, const QDateTime &when)
{
    // Name and address must both match, so a reader that answers from a new address is not taken
    // for its old row.
    int row = find(QByteArray::fromStdString(record.name()), record.ip());
    if (row < 0)
        row = adoptUnknownRow(record, when);
    if (row < 0) {
        row = readers_.size();
        beginInsertRows(QModelIndex(), row, row);
        Reader r;
        r.record = record;
        r.seen = when;
        r.heard = true;
        readers_.append(r);
        // Done before endInsertRows(), since a view may ask for the new row's duplicate mark as
        // soon as that call announces it.
        addToIndexes(row);
        endInsertRows();
        // The rows it now shares a name or an address with are marked too.
        rowsChanged(sharing(row));
        return row;
    }
    // A row that find() returned already has this name and address, so the indexes stay valid
    // without an update. Its check mark, firmware and last outcome are kept.
    Reader &r = readers_[row];
    r.record = record;
    r.seen = when;
    r.heard = true;
    r.stale = false;
    rowsChanged({row});
    return row;
}

// The burst is gathered first and inserted as one block, so the views see one insertion instead of
// one for each new reader. The result has one row number for each record, in the records' order:
// with 5 rows in the table, new readers A, B and A again give 5, 6, 5.
QList<int> SiteInventoryModel::addReplies(const QVector<DISCOVER_DEV_T> &records,
                                          const QDateTime &when)
{
    QList<int> rows;
    QSet<int> touched;
    QVector<Reader> added;
    const int first = readers_.size();
    // New readers first get their rows numbers, so that a name twice in the
    // burst is one row.
    QHash<QPair<QByteArray, uint32_t>, int> newRow;
    for (const DISCOVER_DEV_T &record : records) {
        const QByteArray name = QByteArray::fromStdString(record.name());
        int row = find(name, record.ip());
        if (row < 0)
            row = newRow.value(qMakePair(name, record.ip()), -1);
        if (row < 0) {
            row = first + added.size();
            newRow.insert(qMakePair(name, record.ip()), row);
            added.append(Reader());
        }
        // Taken after the append above, which may move the elements of `added` and would leave an
        // earlier reference dangling.
        Reader &r = row >= first ? added[row - first] : readers_[row];
        r.record = record;
        r.seen = when;
        r.heard = true;
        r.stale = false;
        rows << row;
        if (row < first)
            touched.insert(row);
    }
    if (!added.isEmpty()) {
        beginInsertRows(QModelIndex(), first, first + added.size() - 1);
        for (const Reader &r : added) {
            readers_.append(r);
            addToIndexes(readers_.size() - 1);
        }
        endInsertRows();
        // The rows they now share a name or an address with are marked too;
        // each name and address looked up once, however many rows hold it.
        QSet<QByteArray> names;
        QSet<uint32_t> ips;
        for (int row = first; row < readers_.size(); ++row) {
            names.insert(readers_.at(row).name());
            ips.insert(readers_.at(row).ip());
        }
        // A lone holder is the new row itself and leaves nobody to mark. With more holders, the
        // older rows among them have gained a duplicate mark and need a redraw.
        const auto touch = [&](const QList<int> &holders) {
            if (holders.size() > 1)
                for (int other : holders)
                    if (other < first)
                        touched.insert(other);
        };
        for (const QByteArray &n : names)
            touch(byName_.value(n));
        for (uint32_t ip : ips)
            touch(byIp_.value(ip));
    }
    rowsChanged(touched.values());
    return rows;
}

void SiteInventoryModel::setFirmware(int row, const QString &firmware)
{
    if (row < 0 || row >= readers_.size())
        return;
    readers_[row].firmware = firmware;
    rowsChanged({row});
}

void SiteInventoryModel::setNetworkGroup(int row, const uint8_t *group)
{
    if (row < 0 || row >= readers_.size())
        return;
    // Rows that shared the old address may lose their mark and rows that share the new one may
    // gain it, so sharing() is asked before and after the change. If row 2 leaves an address it
    // shared with row 4 for that of row 7, rows 2, 4 and 7 are redrawn.
    QList<int> touched = sharing(row);
    // Must come before the record is replaced: the entries are found by the row's present name and
    // address, so afterwards the old address would go on listing this row.
    removeFromIndexes(row);
    Reader &r = readers_[row];
    r.record = DISCOVER_DEV_T::make(r.record.name(), group);
    addToIndexes(row);
    touched << row << sharing(row);
    rowsChanged(touched);
}

int SiteInventoryModel::find(const QByteArray &name, uint32_t ip) const
{
    for (int row : byName_.value(name))
        if (readers_.at(row).ip() == ip)
            return row;
    return -1;
}

void SiteInventoryModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= readers_.size() || readers_.at(row).checked == checked ||
        readers_.at(row).reports.unknown)
        return;
    readers_[row].checked = checked;
    const QModelIndex i = createIndex(row, Name);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void SiteInventoryModel::setAllChecked(bool checked)
{
    // Unknown senders come out unchecked even when everything is to be checked, which keeps them
    // out of checkedRows().
    for (Reader &r : readers_)
        r.checked = checked && !r.reports.unknown;
    // An empty table has no last row, and the size minus 1 would give row -1.
    if (!readers_.isEmpty())
        emit dataChanged(createIndex(0, Name), createIndex(readers_.size() - 1, Name),
                         {Qt::CheckStateRole});
}

QList<int> SiteInventoryModel::checkedRows() const
{
    QList<int> rows;
    for (int i = 0; i < readers_.size(); ++i)
        if (readers_.at(i).checked)
            rows << i;
    return rows;
}

void SiteInventoryModel::setOutcome(int row, Outcome outcome, const QString &reason,
                                    const QString &detail)
{
    if (row < 0 || row >= readers_.size())
        return;
    readers_[row].outcome = outcome;
    readers_[row].reason = reason;
    readers_[row].detail = detail;
    const QModelIndex i = createIndex(row, Result);
    emit dataChanged(i, i);
}

void SiteInventoryModel::setDrift(int row, const QString &fields, const QString &detail)
{
    if (row < 0 || row >= readers_.size())
        return;
    // Empty `fields` clear the drift and its detail together. The whole row is then signalled,
    // because DriftRole gives the same answer in each column.
    readers_[row].drift = fields;
    readers_[row].driftDetail = fields.isEmpty() ? QString() : detail;
    emit dataChanged(createIndex(row, 0), createIndex(row, ColumnCount - 1));
}

void SiteInventoryModel::clearOutcomes()
{
    for (Reader &r : readers_) {
        r.outcome = Outcome::None;
        r.reason.clear();
        r.detail.clear();
    }
    if (!readers_.isEmpty())
        emit dataChanged(createIndex(0, Result), createIndex(readers_.size() - 1, Result));
}

// Titles and cells are built from the same column list, so they stay aligned when the report
// columns are left out. Rows keep the caller's order, and a number outside the table is skipped.
QByteArray SiteInventoryModel::toCsv(const QList<int> &rows) const
{
    QList<int> columns;
    for (int c = 0; c < ColumnCount; ++c)
        if (reportColumnsShown_ || !isReportColumn(c))
            columns << c;
    QStringList titles;
    for (int c : columns)
        titles << columnTitle(c);
    QString out = site::csvTextLine(titles) + QLatin1Char('\n');
    for (int row : rows) {
        if (row < 0 || row >= readers_.size())
            continue;
        QStringList cells;
        for (int c : columns) {
            // The port and the report count are numbers the tool writes; every
            // other cell is text.
            const QString t = text(readers_.at(row), c, true);
            cells << (c == Port || c == Reports ? t : site::csvText(t));
        }
        out += site::csvLine(cells) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

// Signals are enough, since titles and words such as Static are translated each time they are
// read.
void SiteInventoryModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!readers_.isEmpty())
        emit dataChanged(createIndex(0, 0), createIndex(readers_.size() - 1, ColumnCount - 1));
}

// The row itself is in both lists, so a size of 1 means unique and 2 or more means shared. The row
// must exist.
bool SiteInventoryModel::isDuplicate(int row) const
{
    const Reader &r = readers_.at(row);
    return byName_.value(r.name()).size() > 1 || byIp_.value(r.ip()).size() > 1;
}

// Gives up to two lines, the address first, or an empty text that data() takes as no note. With
// three readers at one address, the note of each names the other two.
QString SiteInventoryModel::duplicateNote(int row) const
{
    const Reader &r = readers_.at(row);
    QStringList notes;
    QStringList others;
    for (int other : byIp_.value(r.ip()))
        if (other != row)
            others << QString::fromUtf8(readers_.at(other).name());
    if (!others.isEmpty())
        notes << translated(QT_TRANSLATE_NOOP("SiteTab", "Address %1 is also held by %2"))
                     .arg(dotted(r.ip()), others.join(QStringLiteral(", ")));
    others.clear();
    for (int other : byName_.value(r.name()))
        if (other != row)
            others << dotted(readers_.at(other).ip());
    if (!others.isEmpty())
        notes << translated(
                     QT_TRANSLATE_NOOP("SiteTab", "Name %1 is also used by the reader at %2"))
                     .arg(QString::fromUtf8(r.name()), others.join(QStringLiteral(", ")));
    return notes.join('\n');
}

void SiteInventoryModel::addToIndexes(int row)
{
    const Reader &r = readers_.at(row);
    byName_[r.name()].append(row);
    byIp_[r.ip()].append(row);
}

void SiteInventoryModel::removeFromIndexes(int row)
{
    const Reader &r = readers_.at(row);
    byName_[r.name()].removeAll(row);
    byIp_[r.ip()].removeAll(row);
}

QList<int> SiteInventoryModel::sharing(int row) const
{
    const Reader &r = readers_.at(row);
    QList<int> rows = byName_.value(r.name()) + byIp_.value(r.ip());
    rows.removeAll(row);
    return rows;
}

void SiteInventoryModel::rowsChanged(const QList<int> &rows)
{
    // One signal per run of consecutive rows.
    QList<int> sorted = rows;
    // Sorted first because std::unique() drops only neighbouring repeats and the runs need
    // ascending rows. The list 7, 3, 4, 4 becomes 3, 4, 7 and gives two signals, one for 3 to 4
    // and one for 7; an empty list gives none. Callers may therefore pass rows in any order and
    // more than once.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int i = 0; i < sorted.size();) {
        int j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        emit dataChanged(createIndex(sorted[i], 0), createIndex(sorted[j], ColumnCount - 1));
        i = j + 1;
    }
}
