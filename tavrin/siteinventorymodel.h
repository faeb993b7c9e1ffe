// The Site tab's inventory: one row per reader heard, whatever the network or
// how often it answered, with what its search reply and its version reply say,
// a check box, and the result of the last batch step run on it. Plain data on
// Qt Core: the window puts a sorting and filtering proxy and the colours on top.
#pragma once

#include "protocol/discovery.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <climits>
#include <cstdint>

// No Q_OBJECT: the model adds no signal or slot to its base, and its texts
// are translated in the Site tab's context.
class SiteInventoryModel : public QAbstractTableModel
{
public:
    enum Column {
        Name,
        Address,
        Mode,
        Netmask,
        Gateway,
        Server,
        Port,
        Firmware,
        Seen,
        Result,
        Reports,    // acceptance: reports heard (siteinventorymodel_reports.cpp)
        LastReport, // acceptance: date, time and card of the last one
        ColumnCount
    };
    enum Role {
        SortRole = Qt::UserRole + 1, // numbers for addresses and ports, the time for "Seen"
        StaleRole,                   // bool: not heard in the last finished refresh
        DuplicateRole,               // bool: its name or its address is held by another row too
        OutcomeRole,                 // int: the Outcome of the Result column
        ReportedRole,                // bool: a report was heard from it
        UnknownRole,                 // bool: a report sender that matches no reader
        DriftRole,                   // bool: its last read found fields changed behind the tools
    };
    enum class Outcome { None, Running, Verified, Failed };

    // The card reports heard from a reader during acceptance.
    struct ReportTally {
        qint64 count = 0;
        QDateTime last;
        QString lastCard;
        QString lastSn;
        bool unknown = false; // a row of its own for a sender no reader matched
        QString sender;       // an unknown row's address when it is not IPv4 (IPv6)
    };

    struct Reader {
        proto::DISCOVER_DEV_T record; // name and network group as the reader sent them
        QString firmware;
        QDateTime seen;
        bool heard = false; // answered during the refresh in progress (or the last one)
        bool stale = false;
        bool checked = false;
        Outcome outcome = Outcome::None;
        QString reason; // why a failed step failed, what a running step does
        QString detail; // the full story, shown as the result's tooltip
        // Fields its last read found changed since the journal's last known
        // state ("buzzer, server_port"), and each one's before → after, shown
        // as the name's tooltip; empty when none.
        QString drift;
        QString driftDetail;
        ReportTally reports;

        QByteArray name() const { return QByteArray::fromStdString(record.name()); }
        uint32_t ip() const { return record.ip(); }
    };

    explicit SiteInventoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A refresh: every row counts as unheard until a reply names it; at the
    // end the rows still unheard are greyed, never dropped.
    void beginRefresh();
    void endRefresh();
    // A search reply: the row of the same name and address is updated, else a
    // row is added. Returns the row.
    int addReply(const proto::DISCOVER_DEV_T &record, const QDateTime &when);
    // Many replies at once, as addReply each, with one insertion of the new
    // rows and one change of each row touched: a burst of thousands of
    // replies costs the view one update. The row of each record, in order.
    QList<int> addReplies(const QVector<proto::DISCOVER_DEV_T> &records, const QDateTime &when);
    void setFirmware(int row, const QString &firmware);
    // The reader now holds a new network group (after a verified write of it).
    void setNetworkGroup(int row, const uint8_t *group);

    // Row of the reader with this name and address, or -1.
    int find(const QByteArray &name, uint32_t ip) const;
    const Reader &reader(int row) const { return readers_.at(row); }

    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    QList<int> checkedRows() const;

    // `reason` is shown after the mark (empty for a verified write: "verified"),
    // `detail` as the cell's tooltip.
    void setOutcome(int row, Outcome outcome, const QString &reason = QString(),
                    const QString &detail = QString());
    // The drift mark of the row: empty `fields` clears it.
    void setDrift(int row, const QString &fields, const QString &detail = QString());
    // Empties the Result column (a new run begins).
    void clearOutcomes();

    // The given rows as CSV: a header row of the column titles, then one line
    // per row with the texts the table shows (RFC 4180 quoting).
    QByteArray toCsv(const QList<int> &rows) const;

    // Header and texts again in the current language.
    void retranslate();

    // ---- Acceptance (siteinventorymodel_reports.cpp)
    // A report from `from`: counted to the row at that address (the one named
    // `sn` among several), else to the row `sn` names, else to a row of its
    // own for the sender, marked unknown. `count` reports, the last at `when`
    // with `card`. Returns the row, or -1 when the sender would need a row of
    // its own and the table holds `maxRows` already. An IPv4-mapped IPv6
    // sender is its IPv4 address; an IPv6 sender matches by `sn` only and
    // shows its own address.
    int noteReport(const QHostAddress &from, const QString &sn, const QString &card,
                   const QDateTime &when, qint64 count = 1, int maxRows = INT_MAX);
    // Readers (unknown senders left out), and those of them that reported.
    int readerCount() const;
    int reportedCount() const;
    // The acceptance columns are part of the CSV export once shown.
    void setReportColumnsShown(bool shown) { reportColumnsShown_ = shown; }
    bool reportColumnsShown() const { return reportColumnsShown_; }
    static bool isReportColumn(int column) { return column == Reports || column == LastReport; }

    static QString columnTitle(int column);
    // "a.b.c.d" of a host-order address.
    static QString dotted(uint32_t ip);
    static QString outcomeText(Outcome outcome, const QString &reason);

private:
    // A cell's text in the table, or in an exported file (`inFile`), where a
    // time is ISO 8601 whatever the language.
    QString text(const Reader &r, int column, bool inFile = false) const;
    QString reportText(const Reader &r, int column, bool inFile) const;
    static QString timeText(const QDateTime &time, bool inFile);
    // The unknown sender's row at `ip`, or -1.
    int unknownRowAt(uint32_t ip) const;
    // A reader found by a search takes over the unknown row of its address.
    int adoptUnknownRow(const proto::DISCOVER_DEV_T &record, const QDateTime &when);
    QString duplicateNote(int row) const;
    bool isDuplicate(int row) const;
    void addToIndexes(int row);
    void removeFromIndexes(int row);
    void rowsChanged(const QList<int> &rows);
    QList<int> sharing(int row) const;

    QList<Reader> readers_;
    QHash<QByteArray, QList<int>> byName_;
    QHash<uint32_t, QList<int>> byIp_;
    QHash<QString, int> unknownSenders_; // the rows of unknown IPv6 senders
    bool reportColumnsShown_ = false;
    int unknownRows_ = 0;
    int reportedRows_ = 0; // readers (not unknown rows) with a report
};
