// Apply to checked, first half: every checked reader's block is read, the write
// is planned on it without sending, and a dialog lists per reader each field
// that would change. Only after the user confirms are the writes run, each
// reader getting only the fields the preview showed changing on it.
#include "tavrin/sitetab.h"

#include "site/readerjob.h"

#include "ui_sitepreviewdialog.h"

#include <QDialog>
#include <algorithm>

// Borrows the batch of runWrites for a dry run: previewing_ makes every request a dryRun,
// onWriteFinished passes each outcome to onPreviewed, and the batch's end calls finishPreview
// instead of the usual closing lines. A true return means that the reads have started; what the
// user decides comes later through the dialog.
bool SiteTab::startPreview(const QList<int> &rows, const std::vector<site::Assignment> &assignments)
{
    // A dialog still open belongs to an earlier preview whose rows are cleared below. Its signals
    // are cut before close(), because closing a QDialog rejects it, and the rejected handler would
    // report "Nothing was sent." in the middle of the new run.
    if (QDialog *d = previewDialog_) {
        previewDialog_ = nullptr;
        d->disconnect(this);
        d->close();
    }
    previewAssignments_ = assignments;
    preview_.clear();
    previewText_.clear();
    QList<WriteItem> items;
    for (int row : rows) {
        WriteItem item;
        item.row = row;
        item.assignments = assignments;
        items << item;
    }
    // Has to be set before runWrites, which reads it for the dry run, the journal question and the
    // number of parallel jobs.
    previewing_ = true;
    // When no run starts, the flag must fall again, or the next real write would be planned and
    // not sent.
    if (!runWrites(items)) {
        previewing_ = false;
        return false;
    }
    // Rows refused before anything is read (greyed, shared) are listed with why.
    for (int row : rows)
        if (!batchRows_.contains(row)) {
            // runWrites puts just the rows it accepted into batchRows_. For a refused one the
            // words are fetched back from the model, where refuseRow left them.
            PreviewRow p;
            p.row = row;
            p.error = model_->reader(row).reason;
            p.detail = model_->reader(row).detail;
            preview_ << p;
        }
    // Replaces the "Writing to %n readers…" that runWrites has just shown.
    setStatus(QT_TR_N_NOOP("Reading %n readers to show what would change…"), {}, items.size());
    return true;
}

// Keeps one reader's plan for the dialog and for sendPreview. It does its own counting, since
// onWriteFinished returns right after calling it.
void SiteTab::onPreviewed(int row, const site::WriteOutcome &outcome)
{
    ++done_;
    setProgress(done_, total_);
    PreviewRow p;
    p.row = row;
    // Planned is the one result that leads to a write; any other becomes an error row, which
    // sendPreview skips.
    if (outcome.result != site::WriteOutcome::Result::Planned) {
        p.error = outcome.result == site::WriteOutcome::Result::NoReply
                      ? tr("no reply")
                      : QString::fromLatin1(site::outcomeName(outcome.result));
        p.detail = outcome.reason;
        model_->setOutcome(row, SiteInventoryModel::Outcome::Failed, p.error, p.detail);
        ++failed_;
    } else {
        p.changes = changeLines(outcome.plan.changes);
        // Cuts the batch's assignments down to the fields that differ on this reader. If three
        // fields are applied and the reader already holds two of the values, one assignment is
        // kept.
        for (const site::FieldChange &c : outcome.plan.changes)
            for (const site::Assignment &a : previewAssignments_)
                if (a.field == c.field)
                    p.assignments.push_back(a);
        model_->setOutcome(row, SiteInventoryModel::Outcome::None);
    }
    preview_ << p;
}

// Turns the collected rows into the dialog's text. Rows without a result are filled in first, then
// all are sorted and counted, the run is ended, and the dialog opens if at least one reader would
// change.
void SiteTab::finishPreview()
{
    previewing_ = false;
    // Readers a Stop kept from being read.
    for (int row : batchRows_) {
        // Refused rows are in preview_ since startPreview and rows that were read since
        // onPreviewed, so an accepted row missing here was not reached.
        const bool seen = std::any_of(preview_.cbegin(), preview_.cend(),
                                      [row](const PreviewRow &p) { return p.row == row; });
        if (!seen) {
            PreviewRow p;
            p.row = row;
            p.error = tr("stopped");
            preview_ << p;
        }
    }
    // In table order, as the rows were checked.
    const QList<int> order = shownRows();
    // indexOf gives -1 for a row that shownRows() does not list, so such rows come first; the
    // stable sort keeps them in the order they were added.
    std::stable_sort(preview_.begin(), preview_.end(),
                     [&order](const PreviewRow &a, const PreviewRow &b) {
                         return order.indexOf(a.row) < order.indexOf(b.row);
                     });

    int readers = 0, fields = 0, errors = 0;
    QStringList lines;
    for (const PreviewRow &p : preview_) {
        const SiteInventoryModel::Reader &r = model_->reader(p.row);
        const QString who =
            tr("%1 (%2)").arg(QString::fromUtf8(r.name()), SiteInventoryModel::dotted(r.ip()));
        if (!p.error.isEmpty()) {
            lines << tr("%1: ✗ %2, nothing is sent").arg(who, p.error);
            // refuseRow stays out of the log during a preview, so its refusals are logged here.
            logFailure(p.row, p.error, p.detail);
            ++errors;
            continue;
        }
        if (p.changes.isEmpty()) {
            lines << tr("%1: no change").arg(who);
            continue;
        }
        ++readers;
        // Sums over readers: two readers with 3 and 1 changes give readers 2 and fields 4, the two
        // numbers in the closing status.
        fields += p.changes.size();
        lines << tr("%1: changes: %2").arg(who).arg(p.changes.size());
        for (const QString &c : p.changes)
            lines << QStringLiteral("    ") + c;
    }
    previewText_ = lines.join(QLatin1Char('\n'));
    showPreviewOutcomes();
    // finishWork() forgets that Stop was pressed.
    const bool stopped = stopping_;
    // The run has to be over before the dialog can be answered, because sendPreview turns down a
    // confirmation while another run is going on.
    finishWork();
    // A stopped preview opens no dialog, even if some readers were already planned: a part of the
    // checked rows is not offered for sending.
    if (stopped || readers == 0) {
        setStatus(stopped  ? QT_TR_NOOP("Stopped; nothing was sent.")
                  : errors ? QT_TR_NOOP("Nothing was sent.")
                           : QT_TR_NOOP("No checked reader needs a change; nothing was sent."));
        logStatus();
        return;
    }
    setStatus(QT_TR_N_NOOP("%n readers would change; fields to send in all: %1. Confirm to send."),
              {QString::number(fields)}, readers);
    logStatus();
    showPreviewDialog();
}

// Leaves rows with pending changes untouched. That lets sendPreview call it after runWrites has
// started without overwriting the "waiting" of the rows being written.
void SiteTab::showPreviewOutcomes()
{
    for (const PreviewRow &p : preview_)
        if (p.error.isEmpty() && p.changes.isEmpty())
            model_->setOutcome(p.row, SiteInventoryModel::Outcome::None, tr("no change needed"));
        else if (!p.error.isEmpty())
            model_->setOutcome(p.row, SiteInventoryModel::Outcome::Failed, p.error, p.detail);
}

// open() returns at once, so the answer arrives through the two connections and not as a return
// value.
void SiteTab::showPreviewDialog()
{
    auto *dialog = new QDialog(this);
    Ui::SitePreviewDialog form;
    form.setupUi(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // sentSince() is also what applyToChecked hands to sentAssignments as `filled`: null means
    // whole groups were taken, anything else just the edited fields. The two labels tell the user
    // which of them happened.
    form.label_site_preview_every->setVisible(!sentSince());
    form.label_site_preview_edited->setVisible(sentSince());
    form.label_site_preview_warning->setVisible(!formFilled_);
    form.plainTextEdit_site_preview->setPlainText(previewText_);
    connect(dialog, &QDialog::accepted, this, [this] { sendPreview(); });
    connect(dialog, &QDialog::rejected, this, [this] {
        // With the rows gone, a later sendPreview finds nothing to send.
        preview_.clear();
        setStatus(QT_TR_NOOP("Nothing was sent."));
        logStatus();
    });
    dialog->resize(640, 420);
    previewDialog_ = dialog;
    dialog->open();
}

// Starts the real writes from the rows the preview kept. Returns false when another run is going
// on, when no row has anything to send, or when runWrites does not start.
bool SiteTab::sendPreview()
{
    // Signals are cut before close() so that the rejected handler cannot empty preview_ before it
    // is read below.
    if (QDialog *d = previewDialog_) {
        previewDialog_ = nullptr;
        d->disconnect(this);
        d->close();
    }
    if (isBusy()) {
        setStatus(QT_TR_NOOP("Another run is going on; wait for it or press Stop."));
        return false;
    }
    QList<WriteItem> items;
    for (const PreviewRow &p : preview_) {
        if (!p.error.isEmpty() || p.assignments.empty())
            continue;
        WriteItem item;
        item.row = p.row;
        item.assignments = p.assignments;
        items << item;
    }
    if (items.isEmpty())
        return false;
    // The copy is for the outcomes shown afterwards. preview_ itself is emptied before the start,
    // so if runWrites says no, the changes have to be previewed again.
    const QList<PreviewRow> previewed = preview_;
    preview_.clear();
    if (!runWrites(items))
        return false;
    // The rows left out keep what the preview found.
    preview_ = previewed;
    // Needed again because runWrites clears the outcomes of the whole table, including "no change
    // needed" and the errors found by the preview.
    showPreviewOutcomes();
    preview_.clear();
    return true;
}
