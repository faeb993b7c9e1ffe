// The Site tab's buttons that ask something first: the dialogs, then the
// action behind them.
#include "tavrin/sitetab.h"
#include "ui_sitetab.h"

#include "protocol/conversions.h"
#include "site/files.h"

#include "ui_siteassigndialog.h"
#include "ui_siteassignplandialog.h"
#include "ui_siterangesdialog.h"
#include "ui_siterestoredialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidgetItem>

// The result is not looked at, because a run that does not start has already put its reason in the
// status line.
void SiteTab::onApplyClicked()
{
    GroupChoice groups;
    groups.network = ui_->checkBox_site_network->isChecked();
    groups.format = ui_->checkBox_site_format->isChecked();
    groups.external = ui_->checkBox_site_external->isChecked();
    applyToChecked(groups);
}

void SiteTab::onRangesClicked()
{
    QDialog dialog(this);
    Ui::SiteRangesDialog form;
    form.setupUi(&dialog);
    form.lineEdit_site_ranges->setText(ranges_.join(QStringLiteral(", ")));
    // Asked again, with what was typed, while a range does not parse.
    while (dialog.exec() == QDialog::Accepted) {
        QString error;
        if (setSearchRanges(form.lineEdit_site_ranges->text().split(
                                QRegularExpression(QStringLiteral("[,，،]")), Qt::SkipEmptyParts),
                            &error)) {
            setStatus(QT_TR_NOOP("Search ranges: %1"), {ranges_.join(QStringLiteral(", "))});
            return;
        }
        // The old ranges are still in force here. The dialog lives outside the loop, so the typed
        // text is there to correct when it opens again; Cancel then leaves the ranges unchanged.
        setStatusText(error);
    }
}

void SiteTab::onAssignClicked()
{
    QDialog dialog(this);
    Ui::SiteAssignDialog form;
    form.setupUi(&dialog);
    // A start near the first checked reader is the likely wish.
    for (int row : shownRows())
        if (model_->reader(row).checked) {
            // The fields are filled from the first checked reader in the order the table shows,
            // not in model order. With none checked they stay as the form sets them up.
            const SiteInventoryModel::Reader &r = model_->reader(row);
            form.lineEdit_site_assign_start->setText(SiteInventoryModel::dotted(r.ip()));
            const proto::ParameterBlock g =
                proto::ParameterBlock::fromBytes(r.record.networkGroup(), proto::NETWORK_GROUP_LEN);
            form.lineEdit_site_assign_netmask->setText(
                SiteInventoryModel::dotted(g.u32(proto::field::netmask)));
            form.lineEdit_site_assign_gateway->setText(
                SiteInventoryModel::dotted(g.u32(proto::field::gateway)));
            break;
        }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Planned only after the dialog has closed, from the edited texts; the prefilled values are
    // just a suggestion. An error in the plan ends the action before the confirmation.
    const AddressPlan plan = planAssignment(form.lineEdit_site_assign_start->text(),
                                            form.lineEdit_site_assign_netmask->text(),
                                            form.lineEdit_site_assign_gateway->text());
    if (!plan.error.isEmpty()) {
        setStatusText(plan.error);
        return;
    }
    // The confirmation dialog showed the warning for a network this computer is not on, so
    // accepting it is the consent that force stands for. For a plan on a local network force stays
    // false.
    if (confirmAssignment(plan))
        assignAddresses(plan, plan.offHostNetwork);
}

// Only reads the plan and sends nothing. rows and addresses run in parallel: addresses[i] is the
// new address of the reader in model row rows[i], so both lists must have the same length.
bool SiteTab::confirmAssignment(const AddressPlan &plan)
{
    // The plan is shown whole before anything is sent, a reader per row.
    QDialog dialog(this);
    Ui::SiteAssignPlanDialog form;
    form.setupUi(&dialog);
    form.label_site_assign_summary->setText(
        tr("Netmask %1, gateway %2. Each reader is verified at its new address.")
            .arg(SiteInventoryModel::dotted(plan.netmask),
                 SiteInventoryModel::dotted(plan.gateway)));
    QTableWidget *table = form.tableWidget_site_assign_plan;
    table->setRowCount(plan.rows.size());
    for (int i = 0; i < plan.rows.size(); ++i) {
        const SiteInventoryModel::Reader &r = model_->reader(plan.rows[i]);
        const QStringList cells = {QString::fromUtf8(r.name()), SiteInventoryModel::dotted(r.ip()),
                                   SiteInventoryModel::dotted(plan.addresses[i])};
        // The table widget takes ownership of each item set in it.
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
    // Sending to a network this computer is not on is what the user confirms here.
    form.label_site_assign_warning->setVisible(plan.offHostNetwork);
    // The first reader and its new address stand for the whole plan in the question, so a plan
    // marked offHostNetwork must have at least one row.
    if (plan.offHostNetwork)
        form.label_site_assign_warning->setText(
            moveQuestion(plan.rows.first(), plan.addresses.first()));
    return dialog.exec() == QDialog::Accepted;
}

void SiteTab::onBackupClicked()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose a folder for the backups"));
    if (folder.isEmpty())
        return;
    // The rows are collected after the folder dialog, so the file names checked below are those of
    // the readers checked by then.
    QList<int> rows;
    if (!checkedRowsOrSay(rows))
        return;
    int existing = 0;
    // exists() follows a link and is false when its target is missing, so the second test is what
    // counts a dangling link as a name already taken.
    for (const QString &path : backupPaths(folder, rows))
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            ++existing;
    if (existing == 0) {
        // Runs with ExistingFiles::Keep: a file that turns up after this check makes that reader's
        // backup fail instead of being overwritten.
        backupChecked(folder);
        return;
    }
    // One question for the whole run.
    QMessageBox box(QMessageBox::Question, tr("Backups exist already"),
                    tr("Backup files that exist already in %1: %2 of %3.")
                        .arg(folder, QString::number(existing), QString::number(rows.size())),
                    QMessageBox::NoButton, this);
    QPushButton *replace = box.addButton(tr("Replace all"), QMessageBox::DestructiveRole);
    QPushButton *keepBoth = box.addButton(tr("Keep both"), QMessageBox::AcceptRole);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Enter picks the choice that loses no file.
    box.setDefaultButton(keepBoth);
    box.setInformativeText(tr("Keep both names the new backups with the time of this run."));
    box.exec();
    // Cancel, or closing the box, matches neither button, so no backup starts.
    if (box.clickedButton() == replace)
        backupChecked(folder, ExistingFiles::Replace);
    else if (box.clickedButton() == keepBoth)
        backupChecked(folder, ExistingFiles::KeepBoth);
}

void SiteTab::onRestoreClicked()
{
    const QModelIndex current = ui_->tableView_site->currentIndex();
    // The current index counts rows as the view shows them, while the model has its own order;
    // shownRows() translates. In a sorted table, view row 0 may be model row 7. A position outside
    // the list gives -1, the same as no selection.
    const int row = current.isValid() ? shownRows().value(current.row(), -1) : -1;
    if (row < 0) {
        setStatus(QT_TR_NOOP("Select the reader to restore onto."));
        return;
    }
    const QString file = QFileDialog::getOpenFileName(this, tr("Choose a backup file"), QString(),
                                                      tr("Block files (*.block);;All files (*)"));
    if (file.isEmpty())
        return;
    const SiteInventoryModel::Reader &r = model_->reader(row);
    proto::ParameterBlock saved;
    // Loaded here to reject an unreadable file early and to name the address it holds in the
    // dialog; restore() is given the file name, not this block.
    const proto::FileResult read = proto::loadBlockFile(site::localPath(file), saved);
    if (!read.ok()) {
        setStatus(QT_TR_NOOP("%1 cannot be read: %2"), {file, site::errorText(read)});
        return;
    }
    const uint32_t to = saved.u32(proto::field::ip);
    QDialog dialog(this);
    Ui::SiteRestoreDialog form;
    form.setupUi(&dialog);
    form.label_site_restore_question->setText(tr("Restore %1 onto %2 (%3)?")
                                                  .arg(QFileInfo(file).fileName(),
                                                       QString::fromUtf8(r.name()),
                                                       SiteInventoryModel::dotted(r.ip())));
    form.checkBox_site_restore_network->setText(
        tr("Also restore the network group: the reader moves to %1 (and takes the file's "
           "netmask, gateway, DNS, server)")
            .arg(SiteInventoryModel::dotted(to)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool withNetwork = form.checkBox_site_restore_network->isChecked();
    // Without the network group the reader keeps its address, so there is no move to ask about. An
    // empty question also means that this computer has an address on the target network.
    const QString question = withNetwork ? moveQuestion(row, to) : QString();
    if (question.isEmpty()) {
        restore(file, row, withNetwork);
        return;
    }
    QMessageBox confirm(QMessageBox::Warning, dialog.windowTitle(), question, QMessageBox::NoButton,
                        this);
    QPushButton *move = confirm.addButton(tr("Move it"), QMessageBox::AcceptRole);
    // Cancel is the default, so that Enter alone does not move a reader to a network this computer
    // has no address on.
    confirm.setDefaultButton(confirm.addButton(tr("Cancel"), QMessageBox::RejectRole));
    confirm.exec();
    // Reached only when the network group was chosen, since otherwise the question is empty; hence
    // the fixed true for withNetwork. The last true is the user's consent to the move.
    if (confirm.clickedButton() == move)
        restore(file, row, true, true);
}

void SiteTab::onLoadClicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Choose a backup file"), QString(),
                                                      tr("Block files (*.block);;All files (*)"));
    // Cancelling the file dialog gives an empty name and leaves the setting form as it is.
    if (!file.isEmpty())
        loadIntoForm(file);
}

void SiteTab::onExportClicked()
{
    const QString file = QFileDialog::getSaveFileName(this, tr("Save the table"), QString(),
                                                      tr("CSV files (*.csv)"));
    if (file.isEmpty())
        return;
    // The file dialog has asked before a file is replaced.
    const QByteArray csv = model_->toCsv(shownRows());
    proto::WriteOptions options;
    options.replace = true;
    const proto::FileResult r =
        proto::writeFileSafely(site::localPath(file), csv.constData(), size_t(csv.size()), options);
    if (!r.ok()) {
        // The message names the file as the user chose it; the converted path is only for the file
        // functions.
        setStatus(QT_TR_NOOP("%1 cannot be written: %2"), {file, site::errorText(r)});
        return;
    }
    setStatus(QT_TR_NOOP("The table is saved in %1."), {file});
}
