// The Site tab's buttons that ask something first: the dialogs, then the
// action behind them.
#include "tavrin/sitetab.h"
#include "ui_sitetab.h"

#include "protocol/conversions.h"
#include "site/files.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Runs `dialog` with `content` above its OK and Cancel buttons; true when it
// was accepted.
bool ask(QDialog &dialog, const QString &title, QLayout *content, const QString &okText)
{
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(content);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(okText);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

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
    bool ok = false;
    QString text = ranges_.join(QStringLiteral(", "));
    for (;;) {
        text = QInputDialog::getText(
            this, tr("Search ranges"),
            tr("Address ranges searched one by one besides the local networks\n"
               "(for example 192.0.2.0/24, 198.51.100.7), separated by commas:"),
            QLineEdit::Normal, text, &ok);
        if (!ok)
            return;
        QString error;
        if (setSearchRanges(
                text.split(QRegularExpression(QStringLiteral("[,，،]")), Qt::SkipEmptyParts),
                &error)) {
            setStatus(QT_TR_NOOP("Search ranges: %1"), {ranges_.join(QStringLiteral(", "))});
            return;
        }
        setStatusText(error);
    }
}

void SiteTab::onAssignClicked()
{
    QDialog dialog(this);
    auto *form = new QFormLayout;
    auto *start = new QLineEdit(&dialog);
    auto *netmask = new QLineEdit(QStringLiteral("255.255.255.0"), &dialog);
    auto *gateway = new QLineEdit(&dialog);
    // A start near the first checked reader is the likely wish.
    for (int row : shownRows())
        if (model_->reader(row).checked) {
            const SiteInventoryModel::Reader &r = model_->reader(row);
            start->setText(SiteInventoryModel::dotted(r.ip()));
            const proto::ParameterBlock g =
                proto::ParameterBlock::fromBytes(r.record.networkGroup(), proto::NETWORK_GROUP_LEN);
            netmask->setText(SiteInventoryModel::dotted(g.u32(proto::field::netmask)));
            gateway->setText(SiteInventoryModel::dotted(g.u32(proto::field::gateway)));
            break;
        }
    form->addRow(tr("Start address:"), start);
    form->addRow(tr("Netmask:"), netmask);
    form->addRow(tr("Gateway:"), gateway);
    if (!ask(dialog, tr("Assign addresses"), form, tr("Plan")))
        return;
    const AddressPlan plan = planAssignment(start->text(), netmask->text(), gateway->text());
    if (!plan.error.isEmpty()) {
        setStatusText(plan.error);
        return;
    }

    // The plan is shown whole before anything is sent.
    QStringList lines;
    for (int i = 0; i < plan.rows.size(); ++i) {
        const SiteInventoryModel::Reader &r = model_->reader(plan.rows[i]);
        lines << QStringLiteral("%1\t%2 → %3")
                     .arg(QString::fromUtf8(r.name()), SiteInventoryModel::dotted(r.ip()),
                          SiteInventoryModel::dotted(plan.addresses[i]));
    }
    QDialog confirm(this);
    auto *content = new QVBoxLayout;
    content->addWidget(new QLabel(tr("Netmask %1, gateway %2. Each reader is verified at its new "
                                     "address.")
                                      .arg(SiteInventoryModel::dotted(plan.netmask),
                                           SiteInventoryModel::dotted(plan.gateway)),
                                  &confirm));
    auto *list = new QPlainTextEdit(lines.join('\n'), &confirm);
    list->setReadOnly(true);
    content->addWidget(list);
    // Sending to a network this computer is not on is what the user confirms here.
    if (plan.offHostNetwork) {
        auto *warning =
            new QLabel(moveQuestion(plan.rows.first(), plan.addresses.first()), &confirm);
        warning->setWordWrap(true);
        content->addWidget(warning);
    }
    if (ask(confirm, tr("Addresses to assign"), content, tr("Send")))
        assignAddresses(plan, plan.offHostNetwork);
}

void SiteTab::onBackupClicked()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose a folder for the backups"));
    if (folder.isEmpty())
        return;
    QList<int> rows;
    if (!checkedRowsOrSay(rows))
        return;
    int existing = 0;
    for (const QString &path : backupPaths(folder, rows))
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            ++existing;
    if (existing == 0) {
        backupChecked(folder);
        return;
    }
    // One question for the whole run.
    QMessageBox box(QMessageBox::Question, tr("Backups exist already"),
                    tr("%1 of the %2 backup files exist already in %3.")
                        .arg(existing)
                        .arg(rows.size())
                        .arg(folder),
                    QMessageBox::NoButton, this);
    QPushButton *replace = box.addButton(tr("Replace all"), QMessageBox::DestructiveRole);
    QPushButton *keepBoth = box.addButton(tr("Keep both"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(keepBoth);
    box.setInformativeText(tr("Keep both names the new backups with the time of this run."));
    box.exec();
    if (box.clickedButton() == replace)
        backupChecked(folder, ExistingFiles::Replace);
    else if (box.clickedButton() == keepBoth)
        backupChecked(folder, ExistingFiles::KeepBoth);
}

void SiteTab::onRestoreClicked()
{
    const QModelIndex current = ui_->tableView_site->currentIndex();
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
    const proto::FileResult read = proto::loadBlockFile(site::localPath(file), saved);
    if (!read.ok()) {
        setStatus(QT_TR_NOOP("%1 cannot be read: %2"), {file, site::errorText(read)});
        return;
    }
    const uint32_t to = saved.u32(proto::field::ip);
    QDialog dialog(this);
    auto *content = new QVBoxLayout;
    content->addWidget(new QLabel(tr("Restore %1 onto %2 (%3)?")
                                      .arg(QFileInfo(file).fileName(), QString::fromUtf8(r.name()),
                                           SiteInventoryModel::dotted(r.ip())),
                                  &dialog));
    auto *withNetwork = new QCheckBox(tr("Also restore the network group: the reader moves to %1 "
                                         "(and takes the file's netmask, gateway, DNS, server)")
                                          .arg(SiteInventoryModel::dotted(to)),
                                      &dialog);
    content->addWidget(withNetwork);
    if (!ask(dialog, tr("Restore a backup"), content, tr("Restore")))
        return;
    const QString question = withNetwork->isChecked() ? moveQuestion(row, to) : QString();
    if (question.isEmpty()) {
        restore(file, row, withNetwork->isChecked());
        return;
    }
    QDialog confirm(this);
    auto *text = new QVBoxLayout;
    auto *label = new QLabel(question, &confirm);
    label->setWordWrap(true);
    text->addWidget(label);
    if (ask(confirm, tr("Restore a backup"), text, tr("Move it")))
        restore(file, row, true, true);
}

void SiteTab::onLoadClicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Choose a backup file"), QString(),
                                                      tr("Block files (*.block);;All files (*)"));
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
        setStatus(QT_TR_NOOP("%1 cannot be written: %2"), {file, site::errorText(r)});
        return;
    }
    setStatus(QT_TR_NOOP("The table is saved in %1."), {file});
}
