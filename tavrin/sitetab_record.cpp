// The Site tab and the site's record: the journal its runs write in, the
// question asked when it cannot be written, the check for readers changed
// behind the tools' back, a reader's history and the handover document.
#include "tavrin/sitetab.h"
#include "ui_sitetab.h"

#include "protocol/files.h"
#include "site/files.h"
#include "site/handover.h"
#include "site/handoverreport.h"
#include "site/writeplan.h"
#include "tavrin/sitejournal.h"
#include "tavrin/sitetableproxy.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Asks `question`; Cancel is the default and what Escape means.
bool askToGoOn(QWidget *parent, const QString &title, const QString &question, const QString &goOn)
{
    // NoButton leaves out the standard buttons; the two added below carry the caller's wording and
    // the tab's translation.
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(SiteTab::tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // The clicked button is compared, since exec() gives no standard button code for buttons added
    // by hand. Closing the box counts as the escape button, so it gives false as well.
    return box.clickedButton() == yes;
}

// A result or a kind as the journal keeps it ("no reply", "drift"), in the
// window's language; a word this build does not know stays as it is.
QString journalWord(const QString &word)
{
    // The left word is what the journal stores and must match it exactly; the right one is the
    // text to translate. They differ for "first", shown as "first record", and "drift", shown as
    // "check for changes". QT_TRANSLATE_NOOP just marks the text, and the lookup happens in the
    // tr() call below, in the language set at that moment.
    static const char *const words[][2] = {
        {"verified", QT_TRANSLATE_NOOP("SiteTab", "verified")},
        {"written", QT_TRANSLATE_NOOP("SiteTab", "written")},
        {"not verified", QT_TRANSLATE_NOOP("SiteTab", "not verified")},
        {"no reply", QT_TRANSLATE_NOOP("SiteTab", "no reply")},
        {"bad value", QT_TRANSLATE_NOOP("SiteTab", "bad value")},
        {"refused", QT_TRANSLATE_NOOP("SiteTab", "refused")},
        {"partial", QT_TRANSLATE_NOOP("SiteTab", "partial")},
        {"pending", QT_TRANSLATE_NOOP("SiteTab", "pending")},
        {"changed", QT_TRANSLATE_NOOP("SiteTab", "changed")},
        {"unchanged", QT_TRANSLATE_NOOP("SiteTab", "unchanged")},
        {"first", QT_TRANSLATE_NOOP("SiteTab", "first record")},
        {"set", QT_TRANSLATE_NOOP("SiteTab", "set")},
        {"apply", QT_TRANSLATE_NOOP("SiteTab", "apply")},
        {"restore", QT_TRANSLATE_NOOP("SiteTab", "restore")},
        {"backup", QT_TRANSLATE_NOOP("SiteTab", "backup")},
        {"drift", QT_TRANSLATE_NOOP("SiteTab", "check for changes")},
    };
    for (const auto &w : words)
        if (word == QLatin1String(w[0]))
            return SiteTab::tr(w[1]);
    return word;
}

// One line per field. An empty earlier value is shown as a question mark: output_type with nothing
// before and 2 after reads "output_type: ? → 2".
QString fieldsText(const QVector<site::FieldRecord> &fields)
{
    QStringList parts;
    for (const site::FieldRecord &f : fields)
        parts << QStringLiteral("%1: %2 → %3")
                     .arg(f.field, f.before.isEmpty() ? QStringLiteral("?") : f.before, f.after);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

// Asks and returns the answer; journaling_ is left as it is, unlike in journalReadyFor.
bool SiteTab::writeWithoutJournal(QWidget *parent, const QString &reason)
{
    return askToGoOn(
        parent, tr("Site journal"),
        tr("The site journal cannot be written: %1. Write without recording it?").arg(reason),
        tr("Write without recording"));
}

// Decides whether a run may start and whether it is recorded. True covers two cases: the journal
// is open and journaling_ is set, or the user goes on without it and journaling_ is false. Later
// steps therefore test journaling_, not this result. Both texts arrive untranslated, marked with
// QT_TR_NOOP, and `question` needs a %1 for the error.
bool SiteTab::journalReadyFor(const char *question, const char *goOn)
{
    QString error;
    journaling_ = journal_->open(&error) != nullptr;
    // The question comes up just when open() failed; with a usable journal the first operand
    // settles it.
    if (journaling_ || askToGoOn(this, tr("Site journal"), tr(question).arg(error), tr(goOn)))
        return true;
    setStatus(QT_TR_NOOP("Nothing was sent: the site journal cannot be written."));
    return false;
}

// ---- reads and drift

std::optional<QString> SiteTab::noteBlockRead(int row, const proto::ParameterBlock &block)
{
    // The result has three states, which runBackups tells apart in a check: nullopt when there is
    // no journal or no earlier record of this name, an empty string when the block equals the last
    // record, and otherwise the names of the fields that differ.
    site::Journal *j = journaling_ ? journal_->opened() : nullptr;
    if (!j)
        return std::nullopt;
    const SiteInventoryModel::Reader &r = model_->reader(row);
    const QString name = QString::fromUtf8(r.name());
    // Records are matched by the reader's name, not its address, so a reader that moved is still
    // compared with its own last state.
    const auto known = known_.constFind(name);
    std::optional<QString> changed;
    if (known != known_.constEnd()) {
        QStringList fields, lines;
        // The recorded block goes first, so d.a is the old value and d.b the one just read, which
        // is the order of the arrow in each line.
        for (const site::FieldDifference &d : site::diffBlocks(known->block, block)) {
            fields << QString::fromLatin1(d.field->name);
            lines << QStringLiteral("%1: %2 → %3")
                         .arg(fields.last(), QString::fromStdString(d.a),
                              QString::fromStdString(d.b));
        }
        // Joining an empty list gives an empty string but still sets the optional: that is the
        // "compared and equal" state.
        changed = fields.join(QStringLiteral(", "));
        const QString since = tr("Changed since %1 (%2, %3@%4):")
                                  .arg(site::handoverTime(known->time), journalWord(known->source),
                                       known->user, known->host);
        // Also called when nothing differs. The empty list is what onWriteFinished passes too,
        // once a reader's content is known again.
        model_->setDrift(row, *changed, since + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    }
    // The same read serves two kinds of run, and the word stored with it is the one journalWord
    // later puts into the window's language.
    const QString source =
        work_ == Work::Check ? QStringLiteral("drift") : QStringLiteral("backup");
    // A record that fails is reported in the log and does not stop the run: the comparison is
    // already made, and a backup file is still saved after this.
    if (!j->recordRead(name, r.ip(), block, source, r.firmware))
        emit logMessage(j->lastError());
    // The next check compares with this read.
    site::SnapshotRecord now;
    now.readerName = name;
    now.block = block;
    now.time = QDateTime::currentDateTimeUtc();
    now.source = source;
    now.user = j->identity().user;
    now.host = j->identity().host;
    // Comes last because `known` points into known_: the old record has to be compared and quoted
    // before it is replaced.
    known_.insert(name, now);
    return changed;
}

// Uses the read path of the backups, startReads and then runBackups, with Work::Check in place of
// Work::Backup, which keeps files from being saved. The journal is opened before startWork, so a
// failure there leaves no run to close.
bool SiteTab::checkForChanges()
{
    QList<int> rows;
    if (!idleWithCheckedRows(rows))
        return false;
    // Nothing to compare with without the journal.
    QString error;
    journaling_ = journal_->open(&error) != nullptr;
    if (!journaling_) {
        setStatus(QT_TR_NOOP("The site journal cannot be read: %1"), {error});
        return false;
    }
    if (!startWork(Work::Check))
        return false;
    startReads(rows);
    // Must follow startReads, which sets total_.
    setStatus(QT_TR_N_NOOP("Reading %n readers…"), {}, total_);
    return true;
}

// ---- history

QVector<site::HistoryEntry> SiteTab::history(int row, QString *error)
{
    // Opening comes before the row test, so an unreadable journal is reported through `error`,
    // while a row out of range gives an empty list without one. onHistoryClicked relies on that:
    // no error and no entries means nothing is recorded.
    site::Journal *j = journal_->open(error);
    if (!j || row < 0 || row >= model_->rowCount())
        return {};
    site::JournalFilter filter;
    // The filter takes the name the reader has in the table now, not its address.
    filter.reader = QString::fromUtf8(model_->reader(row).name());
    return site::readerHistory(*j, filter);
}

// Shows the history of the current row, which need not be a checked one. The dialog lives on the
// stack and exec() blocks, so its child widgets go with it when the function returns.
void SiteTab::onHistoryClicked()
{
    const QModelIndex current = ui_->tableView_site->currentIndex();
    // The view's index counts rows of the sorted proxy, while history() and the model take source
    // rows; without the mapping a sorted table would show another reader's history.
    const int row = current.isValid() ? proxy_->mapToSource(current).row() : -1;
    if (row < 0) {
        setStatus(QT_TR_NOOP("Select the reader whose history to show."));
        return;
    }
    QString error;
    const QVector<site::HistoryEntry> entries = history(row, &error);
    if (!error.isEmpty()) {
        setStatus(QT_TR_NOOP("The site journal cannot be read: %1"), {error});
        return;
    }
    const SiteInventoryModel::Reader &r = model_->reader(row);
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dialog_site_history"));
    dialog.setWindowTitle(tr("History of %1").arg(QString::fromUtf8(r.name())));
    auto *layout = new QVBoxLayout(&dialog);
    auto *summary = new QLabel(&dialog);
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setText(entries.isEmpty() ? tr("The site journal holds nothing about this reader yet.")
                                       : tr("%n entries in the site journal, newest first.",
                                            nullptr, entries.size()));
    layout->addWidget(summary);
    auto *table = new QTableWidget(entries.size(), 5, &dialog);
    table->setObjectName(QStringLiteral("tableWidget_site_history"));
    table->setHorizontalHeaderLabels(
        {tr("Time"), tr("What"), tr("By"), tr("Result"), tr("Fields")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(true);
    table->verticalHeader()->hide();
    // Fills the table from the end of the list: with three entries, row 0 takes entries[2] and row
    // 2 takes entries[0].
    for (int i = 0; i < entries.size(); ++i) {
        // Newest first: what changed last is what is asked about first.
        const site::HistoryEntry &e = entries[entries.size() - 1 - i];
        QString result = journalWord(e.result);
        if (!e.reason.isEmpty())
            result += QStringLiteral(" — ") + e.reason;
        // Five cells in the order of the header labels; the 5 given to the table's constructor
        // must change along with them.
        const QStringList cells = {QLocale().toString(e.time.toLocalTime(), QLocale::ShortFormat),
                                   e.write ? tr("write (%1)").arg(journalWord(e.kind))
                                           : tr("read (%1)").arg(journalWord(e.kind)),
                                   QStringLiteral("%1@%2 (%3)").arg(e.user, e.host, e.tool), result,
                                   fieldsText(e.fields)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The tooltip repeats the whole text for cells too narrow to show it.
            item->setToolTip(cells[c]);
            table->setItem(i, c, item);
        }
    }
    // Columns come before rows, because with word wrap the height of a row depends on the width of
    // its columns.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Close"));
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Room for the fields, within the window's own size.
    dialog.resize(qMin(900, window()->width()), qMin(500, window()->height()));
    dialog.exec();
}

// ---- the handover document

namespace
{

// Gathers the document's wording from the tab's translations. It is built anew for each export, so
// the text follows the language in use then.
site::HandoverTexts handoverTexts()
{
    site::HandoverTexts t;
    t.rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // The document's language code, as each catalog gives it.
    t.language = SiteTab::tr("en");
    t.title = SiteTab::tr("Site handover");
    // No arg() here or in the other texts with a %1: the placeholders go into the structure as
    // they are.
    t.generated = SiteTab::tr("Generated %1 from the journal %2");
    t.period = SiteTab::tr("Period: from %1");
    t.wholeJournal = SiteTab::tr("Period: the whole journal");
    t.summary = SiteTab::tr("Summary");
    t.readers = SiteTab::tr("Readers");
    t.networks = SiteTab::tr("Networks");
    t.firmwareVersions = SiteTab::tr("Firmware versions");
    t.verified = SiteTab::tr("Verified");
    t.failed = SiteTab::tr("Failed");
    t.drifted = SiteTab::tr("Changed behind the tools");
    t.pictures = SiteTab::tr("Pictures");
    t.readersPerNetwork = SiteTab::tr("Readers per network");
    t.readersPerFirmware = SiteTab::tr("Readers per firmware version");
    t.reportsOverTime = SiteTab::tr("Reports over time during acceptance");
    t.noReports = SiteTab::tr("No acceptance reports in this period.");
    t.unknown = SiteTab::tr("unknown");
    t.name = SiteTab::tr("Name");
    t.address = SiteTab::tr("Address");
    t.mode = SiteTab::tr("DHCP");
    t.output = SiteTab::tr("Output");
    t.server = SiteTab::tr("Server");
    t.firmware = SiteTab::tr("Firmware");
    t.lastWrite = SiteTab::tr("Last verified write");
    t.firstReport = SiteTab::tr("First report");
    t.lastReport = SiteTab::tr("Last report");
    t.driftedFields = SiteTab::tr("changed: %1");
    t.journal = SiteTab::tr("Journal of the period");
    t.time = SiteTab::tr("Time (UTC)");
    t.reader = SiteTab::tr("Reader");
    t.what = SiteTab::tr("What");
    t.by = SiteTab::tr("By");
    t.result = SiteTab::tr("Result");
    t.fields = SiteTab::tr("Fields");
    t.nothingRecorded = SiteTab::tr("Nothing recorded in this period.");
    return t;
}

} // namespace

bool SiteTab::exportHandover(const QString &file, bool replace)
{
    // The ending alone picks the format, in either case: .pdf gives a PDF, .html and .htm a web
    // page. Anything else is turned down before the disk or the journal is touched.
    const bool pdf = file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) &&
        !file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
        setStatus(QT_TR_NOOP("Name the file .html or .pdf."));
        return false;
    }
    proto::WriteOptions options;
    options.replace = replace;
    // Tested before the journal is read and the document built, so that a bad target is reported
    // without that work. The write below gets the same options and is checked on its own, since
    // the target can change in between.
    const proto::FileResult free = proto::checkOutputFile(site::localPath(file), options);
    if (!free.ok()) {
        setStatus(QT_TR_NOOP("%1 cannot be written: %2"), {file, site::errorText(free)});
        return false;
    }
    QString error;
    site::Journal *j = journal_->open(&error);
    if (!j) {
        setStatus(QT_TR_NOOP("The site journal cannot be read: %1"), {error});
        return false;
    }
    // The default QDateTime is null, so no starting date is passed.
    const site::HandoverData data = site::gatherHandover(*j, QDateTime());
    QByteArray bytes;
    if (pdf) {
        bytes = site::handoverPdf(data, handoverTexts(), &error);
        // Empty bytes are the sign that the PDF could not be made, with the reason in `error`; the
        // HTML branch has no such test.
        if (bytes.isEmpty()) {
            setStatus(QT_TR_NOOP("%1 cannot be written: %2"), {file, error});
            return false;
        }
    } else {
        bytes = site::handoverHtml(data, handoverTexts());
    }
    const proto::FileResult r = proto::writeFileSafely(site::localPath(file), bytes.constData(),
                                                       size_t(bytes.size()), options);
    if (!r.ok()) {
        setStatus(QT_TR_NOOP("%1 cannot be written: %2"), {file, site::errorText(r)});
        return false;
    }
    setStatus(QT_TR_N_NOOP("The handover document of %n readers is saved in %1."), {file},
              data.readers.size());
    return true;
}

// Settles the final file name and the question about replacing, then leaves the work and the
// messages to exportHandover.
void SiteTab::onHandoverClicked()
{
    QString filter;
    const QString html = tr("Web page (*.html)");
    const QString pdf = tr("PDF document (*.pdf)");
    // The dialog's own overwrite question is switched off because an ending may be added below:
    // the name it would ask about need not be the name that is written.
    QString file = QFileDialog::getSaveFileName(this, tr("Save the handover document"), QString(),
                                                html + QStringLiteral(";;") + pdf, &filter,
                                                QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty())
        return;
    // A name without a known ending gets the one of the chosen filter: "site" becomes "site.pdf"
    // under the PDF filter, and "site.v2" becomes "site.v2.html" under the other, as "v2" is none
    // of the three.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("html") && suffix != QLatin1String("htm") &&
        suffix != QLatin1String("pdf"))
        file += filter == pdf ? QStringLiteral(".pdf") : QStringLiteral(".html");
    bool replace = false;
    if (QFileInfo::exists(file)) {
        if (!askToGoOn(this, tr("Save the handover document"),
                       tr("%1 exists already. Replace it?").arg(file), tr("Replace")))
            return;
        // Reached just after the user agreed; for a name not yet taken, replace stays false.
        replace = true;
    }
    exportHandover(file, replace);
}
