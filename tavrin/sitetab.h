// The Site tab: every reader of the site in one table, the setting form's
// groups applied to the checked readers, planned addresses, backups and
// restores, each write verified by reading the reader back. It talks to the
// readers through the site library on a socket of its own (an ephemeral
// port), so the setting tab's socket and replies are never touched; all work
// runs on the event loop and the table stays live while it goes on.
#pragma once

#include "site/history.h"
#include "site/journal.h"
#include "tavrin/siteinventorymodel.h"
#include "tavrin/sitetab_plans.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QDialog;
class QTableView;
namespace Ui
{
class SiteTab;
}
QT_END_NAMESPACE

namespace site
{
class Batch;
class Client;
class ReaderDiscovery;
class VersionReads;
struct Finding;
struct ReaderInfo;
struct WriteOutcome;
} // namespace site

class SiteAcceptance;
class SiteJournal;
class SiteTableProxy;

class SiteTab : public QWidget
{
    Q_OBJECT

public:
    explicit SiteTab(QWidget *parent = nullptr);
    ~SiteTab() override;

    // The tab's title in the current language.
    static QString title();
    // What a read-back found, in the window's language
    // ("output_type: wrote 6 (WG26), reads 1 (USB virtual keyboard)").
    static QString findingText(const site::Finding &finding);

    // Where a batch takes its values from: the setting form as it is when the
    // batch starts, and the caption of a form field that stopped it.
    void setFormSource(std::function<FormValues()> values,
                       std::function<QString(const QString &field)> caption);
    // The form as it was just filled: from a reader or a file (`filled`), or
    // as it is at start. An apply sends only the fields edited since, unless
    // whole groups are asked for.
    void setFilledForm(const FormValues &form, bool filled);

    // Address ranges searched one by one at each refresh besides the local
    // networks and the limited broadcast ("192.0.2.0/24", "198.51.100.7").
    // Kept in the tool's settings.
    QStringList searchRanges() const { return ranges_; }
    // False, keeping the ranges as they were, when one does not parse; `error`
    // then names it.
    bool setSearchRanges(const QStringList &ranges, QString *error = nullptr);

    // The actions behind the buttons, once their dialogs have been answered.
    // Each returns false, with the reason in the status line, when it does not
    // start (another run is going on, nothing is checked, a bad value).
    bool refresh();
    // Reads each checked reader's block and shows what the chosen groups would
    // change on it; nothing is sent until the preview is confirmed
    // (sendPreview(), or the preview dialog's Send button).
    bool applyToChecked(GroupChoice groups);
    // The last preview, as the dialog shows it.
    QString previewText() const { return previewText_; }
    // Sends the previewed changes: to each reader only the fields the preview
    // showed changing on it. False when there is nothing to send.
    bool sendPreview();
    // Addresses for the checked rows in table order; empty with a message when
    // the network runs out or a value is not an address.
    struct AddressPlan {
        QList<int> rows; // model rows
        QList<uint32_t> addresses;
        uint32_t netmask = 0, gateway = 0;
        QString error;
        // The addresses are on no network of this computer: sent only when the
        // user confirmed it (assignAddresses with `force`).
        bool offHostNetwork = false;
    };
    AddressPlan planAssignment(const QString &start, const QString &netmask,
                               const QString &gateway) const;
    // `force`: the user confirmed a move to a network this computer has no
    // address on (see moveQuestion).
    bool assignAddresses(const AddressPlan &plan, bool force = false);
    // What a backup run does with a file of its name that exists already.
    enum class ExistingFiles {
        Keep,     // kept; that reader's backup fails as "exists"
        Replace,  // replaced (a link, folder or device never is)
        KeepBoth, // kept, the new backup named with the time stamp of the run
    };
    // The backup file of each row in `folder`: NAME_ADDRESS.block, with _2, _3...
    // added where two rows would get one name.
    QStringList backupPaths(const QString &folder, const QList<int> &rows) const;
    bool backupChecked(const QString &folder, ExistingFiles existing = ExistingFiles::Keep);
    bool restore(const QString &file, int row, bool withNetwork, bool force = false);
    // The question to ask before moving reader `row` to `to`, a network this
    // computer has no address on; empty when it has one there.
    QString moveQuestion(int row, uint32_t to) const;
    bool loadIntoForm(const QString &file);
    void stop();

    // ---- The site's record (sitetab_record.cpp)
    // The journal the tab records its writes and reads in; the window shares
    // it with the setting tab.
    SiteJournal *journal() const { return journal_.get(); }
    // Asked before a write when the journal cannot take it (`reason`), with
    // Cancel as the default: true when the user chose to write without
    // recording it.
    static bool writeWithoutJournal(QWidget *parent, const QString &reason);
    // Reads each checked reader's block (its name confirmed before and after)
    // and compares it with the last state the journal knows: a reader changed
    // behind the tools' back gets its row marked with the fields. The reads
    // are recorded, so the next check compares with them.
    bool checkForChanges();
    // The journal's entries about the reader of `row`, oldest first; empty
    // with `error` set when the journal cannot be read.
    QVector<site::HistoryEntry> history(int row, QString *error = nullptr);
    // Writes the handover document of the whole journal to `file`, HTML or
    // PDF by its suffix, in the window's language. A file that exists is
    // replaced only when `replace`. False, with the status saying why.
    bool exportHandover(const QString &file, bool replace);

    bool isBusy() const;
    SiteInventoryModel *model() const { return model_; }
    // The acceptance mode: listening for the readers' reports (sitetab_acceptance.h).
    SiteAcceptance *acceptance() const { return acceptance_; }
    QTableView *view() const;
    // Model rows in the order the table shows them.
    QList<int> shownRows() const;
    // Time-out of a refresh, in milliseconds: the search ends then at the
    // latest, or once no reply came for half a second.
    void setRefreshTimeout(int ms) { refreshTimeoutMs_ = ms; }
    // Rows of the table at most (10,000, as in the tool windows' lists);
    // replies of further readers are counted, not listed.
    void setMaxRows(int rows);
    // The UDP port the tab talks to readers from (0 before its first run).
    quint16 localPort() const;

    // Every text again in the current language (the window calls it on a
    // language switch).
    void retranslate();

signals:
    // "Load into form": the block read from a file, for the setting form.
    void formLoaded(const proto::ParameterBlock &block);
    // A refresh, batch, backup or restore has ended (a preview too).
    void workFinished();
    // A line for the window's log pane: a run's summary or one failure.
    void logMessage(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Work in progress: one run at a time.
    enum class Work { None, Refresh, Writes, Backup, Check };
    // One reader's write: values to set, or a saved block to put back.
    struct WriteItem {
        int row = -1;
        std::vector<site::Assignment> assignments;
        bool restore = false;
        proto::ParameterBlock saved;
        bool withNetwork = false;
        bool force = false;
    };

    void connectControls();
    void loadSearchRanges();
    bool ensureClient();
    bool startWork(Work work);
    void finishWork();
    // `source` is a text marked with QT_TR_NOOP; it is translated again on a
    // language switch, with `args` filled in.
    void setStatus(const char *source, const QStringList &args = QStringList(), int count = -1);
    // A status already in its final words (kept as it is on a switch).
    void setStatusText(const QString &text);
    void showStatus();
    void setProgress(int done, int total);
    void updateButtons();
    // The checked rows in table order; false (and a status) when none is.
    bool checkedRowsOrSay(QList<int> &rows);
    // The same, false (and a status) also while another run is going on.
    bool idleWithCheckedRows(QList<int> &rows);
    // Why row `row` may not be written or backed up now (greyed, or its name or
    // address held by another row too), or empty. The row's Result says it.
    QString refusal(int row) const;
    bool refuseRow(int row);

    void onReaderFound(const site::ReaderInfo &reader);
    void listPendingReplies();
    void onDiscoveryFinished();
    // The firmware reads of a refresh: the progress and the end of the refresh.
    void onFirmwareProgress();
    void endRefresh();

    bool runWrites(const QList<WriteItem> &items);
    void onWriteFinished(int row, const site::WriteOutcome &outcome);

    // The preview of an apply (sitetab_preview.cpp): a dry run of the writes,
    // then a dialog listing every change.
    struct PreviewRow {
        int row = -1;
        std::vector<site::Assignment> assignments; // the fields that change on it
        QStringList changes;                       // "field: before → after"
        QString error;                             // why it cannot be written
        QString detail;
    };
    bool startPreview(const QList<int> &rows, const std::vector<site::Assignment> &assignments);
    void onPreviewed(int row, const site::WriteOutcome &outcome);
    void finishPreview();
    void showPreviewDialog();
    // Marks the rows the preview found nothing to send to.
    void showPreviewOutcomes();

    // The summary of the run that just ended (the status line) and a failure,
    // for the log pane.
    void logStatus();
    void logFailure(int row, const QString &reason, const QString &detail = QString());
    void updateCheckedCount();
    // Widens each column but the result to the widest cell it shows, so that
    // no reader's name ("unknown sender, SN …" too), address or time is cut;
    // a column the user made wider stays so.
    void fitNameColumns();
    // The form to compare with for the fields edited, or none when whole
    // groups are asked for.
    const FormValues *sentSince() const;
    void runBackups();
    // Starts the block reads of a backup or a check for changes of `rows`.
    void startReads(const QList<int> &rows);
    // A block read by a backup or a check: recorded in the journal and
    // compared with the reader's last known state. The fields that changed,
    // or nullopt when the journal knew no state of the reader.
    std::optional<QString> noteBlockRead(int row, const proto::ParameterBlock &block);
    // Before a run that sends or reads: the journal open, or the user's leave
    // to go on without it (`question`, its %1 the reason; `goOn`, the
    // button's text). False when the answer is Cancel.
    bool journalReadyFor(const char *question, const char *goOn);
    void onHistoryClicked();
    void onHandoverClicked();

    void onApplyClicked();
    void onAssignClicked();
    // Shows the whole plan; true when the user confirmed it.
    bool confirmAssignment(const AddressPlan &plan);
    void onBackupClicked();
    void onRestoreClicked();
    void onLoadClicked();
    void onRangesClicked();
    void onExportClicked();

    SiteInventoryModel *model_ = nullptr;
    SiteTableProxy *proxy_ = nullptr;
    SiteAcceptance *acceptance_ = nullptr;
    std::function<FormValues()> formValues_;
    std::function<QString(const QString &field)> fieldCaption_;

    site::Client *client_ = nullptr;
    site::ReaderDiscovery *discovery_ = nullptr;
    QPointer<site::Batch> batch_;
    QStringList ranges_;
    int refreshTimeoutMs_ = 1500;

    Work work_ = Work::None;
    int heard_ = 0;      // readers that answered the refresh in progress
    int overflowed_ = 0; // readers not listed: the table was full
    int maxRows_ = 10000;
    site::VersionReads *versionReads_ = nullptr;    // the firmware of new readers
    QVector<proto::DISCOVER_DEV_T> pendingReplies_; // not listed yet
    QVector<bool> pendingAsk_; // each one's reader may be asked for its firmware
    QTimer replyTimer_;        // lists the pending replies
    QList<int> backupQueue_;
    QHash<int, QString> backupPath_; // of each row of the run
    ExistingFiles backupExisting_ = ExistingFiles::Keep;
    QString backupFolder_;
    int backupInFlight_ = 0;
    int total_ = 0, done_ = 0, failed_ = 0, verified_ = 0;
    bool stopping_ = false;
    QList<int> batchRows_; // model row of each item of the run
    bool previewing_ = false;
    std::vector<site::Assignment> previewAssignments_;
    QList<PreviewRow> preview_;
    QString previewText_;
    QPointer<QDialog> previewDialog_;
    FormValues filledForm_;
    bool formFilled_ = false;
    bool countPending_ = false; // updateCheckedCount() is due
    bool fitPending_ = false;   // fitNameColumns() is due
    QElapsedTimer lastFit_;     // when the columns were last fitted
    static constexpr int FIT_INTERVAL_MS = 1000;
    QSet<int> started_; // items the batch has started

    std::unique_ptr<SiteJournal> journal_;
    bool journaling_ = false; // the run in progress records in the journal
    // The last state the journal knew of each reader (by name) when a read
    // run began.
    QHash<QString, site::SnapshotRecord> known_;

    // The widgets of sitetab.ui.
    std::unique_ptr<Ui::SiteTab> ui_;
    const char *statusSource_ = nullptr;
    QStringList statusArgs_;
    int statusCount_ = -1; // the %n of a text marked with QT_TR_N_NOOP
};
