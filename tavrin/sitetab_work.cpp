// The Site tab's runs: a refresh (discovery, then each new reader's version),
// batches of verified writes, and backups. One run at a time; each ends with
// workFinished().
#include "tavrin/sitetab.h"
#include "ui_sitetab.h"

#include "protocol/conversions.h"
#include "site/addressholders.h"
#include "site/addressplan.h"
#include "site/addresssense.h"
#include "site/batch.h"
#include "site/client.h"
#include "site/files.h"
#include "site/journalwrite.h"
#include "site/pacedreads.h"
#include "site/readerdiscovery.h"
#include "site/readerjob.h"
#include "site/writeplan.h"
#include "tavrin/sitejournal.h"
#include "tavrin/sitetableproxy.h"

#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QTableView>

namespace
{

// Readers asked for their version at once while a refresh runs, and blocks
// read at once for backups: enough to keep a large site quick, few enough that
// the replies of a burst fit the socket's buffer.
constexpr int PARALLEL_READS = 32;
// Writes at once.
constexpr int PARALLEL_WRITES = 16;
// Firmware requests started per second at most (besides FIRMWARE_IN_FLIGHT in
// flight): a flood of replies does not become a flood of requests.
constexpr int FIRMWARE_PER_SECOND = 2000;
// Version replies are small: more of them may be awaited at once than blocks.
constexpr int FIRMWARE_IN_FLIGHT = 64;
// Replies are listed together at most this long after they came.
constexpr int REPLY_BURST_MS = 50;
// A refresh ends this long after the last reply (at most at its time-out).
constexpr int REFRESH_QUIET_MS = 500;

// Takes the first name.size() bytes of the record as they came, without a detour through text. The
// record has to be at least that long. Writes and backups both use the result to say which reader
// is meant at an address.
site::NameField nameFieldOf(const proto::DISCOVER_DEV_T &record)
{
    site::NameField name{};
    std::copy(record.bytes.begin(), record.bytes.begin() + name.size(), name.begin());
    return name;
}

// The ranges live in the tool's settings under this key.
const char *const RANGES_KEY = "site/searchRanges";

// One place for the two names, so that loading and saving use the same store. QSettings cannot be
// copied; returning it by value works because C++17 builds the object directly in the caller.
QSettings toolSettings()
{
    return QSettings(QStringLiteral("Orvanta"), QStringLiteral("tavrin"));
}

} // namespace

void SiteTab::loadSearchRanges()
{
    // Ranges kept by an earlier run; one that no longer parses is dropped.
    ranges_.clear();
    // A dropped range is missing from ranges_ alone; the stored list stays as it is until
    // setSearchRanges writes a new one.
    for (const QString &range : toolSettings().value(QLatin1String(RANGES_KEY)).toStringList()) {
        std::string why;
        if (site::parseCidr(range.toStdString(), why))
            ranges_ << range;
    }
}

// All or nothing: the ranges are collected in `kept`, and one that does not parse leaves both
// ranges_ and the settings as they were. Blank entries are skipped, so a list of blanks is
// accepted and clears the ranges.
bool SiteTab::setSearchRanges(const QStringList &ranges, QString *error)
{
    QStringList kept;
    for (const QString &r : ranges) {
        const QString range = r.trimmed();
        if (range.isEmpty())
            continue;
        std::string why;
        if (!site::parseCidr(range.toStdString(), why)) {
            if (error)
                *error = tr("The search range %1 is not valid: %2")
                             .arg(range, QString::fromStdString(why));
            return false;
        }
        kept << range;
    }
    ranges_ = kept;
    toolSettings().setValue(QLatin1String(RANGES_KEY), ranges_);
    return true;
}

// 0 stands for "no client yet", as the client is made by the first run that needs it.
quint16 SiteTab::localPort() const
{
    return client_ ? client_->localPort() : 0;
}

// Opens the socket at the first run and keeps it for later ones. A client that failed to open
// stays in client_, so the next call sees that it is not open and replaces it.
bool SiteTab::ensureClient()
{
    if (client_ && client_->isOpen())
        return true;
    delete client_;
    client_ = new site::Client(this);
    QString error;
    if (!client_->open(site::ClientOptions(), &error)) {
        setStatus(QT_TR_NOOP("The socket for the readers could not be opened: %1"), {error});
        return false;
    }
    // The search and the version reads are built on this very client and so have to be made and
    // connected anew whenever it is replaced.
    discovery_ = new site::ReaderDiscovery(client_, client_);
    // Takes rows, not addresses; the callback looks up the address of a row in the model.
    versionReads_ = new site::VersionReads(
        client_, [this](int row) { return model_->reader(row).ip(); }, FIRMWARE_PER_SECOND,
        FIRMWARE_IN_FLIGHT, client_);
    // A version goes straight into the model; the tab itself listens to the progress, which tells
    // it when a refresh is over.
    connect(versionReads_, &site::VersionReads::versionRead, model_,
            &SiteInventoryModel::setFirmware);
    connect(versionReads_, &site::VersionReads::progressed, this, &SiteTab::onFirmwareProgress);
    connect(discovery_, &site::ReaderDiscovery::readerFound, this, &SiteTab::onReaderFound);
    connect(discovery_, &site::ReaderDiscovery::finished, this, &SiteTab::onDiscoveryFinished);
    return true;
}

// The gate of every run. On false nothing has begun and the caller just returns. On true the run
// owns work_ and the counters, and some path must reach finishWork, or each later run is turned
// down as busy.
bool SiteTab::startWork(Work work)
{
    if (isBusy()) {
        setStatus(QT_TR_NOOP("Another run is going on; wait for it or press Stop."));
        return false;
    }
    if (!ensureClient())
        return false;
    work_ = work;
    stopping_ = false;
    // Counters start at zero here, so a caller sets total_ and counts refusals after this call.
    total_ = done_ = failed_ = verified_ = 0;
    updateButtons();
    return true;
}

// work_ is cleared before the signal goes out, so a slot on workFinished finds the tab idle and
// may start the next run.
void SiteTab::finishWork()
{
    work_ = Work::None;
    stopping_ = false;
    updateButtons();
    emit workFinished();
}

// Asks a run to end early and does not wait for it. Queued work is dropped, while what has already
// been sent may still be answered, and the usual callbacks then close the run. A second press does
// nothing.
void SiteTab::stop()
{
    if (!isBusy() || stopping_)
        return;
    stopping_ = true;
    updateButtons();
    // A busy tab has passed through ensureClient, so versionReads_ and discovery_ exist here.
    versionReads_->clearQueue();
    backupQueue_.clear();
    // The batch still reports that it has finished; that handler marks the rows that did not start
    // as "stopped".
    if (batch_)
        batch_->cancel();
    if (work_ == Work::Refresh && discovery_->isRunning()) {
        discovery_->cancel();
        // Called by hand so that the replies heard so far are listed at once. stopping_ is already
        // set, which keeps the silent readers from being greyed.
        onDiscoveryFinished();
        return;
    }
    // With reads in flight, their callbacks call runBackups and the last one ends the run. With
    // none in flight it is called here, and the emptied queue takes it straight to its end.
    if ((work_ == Work::Backup || work_ == Work::Check) && backupInFlight_ == 0)
        runBackups();
}

void SiteTab::setProgress(int done, int total)
{
    // A range of 0 to 0 would turn the bar into a busy indicator, so a total of 0 is shown as 0 of
    // 1.
    ui_->progressBar_site->setRange(0, qMax(total, 1));
    ui_->progressBar_site->setValue(done);
}

// ---- refresh

bool SiteTab::refresh()
{
    // From here on the run has three stages: the search, the version requests of the readers
    // found, and endRefresh. The last two may overlap the first, so onDiscoveryFinished and
    // onFirmwareProgress each check whether the other part is done.
    if (!startWork(Work::Refresh))
        return false;
    site::DiscoveryOptions options;
    options.timeoutMs = refreshTimeoutMs_;
    // The quiet time cannot exceed the time-out: a time-out of 300 ms gives 300, one of 2000 ms
    // gives 500.
    options.quietMs = qMin(REFRESH_QUIET_MS, refreshTimeoutMs_);
    // The ranges are kept as text and parsed again for each search; one that does not parse is
    // left out of the scan.
    for (const QString &r : ranges_) {
        std::string why;
        if (const auto range = site::parseCidr(r.toStdString(), why))
            options.scan << *range;
    }
    model_->beginRefresh();
    heard_ = 0;
    overflowed_ = 0;
    QString error;
    // A search that did not start has to undo both steps already taken, the model's beginRefresh
    // and the startWork above.
    if (!discovery_->start(options, &error)) {
        setStatus(QT_TR_NOOP("The search could not start: %1"), {error});
        model_->endRefresh();
        finishWork();
        return false;
    }
    ui_->progressBar_site->setRange(0, 0); // busy: the number of readers is not known
    setStatus(QT_TR_NOOP("Searching for readers…"));
    return true;
}

void SiteTab::onReaderFound(const site::ReaderInfo &reader)
{
    // Replies are listed in bursts: a flood of them costs the table one
    // update per burst, not one per reply.
    pendingReplies_.append(reader.record);
    // Parallel to pendingReplies_, entry for entry: whether the reply came from the address it
    // names. Both lists must grow and be cleared together.
    pendingAsk_.append(reader.repliedFrom.contains(reader.address));
    // The timer is not restarted by later replies; otherwise a steady stream less than 50 ms apart
    // would put off the listing for as long as it lasts.
    if (!replyTimer_.isActive())
        replyTimer_.start(REPLY_BURST_MS);
}

// Moves the collected replies into the table and queues the version requests they call for.
// onDiscoveryFinished calls it too, for the replies of a burst whose time is not up, hence the
// stop of the timer.
void SiteTab::listPendingReplies()
{
    replyTimer_.stop();
    if (pendingReplies_.isEmpty())
        return;
    QVector<proto::DISCOVER_DEV_T> records;
    QVector<bool> ask;
    int rows = model_->rowCount();
    // New readers of this burst, which the model cannot know yet. They keep a second reply of one
    // reader from using up another row. With maxRows_ 100 and 99 rows listed, replies A, A, B give
    // A row 100, let the second A through and count B as overflow.
    QSet<QPair<QByteArray, uint32_t>> newOnes;
    for (int i = 0; i < pendingReplies_.size(); ++i) {
        const proto::DISCOVER_DEV_T &record = pendingReplies_[i];
        const auto key = qMakePair(QByteArray::fromStdString(record.name()), record.ip());
        if (model_->find(key.first, key.second) < 0 && !newOnes.contains(key)) {
            if (rows >= maxRows_) {
                // The table is full: the reader is counted, not listed.
                if (overflowed_++ == 0)
                    setStatus(QT_TR_NOOP("The table holds %1 readers, its most; further "
                                         "readers are counted, not listed."),
                              {QString::number(maxRows_)});
                continue;
            }
            ++rows;
            newOnes.insert(key);
        }
        // Replies of known readers pass even when the table is full, since they need no new row.
        // `ask` takes the matching flag, so that its index still fits after others were left out.
        records << record;
        ask << pendingAsk_[i];
    }
    pendingReplies_.clear();
    pendingAsk_.clear();
    // Taken before the replies are added: a row number from here up belongs to a reader new in
    // this burst.
    const int before = model_->rowCount();
    const QList<int> listed = model_->addReplies(records, QDateTime::currentDateTime());
    heard_ += listed.size();
    // After an overflow the message about the full table is left standing.
    if (overflowed_ == 0)
        setStatus(QT_TR_N_NOOP("Searching for readers… %n answered"), {}, heard_);
    // A new reader is asked for its firmware; one known already keeps what it
    // said. A reply sent for another address than its sender's is listed but
    // not asked: a version request there would go to a host that never spoke.
    QSet<int> asked;
    for (int i = 0; i < listed.size(); ++i) {
        const int row = listed[i];
        if ((row >= before || model_->reader(row).firmware.isEmpty()) && ask[i] &&
            !asked.contains(row)) {
            // Two replies in one burst can belong to the same row; the set keeps that row from
            // being queued twice.
            asked.insert(row);
            versionReads_->add(row);
        }
    }
    versionReads_->start();
}

// The search is over but perhaps not the refresh, as version replies may still be awaited. stop()
// calls this directly as well as the signal, and the guard lets a call pass when it comes outside
// a refresh or while the search still runs.
void SiteTab::onDiscoveryFinished()
{
    if (work_ != Work::Refresh || discovery_->isRunning())
        return;
    // Has to come before the count below, because it may queue further version requests.
    listPendingReplies();
    // A stopped search heard only part of the site: nobody is greyed for it.
    if (!stopping_)
        model_->endRefresh();
    // Sorts once more by the column and direction the header shows, now that the rows are
    // complete.
    proxy_->sort(ui_->tableView_site->horizontalHeader()->sortIndicatorSection(),
                 ui_->tableView_site->horizontalHeader()->sortIndicatorOrder());
    // With nothing left the refresh ends here; otherwise `left` becomes the bar's maximum and
    // onFirmwareProgress ends the refresh.
    const int left = versionReads_->waiting() + versionReads_->running();
    if (left == 0)
        endRefresh();
    else
        setProgress(0, left);
}

// While the search runs, an empty queue means little, as the next burst may fill it again; so the
// refresh is not ended from here before the search is over. The bar counts up from what was open
// then: with a maximum of 40 and 10 left it stands at 30.
void SiteTab::onFirmwareProgress()
{
    if (work_ == Work::Refresh && !discovery_->isRunning()) {
        const int left = versionReads_->waiting() + versionReads_->running();
        if (left == 0)
            endRefresh();
        else
            ui_->progressBar_site->setValue(ui_->progressBar_site->maximum() - left);
    }
}

// The two numbers in the message differ on purpose: the row count includes readers from earlier
// refreshes that kept silent this time, heard_ does not.
void SiteTab::endRefresh()
{
    setProgress(heard_, heard_);
    if (overflowed_ > 0)
        setStatus(QT_TR_NOOP("%1 readers listed, the table's most; %2 further readers answered "
                             "and are not listed."),
                  {QString::number(model_->rowCount()), QString::number(overflowed_)});
    else
        setStatus(QT_TR_N_NOOP("%n readers listed, %1 answered this refresh."),
                  {QString::number(heard_)}, model_->rowCount());
    logStatus();
    finishWork();
}

// ---- writes

bool SiteTab::checkedRowsOrSay(QList<int> &rows)
{
    // Fills `rows` with model rows, not view rows. A checked reader that shownRows() leaves out is
    // not included. False means the list is empty and the user has been told.
    rows.clear();
    // Table order: the order the user sees and sorted by.
    for (int row : shownRows())
        if (model_->reader(row).checked)
            rows << row;
    if (rows.isEmpty())
        setStatus(QT_TR_NOOP("Check at least one reader."));
    return !rows.isEmpty();
}

bool SiteTab::idleWithCheckedRows(QList<int> &rows)
{
    if (isBusy()) {
        setStatus(QT_TR_NOOP("Another run is going on; wait for it or press Stop."));
        return false;
    }
    return checkedRowsOrSay(rows);
}

// An empty string means the row may be used. The answer comes from the model alone, without asking
// the reader; for a row that is both stale and shared, the first text is given.
QString SiteTab::refusal(int row) const
{
    const SiteInventoryModel::Reader &r = model_->reader(row);
    if (r.stale)
        return tr("This reader did not answer the last refresh; another reader may hold its "
                  "address now. Refresh, and write or back it up once it answers again.");
    if (model_
            ->data(model_->index(row, SiteInventoryModel::Name), SiteInventoryModel::DuplicateRole)
            .toBool())
        return tr("Another row holds this name or this address too, so which reader answers is "
                  "chance. Give each reader a name and an address of its own, then refresh.");
    return QString();
}

// True means the row is out and already marked as failed, so the caller just counts it. During a
// preview the log line is left to finishPreview, which logs every error row.
bool SiteTab::refuseRow(int row)
{
    const QString why = refusal(row);
    if (why.isEmpty())
        return false;
    model_->setOutcome(row, SiteInventoryModel::Outcome::Failed, tr("refused"), why);
    if (!previewing_)
        logFailure(row, tr("refused"), why);
    return true;
}

// An empty string means that no question is needed, because this computer has an address on the
// target network. restore() uses it purely as that test.
QString SiteTab::moveQuestion(int row, uint32_t to) const
{
    if (site::onHostNetwork(to, site::hostAddresses()))
        return QString();
    return tr("%1 would move to %2, on a network this computer has no address on: it could not "
              "reach the reader there or verify it. Move it all the same?")
        .arg(QString::fromUtf8(model_->reader(row).name()), SiteInventoryModel::dotted(to));
}

// Checks everything that can be known without a reader before the first one is read: the groups,
// the rows, the form's values and whether any are left to send. It ends in a preview; sending
// waits for the dialog.
bool SiteTab::applyToChecked(GroupChoice groups)
{
    if (isBusy()) {
        setStatus(QT_TR_NOOP("Another run is going on; wait for it or press Stop."));
        return false;
    }
    if (!groups.network && !groups.format && !groups.external) {
        setStatus(QT_TR_NOOP("Choose at least one group to apply."));
        return false;
    }
    QList<int> rows;
    if (!checkedRowsOrSay(rows))
        return false;
    // sentSince() decides whether whole groups or just the edited fields are taken. Without a
    // formValues_ callback an empty form is used.
    const FormAssignments values =
        sentAssignments(formValues_ ? formValues_() : FormValues(), groups, sentSince());
    // Must be looked at before the empty list further down: an invalid control also yields no
    // assignments, and would otherwise be reported as "no field was edited".
    if (!values.invalid.isEmpty()) {
        setStatus(QT_TR_NOOP("%1 is not valid in the setting form; nothing was sent."),
                  {fieldCaption_ ? fieldCaption_(values.invalid) : QString()});
        return false;
    }
    std::string why;
    if (!site::checkAssignments(values.assignments, why)) {
        setStatus(QT_TR_NOOP("The setting form holds a value no reader takes: %1"),
                  {QString::fromStdString(why)});
        return false;
    }
    if (values.assignments.empty()) {
        setStatus(QT_TR_NOOP("No field of the chosen groups was edited since the form was "
                             "filled; nothing to send. Tick \"Whole groups\" to send them all."));
        return false;
    }
    return startPreview(rows, values.assignments);
}

// Carries out a plan made by planAssignment. Rows and addresses belong together by position, so
// lists of different length are turned down, as is a plan with an error.
bool SiteTab::assignAddresses(const AddressPlan &plan, bool force)
{
    if (!plan.error.isEmpty() || plan.rows.isEmpty() || plan.rows.size() != plan.addresses.size())
        return false;
    // `force` stands for the user's consent to addresses this computer cannot reach; it is also
    // passed on with every write.
    if (plan.offHostNetwork && !force) {
        setStatus(QT_TR_NOOP("The addresses are on no network of this computer; nothing was "
                             "sent."));
        return false;
    }
    QList<WriteItem> items;
    for (int i = 0; i < plan.rows.size(); ++i) {
        WriteItem item;
        item.row = plan.rows[i];
        item.force = force;
        // Netmask and gateway are the same for all readers; the address alone differs.
        item.assignments = site::addressAssignments(plan.addresses[i], plan.netmask, plan.gateway);
        items << item;
    }
    return runWrites(items);
}

// The common entry for previews, confirmed applies, address assignments and restores. It returns
// as soon as the batch is started; results arrive through onWriteFinished and the end through the
// batch's finished signal. False means that no run was begun.
bool SiteTab::runWrites(const QList<WriteItem> &items)
{
    if (isBusy()) {
        setStatus(QT_TR_NOOP("Another run is going on; wait for it or press Stop."));
        return false;
    }
    // A preview reads only; the writes themselves are recorded, or the user
    // said to go on without the journal.
    journaling_ = false;
    // Asked before startWork, so that a "Cancel" leaves no run to close.
    if (!previewing_ && !journalReadyFor(QT_TR_NOOP("The site journal cannot be written: %1. "
                                                    "Write without recording it?"),
                                         QT_TR_NOOP("Write without recording")))
        return false;
    if (!startWork(Work::Writes))
        return false;
    QVector<site::BatchItem> batchItems;
    // Each run's results replace the last run's.
    model_->clearOutcomes();
    // Maps the batch's index to the model's row. The two drift apart as soon as a row is refused:
    // for rows 4, 7 and 9 with 7 refused, batchRows_ is 4, 9 and index 1 means row 9. The
    // callbacks below all go through it.
    batchRows_.clear();
    started_.clear();
    int refused = 0;
    for (const WriteItem &item : items) {
        // Greyed and shared rows are not written: which reader would answer is
        // not known.
        if (refuseRow(item.row)) {
            ++refused;
            continue;
        }
        const SiteInventoryModel::Reader &r = model_->reader(item.row);
        site::BatchItem b;
        b.request.force = item.force;
        b.label = QString::fromUtf8(r.name());
        // Address and name together say which reader is meant; both come from the last discovery
        // reply kept in the row.
        b.target.address = r.ip();
        b.target.nameField = nameFieldOf(r.record);
        b.request.dryRun = previewing_;
        // A restore carries a whole saved block and whether its network part goes along; any other
        // write carries a list of named fields.
        if (item.restore) {
            b.request.kind = site::WriteRequest::Kind::Restore;
            b.request.saved = item.saved;
            b.request.withNetwork = item.withNetwork;
        } else {
            b.request.kind = site::WriteRequest::Kind::Set;
            b.request.assignments = item.assignments;
        }
        batchItems << b;
        batchRows_ << item.row;
        model_->setOutcome(item.row, SiteInventoryModel::Outcome::Running, tr("waiting"));
    }
    // Refused rows belong to the total and count as done and failed from the start: 10 items with
    // 2 refused begin at 2 of 10, so the bar can still reach its end.
    total_ = items.size();
    done_ = failed_ = refused;
    setProgress(done_, total_);
    setStatus(QT_TR_N_NOOP("Writing to %n readers…"), {}, int(batchItems.size()));

    batch_ = new site::Batch(client_, this);
    if (journaling_) {
        // Each write's intent is recorded before its first command, its
        // outcome after; a journal that fails before a write stops that write.
        QPointer<SiteTab> self(this);
        // The writer is created as a child of the batch and goes away with it. Its error callback
        // holds the tab through a QPointer, because it may be called after the tab is gone.
        auto *writer = new site::JournalWriter(
            journal_->opened(),
            [self](const QString &error) {
                if (self)
                    emit self->logMessage(error);
            },
            batch_);
        // A restore is started with a single item, so one look at the first item names the kind
        // for the whole run.
        const QString kind = items.size() == 1 && items.first().restore ? QStringLiteral("restore")
                                                                        : QStringLiteral("apply");
        // Links each batch index to its journal entry: the hook fills it when a job is made, and a
        // recheck looks it up to amend that entry. It is shared because both lambdas live on after
        // this function returns.
        auto attempts = std::make_shared<QVector<site::JournalWriter::Attempt>>(batchItems.size());
        batch_->setJobHook([writer, kind, attempts](int i, site::WriteJob *job) {
            (*attempts)[i] = writer->watch(job, kind);
        });
        // A write the check after the run makes not verified is journaled so.
        connect(batch_, &site::Batch::itemRechecked, writer,
                [writer, attempts](int i, const site::WriteOutcome &o) {
                    writer->recheck(attempts->value(i), o);
                });
        // Every outcome is in the journal before the run says it has ended.
        connect(batch_, &site::Batch::finished, writer, &site::JournalWriter::flush);
    }
    connect(batch_, &site::Batch::itemStarted, this, [this](int i) {
        // Kept so that the finished handler can tell the rows a Stop held back from those that
        // ran.
        started_.insert(i);
        model_->setOutcome(batchRows_.at(i), SiteInventoryModel::Outcome::Running, tr("writing"));
    });
    connect(batch_, &site::Batch::itemFinished, this,
            [this](int i, const site::WriteOutcome &o) { onWriteFinished(batchRows_.at(i), o); });
    // The check after the run found a second reader at a written address.
    connect(batch_, &site::Batch::itemRechecked, this, [this](int i, const site::WriteOutcome &o) {
        // Takes back what the first outcome counted, then lets onWriteFinished count the new one.
        // With 5 verified and 5 done, a row that turns out not verified goes to 4 and 4, then to 4
        // verified, 1 failed and 5 done.
        const int row = batchRows_.at(i);
        if (model_->reader(row).outcome == SiteInventoryModel::Outcome::Verified)
            --verified_;
        else
            --failed_;
        --done_;
        onWriteFinished(row, o);
    });
    // Connected after the writer's flush; Qt calls slots in the order of connection, so the
    // journal is complete before workFinished goes out.
    connect(batch_, &site::Batch::finished, this, [this] {
        // Rows a Stop kept from starting say so.
        for (int i = 0; i < batchRows_.size(); ++i)
            if (!started_.contains(i)) {
                model_->setOutcome(batchRows_.at(i), SiteInventoryModel::Outcome::Failed,
                                   tr("stopped"));
                logFailure(batchRows_.at(i), tr("stopped"));
                ++failed_;
            }
        // deleteLater, because this runs inside a signal of the batch itself.
        batch_->deleteLater();
        // finishPreview calls finishWork on its own, so the closing lines of a real write must be
        // skipped.
        if (previewing_) {
            finishPreview();
            return;
        }
        setStatus(QT_TR_N_NOOP("%1 of %n readers verified, %2 failed."),
                  {QString::number(verified_), QString::number(failed_)}, total_);
        logStatus();
        finishWork();
    });
    // A preview only reads: as many at once as the tab's other reads.
    batch_->start(batchItems, previewing_ ? PARALLEL_READS : PARALLEL_WRITES);
    return true;
}

namespace
{

// A value and its name, the name as the setting form words it.
QString valueWords(const site::ValueParts &v)
{
    // A value without a name stands alone; with one, the name follows in brackets, as in "1 (on)".
    const QString value = QString::fromStdString(v.value);
    if (v.name.empty())
        return value;
    // Flags and numbers no choice lists have names of their own here; a
    // choice's name is the text of its item in the setting form.
    static const char *const OWN[] = {QT_TRANSLATE_NOOP("SiteTab", "on"),
                                      QT_TRANSLATE_NOOP("SiteTab", "off"),
                                      QT_TRANSLATE_NOOP("SiteTab", "unknown")};
    const char *name = v.name.c_str();
    QString word;
    // The tab's own three words are looked up first. Any other name is searched in the "Widget"
    // context, where the texts of the setting form are translated; if it is not found there, Qt
    // gives back the name itself.
    for (const char *own : OWN)
        if (v.name == own)
            word = SiteTab::tr(own);
    if (word.isEmpty())
        word = QCoreApplication::translate("Widget", name);
    return SiteTab::tr("%1 (%2)", "a value and its name").arg(value, word);
}

} // namespace

QString SiteTab::findingText(const site::Finding &f)
{
    using K = site::Finding::Kind;
    // Findings about bytes that belong to no named field may have a null field; those kinds are
    // described by their byte range instead.
    const QString field = f.field ? QString::fromLatin1(f.field->name) : QString();
    switch (f.kind) {
    case K::ReadsOther:
        // sentUnchanged marks a field that went out because it shares a command with an edited
        // one. The text says so, since the user did not ask for that field to be written.
        return (f.sentUnchanged ? tr("%1: wrote %2, reads %3 (sent unchanged in the same command)")
                                : tr("%1: wrote %2, reads %3"))
            .arg(field, valueWords(f.before), valueWords(f.after));
    case K::BytesReadOther:
        return (f.sentUnchanged
                    ? tr("%1: its bytes read back other than sent (sent unchanged in the same "
                         "command)")
                    : tr("%1: its bytes read back other than sent"))
            .arg(field);
    case K::ChangedUnwritten:
        return tr("%1 changed although not written: %2 → %3")
            .arg(field, valueWords(f.before), valueWords(f.after));
    case K::UnnamedReadOther:
        return tr("bytes %1 to %2 read back other than sent").arg(f.from).arg(f.to);
    case K::UnnamedChanged:
        return tr("bytes %1 to %2 changed although not written").arg(f.from).arg(f.to);
    }
    return QString();
}

// Books one outcome: the counters, the row's state and, for a failure, the log. It is called again
// for the same row after a recheck, once the caller has taken the first count back.
void SiteTab::onWriteFinished(int row, const site::WriteOutcome &outcome)
{
    // Comes before any counting, because onPreviewed raises done_ itself.
    if (previewing_) {
        onPreviewed(row, outcome);
        return;
    }
    ++done_;
    setProgress(done_, total_);
    using R = site::WriteOutcome::Result;
    if (outcome.result == R::Verified) {
        // The row follows the reader to its new network group.
        if (outcome.plan.sends(proto::CMD_SET_NETWORK))
            model_->setNetworkGroup(row, outcome.plan.after.data());
        // What the reader holds is known again.
        model_->setDrift(row, QString());
        // Warnings come from two places: texts the site library has worded already, and findings
        // of the read-back that are worded here. Neither makes the write a failure; the row still
        // counts as verified.
        QStringList warnings;
        for (const std::string &w : outcome.warnings)
            warnings << QString::fromStdString(w);
        for (const site::Finding &w : outcome.verification.warningFindings)
            warnings << findingText(w);
        if (warnings.isEmpty())
            model_->setOutcome(row, SiteInventoryModel::Outcome::Verified);
        else
            model_->setOutcome(row, SiteInventoryModel::Outcome::Verified,
                               tr("verified, with warnings"), warnings.join(QLatin1Char('\n')));
        ++verified_;
        return;
    }
    ++failed_;
    QString reason;
    // The failures named here are translated; any other result shows the library's own word for
    // it.
    switch (outcome.result) {
    case R::NotVerified:
        reason = tr("not verified");
        break;
    case R::NoReply:
        reason = tr("no reply");
        break;
    case R::BadValue:
        reason = tr("bad value");
        break;
    case R::Refused:
        reason = tr("refused");
        break;
    case R::Partial:
        reason = tr("partial");
        break;
    default:
        reason = QString::fromLatin1(site::outcomeName(outcome.result));
        break;
    }
    // A read-back that differs is said in the window's language, finding by
    // finding; other reasons come as the site library words them.
    QString detail = outcome.reason;
    // Replaces the library's reason just when there are findings to list. A write not verified for
    // another cause keeps the reason it came with.
    if (outcome.result == R::NotVerified && !outcome.verification.failureFindings.empty()) {
        QStringList findings;
        for (const site::Finding &f : outcome.verification.failureFindings)
            findings << findingText(f);
        detail = findings.join(tr("; "));
    }
    model_->setOutcome(row, SiteInventoryModel::Outcome::Failed, reason, detail);
    logFailure(row, reason, detail);
}

// ---- backups

QStringList SiteTab::backupPaths(const QString &folder, const QList<int> &rows) const
{
    // Returns one path per row in the same order, which backupChecked relies on to pair them. It
    // looks at clashes within this run alone, not at files already in the folder.
    QStringList paths;
    QSet<QString> taken;
    for (int row : rows) {
        const SiteInventoryModel::Reader &r = model_->reader(row);
        const QString base = backupFileName(r.name(), r.ip());
        // Different readers can end up with one file name, since backupFileName turns many
        // characters into '_': "door 1" and "door/1" at the same address both become door_1. The
        // second gets "_2" before the ending; the 6 characters cut off are ".block".
        QString name = base;
        for (int n = 2; taken.contains(name); ++n)
            name = base.chopped(6) + QStringLiteral("_%1.block").arg(n);
        taken.insert(name);
        paths << QDir(folder).filePath(name);
    }
    return paths;
}

// Everything that can fail or needs an answer, namely the folder and the journal, is settled
// before startWork. The paths are fixed before the first read.
bool SiteTab::backupChecked(const QString &folder, ExistingFiles existing)
{
    QList<int> rows;
    if (!idleWithCheckedRows(rows))
        return false;
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        setStatus(QT_TR_NOOP("The folder %1 cannot be made."), {folder});
        return false;
    }
    if (!journalReadyFor(QT_TR_NOOP("The site journal cannot be written: %1. Save the backups "
                                    "without recording them?"),
                         QT_TR_NOOP("Save without recording")))
        return false;
    if (!startWork(Work::Backup))
        return false;
    backupFolder_ = folder;
    backupExisting_ = existing;
    backupPath_.clear();
    const QStringList paths = backupPaths(folder, rows);
    // A name kept both ways gets the time of the run, the same for every file.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 0; i < rows.size(); ++i) {
        QString path = paths[i];
        // KeepBoth alone changes a path in advance. For the other choices the path stays, and the
        // save in runBackups either replaces the file or reports that it exists.
        if (existing == ExistingFiles::KeepBoth && QFileInfo(path).exists()) {
            const QString base = path.chopped(6) + QLatin1Char('_') + stamp;
            path = base + QStringLiteral(".block");
            // Also avoids the names planned for the other readers of this run, which are not on
            // the disk yet and so would not be found by exists().
            for (int n = 2; QFileInfo(path).exists() || paths.contains(path); ++n)
                path = base + QStringLiteral("_%1.block").arg(n);
        }
        // Stored by row and not by position, because the queue loses refused rows while the paths
        // are kept for all.
        backupPath_.insert(rows[i], path);
    }
    startReads(rows);
    setStatus(QT_TR_N_NOOP("Saving %n backups…"), {}, total_);
    return true;
}

// Prepares the reads for backups and for the check for changes. work_ and journaling_ must be set
// before the call. The block reads begin only when the address check has answered.
void SiteTab::startReads(const QList<int> &rows)
{
    model_->clearOutcomes();
    backupQueue_.clear();
    known_.clear();
    // Loaded once per run from the journal, so that noteBlockRead compares each reader with its
    // last recorded state. Without a journal known_ stays empty and nothing is compared.
    if (site::Journal *j = journaling_ ? journal_->opened() : nullptr)
        for (const site::SnapshotRecord &s : j->lastStates())
            known_.insert(s.readerName, s);
    // Holds the refused rows too, unlike in runWrites; the loops at the end of runBackups go by a
    // row's outcome and drift instead.
    batchRows_ = rows;
    total_ = rows.size();
    for (int row : rows) {
        if (refuseRow(row)) {
            ++done_;
            ++failed_;
            continue;
        }
        backupQueue_ << row;
        model_->setOutcome(row, SiteInventoryModel::Outcome::Running, tr("waiting"));
    }
    setProgress(0, total_);
    // Who holds each address is learnt by one broadcast first: a block read
    // from an address two readers hold could be either one's.
    QList<quint32> addresses;
    for (int row : qAsConst(backupQueue_))
        addresses << model_->reader(row).ip();
    site::AddressCheckOptions options;
    options.timeoutMs = client_->options().timeoutMs;
    site::checkAddresses(
        client_, addresses, this,
        [this](const site::AddressCheck &check) {
            // A copy, because rows are taken out of backupQueue_ inside the loop.
            const QList<int> queue = backupQueue_;
            for (int row : queue) {
                const QString conflict = check.holders(model_->reader(row).ip()).conflict();
                if (conflict.isEmpty())
                    continue;
                // A row whose address has a conflict leaves the queue and is booked as done and
                // failed, since runBackups will not see it.
                backupQueue_.removeOne(row);
                ++done_;
                ++failed_;
                model_->setOutcome(row, SiteInventoryModel::Outcome::Failed, tr("refused"),
                                   conflict);
                logFailure(row, tr("refused"), conflict);
            }
            setProgress(done_, total_);
            // The first reads start here, after the conflicting rows are gone. If none are left,
            // this call ends the run.
            runBackups();
        },
        options);
}

// Keeps up to PARALLEL_READS reads going and closes the run. Each finished read calls it again to
// fill the free place; the part after the loop is reached in effect once, when nothing is in
// flight and nothing is queued.
void SiteTab::runBackups()
{
    while (backupInFlight_ < PARALLEL_READS && !backupQueue_.isEmpty()) {
        const int row = backupQueue_.takeFirst();
        const SiteInventoryModel::Reader &r = model_->reader(row);
        const QString path = backupPath_.value(row);
        const bool replace = backupExisting_ == ExistingFiles::Replace;
        // Counted before the read is handed over and taken back first thing in the callback, so
        // the count is right when the callback calls runBackups again.
        ++backupInFlight_;
        model_->setOutcome(row, SiteInventoryModel::Outcome::Running, tr("reading"));
        // The reply may come after the tab is gone; the callback then finds a null pointer and
        // touches nothing.
        QPointer<SiteTab> self(this);
        // Saved under this row's name only when the reader at the address
        // carries that name, before and after the read.
        site::readBackup(
            client_, r.ip(), nameFieldOf(r.record),
            [self, row, path, replace](const site::BackupResult &b) {
                if (!self)
                    return;
                --self->backupInFlight_;
                ++self->done_;
                proto::FileResult saved;
                std::optional<QString> changed;
                // Done for both kinds of run and before the file is saved, so the journal holds
                // the read even if the file then cannot be written.
                if (b.ok)
                    changed = self->noteBlockRead(row, b.block);
                // In a check nothing is saved and `saved` keeps its initial state, which is why
                // the branch for Work::Check below comes before the one that looks at it.
                if (b.ok && self->work_ == Work::Backup)
                    saved = proto::saveBlockFile(site::localPath(path), b.block, replace);
                if (!b.ok) {
                    ++self->failed_;
                    const QString reason =
                        b.refused ? SiteTab::tr("refused") : SiteTab::tr("no reply");
                    self->model_->setOutcome(row, SiteInventoryModel::Outcome::Failed, reason,
                                             b.error);
                    self->logFailure(row, reason, b.error);
                } else if (self->work_ == Work::Check) {
                    // A changed reader is shown as Failed so that it stands out, yet failed_ is
                    // not raised: it was read, and the closing message counts it among the changed
                    // ones.
                    if (!changed)
                        self->model_->setOutcome(row, SiteInventoryModel::Outcome::Verified,
                                                 SiteTab::tr("first record"));
                    else if (changed->isEmpty())
                        self->model_->setOutcome(row, SiteInventoryModel::Outcome::Verified,
                                                 SiteTab::tr("unchanged"));
                    else
                        self->model_->setOutcome(row, SiteInventoryModel::Outcome::Failed,
                                                 SiteTab::tr("changed: %1").arg(*changed),
                                                 self->model_->reader(row).driftDetail);
                } else if (!saved.ok()) {
                    ++self->failed_;
                    // Exists has a word of its own, as it means that the user chose not to replace
                    // files, not that the disk refused.
                    const QString reason = saved.status == proto::FileStatus::Exists
                                               ? SiteTab::tr("exists")
                                               : SiteTab::tr("not saved");
                    self->model_->setOutcome(row, SiteInventoryModel::Outcome::Failed, reason,
                                             site::errorText(saved));
                    self->logFailure(row, reason, site::errorText(saved));
                } else {
                    self->model_->setOutcome(row, SiteInventoryModel::Outcome::Verified,
                                             SiteTab::tr("saved"), path);
                }
                self->setProgress(self->done_, self->total_);
                self->runBackups();
            });
    }
    // Either a later callback will come back here or the queue is still to be worked off, so it is
    // too early to close the run.
    if (backupInFlight_ > 0 || !backupQueue_.isEmpty())
        return;
    for (int row : batchRows_)
        if (model_->reader(row).outcome == SiteInventoryModel::Outcome::Running) {
            // A row still marked Running at this point was waiting when Stop emptied the queue.
            model_->setOutcome(row, SiteInventoryModel::Outcome::Failed, tr("stopped"));
            logFailure(row, tr("stopped"));
            ++failed_;
        }
    if (work_ == Work::Check) {
        // Counted from the model's drift entries, each non-empty one adding 1. The number of
        // readers read is the total less the failures: 20 rows with 3 failed gives 17.
        int changed = 0;
        for (int row : batchRows_)
            changed += !model_->reader(row).drift.isEmpty();
        setStatus(QT_TR_N_NOOP("%n readers read: %1 changed since the journal's last record, %2 "
                               "failed."),
                  {QString::number(changed), QString::number(failed_)}, total_ - failed_);
    } else {
        setStatus(QT_TR_N_NOOP("%n backups saved in %1, %2 failed."),
                  {backupFolder_, QString::number(failed_)}, total_ - failed_);
    }
    logStatus();
    finishWork();
}

// ---- restore and the form

bool SiteTab::restore(const QString &file, int row, bool withNetwork, bool force)
{
    // Writes a saved block onto one reader, which need not be the one it was taken from. The file
    // is read completely before any run starts, so a bad file leaves the readers alone.
    if (isBusy()) {
        setStatus(QT_TR_NOOP("Another run is going on; wait for it or press Stop."));
        return false;
    }
    if (row < 0 || row >= model_->rowCount()) {
        setStatus(QT_TR_NOOP("Select the reader to restore onto."));
        return false;
    }
    WriteItem item;
    item.row = row;
    item.restore = true;
    item.withNetwork = withNetwork;
    item.force = force;
    const proto::FileResult r = proto::loadBlockFile(site::localPath(file), item.saved);
    if (!r.ok()) {
        setStatus(QT_TR_NOOP("%1 cannot be read: %2"), {file, site::errorText(r)});
        return false;
    }
    // The address inside the saved block is where the reader would go if the network part is sent
    // too. Without that part it plays no role and is not tested.
    const uint32_t to = item.saved.u32(proto::field::ip);
    // `force` means the question of moveQuestion has been answered by the caller; without it such
    // a move is turned down, as the reader could not be verified afterwards.
    if (withNetwork && !force && !moveQuestion(row, to).isEmpty()) {
        setStatus(QT_TR_NOOP("%1 is on no network of this computer; nothing was sent."),
                  {SiteInventoryModel::dotted(to)});
        return false;
    }
    return runWrites({item});
}

bool SiteTab::loadIntoForm(const QString &file)
{
    // Reads into a local block and hands it on by signal, so a file that fails to load leaves the
    // form as it is. Nothing is sent to a reader.
    proto::ParameterBlock block;
    // Through the bounded reader: a pipe or a device is refused at once.
    const proto::FileResult r = proto::loadBlockFile(site::localPath(file), block);
    if (!r.ok()) {
        setStatus(QT_TR_NOOP("%1 cannot be read: %2"), {file, site::errorText(r)});
        return false;
    }
    emit formLoaded(block);
    setStatus(QT_TR_NOOP("%1 is in the setting form."), {file});
    return true;
}

SiteTab::AddressPlan SiteTab::planAssignment(const QString &start, const QString &netmask,
                                             const QString &gateway) const
{
    // Works out which reader would get which address and changes nothing, so it can be called
    // again while the user types. Any failure is returned in plan.error, which assignAddresses
    // checks first.
    AddressPlan plan;
    // Keeps the first error alone: if start and gateway are both wrong, the message names the
    // start. A text that does not parse gives 0, which goes no further because the error ends the
    // planning below.
    const auto parse = [&](const QString &text, uint32_t &out) {
        const auto v = proto::ipv4FromText(text.trimmed().toStdString());
        if (!v && plan.error.isEmpty())
            plan.error = tr("%1 is not an address.").arg(text);
        out = v.value_or(0);
    };
    uint32_t first = 0;
    parse(start, first);
    parse(netmask, plan.netmask);
    parse(gateway, plan.gateway);
    if (!plan.error.isEmpty())
        return plan;
    // The order of the table decides who gets the first address. The message goes into the plan,
    // not into the status line as checkedRowsOrSay would do.
    for (int row : shownRows())
        if (model_->reader(row).checked)
            plan.rows << row;
    if (plan.rows.isEmpty()) {
        plan.error = tr("Check at least one reader.");
        return plan;
    }
    // The start, netmask and gateway must make a network readers can live on,
    // checked against the first reader as its own network group is before a write.
    const SiteInventoryModel::Reader &firstReader = model_->reader(plan.rows.first());
    site::AddressPlanRequest request;
    request.start = first;
    request.netmask = plan.netmask;
    request.gateway = plan.gateway;
    request.count = plan.rows.size();
    request.firstGroup = proto::ParameterBlock::fromBytes(firstReader.record.networkGroup(),
                                                          proto::NETWORK_GROUP_LEN);
    request.firstAt = firstReader.ip();
    // Takes in the addresses of all rows, checked or not, so that the planner knows about readers
    // the plan does not move.
    for (int row = 0; row < model_->rowCount(); ++row)
        request.listed.insert(model_->reader(row).ip());
    request.host = site::hostAddresses();
    const site::AddressPlanResult planned = site::planAddressAssignment(request);
    if (!planned.problem.empty()) {
        plan.error = tr("The plan cannot work: %1").arg(QString::fromStdString(planned.problem));
        return plan;
    }
    // The list can be shorter than the rows. With 10 readers and 7 free addresses the plan carries
    // an error naming both numbers, and the 7 are kept for display but not assigned.
    plan.addresses = planned.addresses;
    if (plan.addresses.size() < plan.rows.size())
        plan.error = tr("Not enough free addresses from %1 in its network: %n readers, %2 "
                        "addresses.",
                        nullptr, plan.rows.size())
                         .arg(SiteInventoryModel::dotted(first))
                         .arg(plan.addresses.size());
    // Passed on as a mark and not as an error: such a plan is valid, and assignAddresses carries
    // it out if forced.
    plan.offHostNetwork = planned.offHostNetwork;
    return plan;
}
