// The Site tab's widgets, its texts and the state of the run in progress.
// The runs themselves (refresh, writes, backups) are in sitetab_work.cpp, the
// dialogs in sitetab_dialogs.cpp.
#include "tavrin/sitetab.h"

#include "tavrin/sitetab_acceptance.h"
#include "tavrin/sitetableproxy.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

QPushButton *button(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

} // namespace

SiteTab::SiteTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("site"));
    model_ = new SiteInventoryModel(this);
    proxy_ = new SiteTableProxy(this);
    proxy_->setSourceModel(model_);
    buildLayout();
    firmwareTimer_.setSingleShot(true);
    connect(&firmwareTimer_, &QTimer::timeout, this, &SiteTab::readFirmware);
    replyTimer_.setSingleShot(true);
    connect(&replyTimer_, &QTimer::timeout, this, &SiteTab::listPendingReplies);
    acceptance_ =
        new SiteAcceptance(this, model_, proxy_, view_, static_cast<QVBoxLayout *>(layout()), 1);
    loadSearchRanges();
    retranslate();
    updateButtons();
}

SiteTab::~SiteTab() = default;

QString SiteTab::title()
{
    return tr("Site");
}

void SiteTab::setFormSource(std::function<FormGroups()> values,
                            std::function<QString(FormField)> caption)
{
    formValues_ = std::move(values);
    fieldCaption_ = std::move(caption);
}

void SiteTab::buildLayout()
{
    auto *top = new QHBoxLayout;
    refresh_ = button(this, "pushButton_site_refresh");
    rangesButton_ = button(this, "pushButton_site_ranges");
    checkAll_ = button(this, "pushButton_site_check_all");
    checkNone_ = button(this, "pushButton_site_check_none");
    filterLabel_ = new QLabel(this);
    filterLabel_->setObjectName(QStringLiteral("label_site_filter"));
    // The filter box has no object name: it keeps what the user typed across
    // a language switch, unlike the setting form's fields.
    filter_ = new QLineEdit(this);
    filterLabel_->setBuddy(filter_);
    export_ = button(this, "pushButton_site_export");
    checkedCount_ = new QLabel(this);
    checkedCount_->setObjectName(QStringLiteral("label_site_checked"));
    checkedCount_->setTextFormat(Qt::PlainText);
    // Its longer form (rows hidden by the filter) wraps rather than widen the window.
    checkedCount_->setWordWrap(true);
    top->addWidget(refresh_);
    top->addWidget(rangesButton_);
    top->addWidget(checkAll_);
    top->addWidget(checkNone_);
    top->addWidget(checkedCount_);
    top->addSpacing(12);
    top->addWidget(filterLabel_);
    top->addWidget(filter_, 1);
    top->addWidget(export_);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("tableView_site"));
    view_->setModel(proxy_);
    view_->setSortingEnabled(true);
    view_->sortByColumn(SiteInventoryModel::Address, Qt::AscendingOrder);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAlternatingRowColors(true);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The result is shown right after the address, so that it is in sight at
    // the window's size whatever the other columns hold; the model's order
    // (and an exported file's) stays as it is.
    view_->horizontalHeader()->moveSection(SiteInventoryModel::Result,
                                           SiteInventoryModel::Address + 1);
    view_->horizontalHeader()->setStretchLastSection(true);

    auto *actions = new QHBoxLayout;
    groupsLabel_ = new QLabel(this);
    groupsLabel_->setObjectName(QStringLiteral("label_site_groups"));
    network_ = checkBox(this, "checkBox_site_network");
    format_ = checkBox(this, "checkBox_site_format");
    external_ = checkBox(this, "checkBox_site_external");
    format_->setChecked(true);
    wholeGroups_ = checkBox(this, "checkBox_site_whole_groups");
    apply_ = button(this, "pushButton_site_apply");
    assign_ = button(this, "pushButton_site_assign");
    backup_ = button(this, "pushButton_site_backup");
    restore_ = button(this, "pushButton_site_restore");
    load_ = button(this, "pushButton_site_load");
    actions->addWidget(groupsLabel_);
    actions->addWidget(network_);
    actions->addWidget(format_);
    actions->addWidget(external_);
    actions->addWidget(wholeGroups_);
    actions->addWidget(apply_);
    actions->addStretch(1);
    actions->addWidget(assign_);
    actions->addWidget(backup_);
    actions->addWidget(restore_);
    actions->addWidget(load_);

    auto *bottom = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progressBar_site"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%v / %m"));
    stop_ = button(this, "pushButton_site_stop");
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("label_site_status"));
    status_->setTextFormat(Qt::PlainText);
    bottom->addWidget(progress_, 1);
    bottom->addWidget(stop_);
    bottom->addWidget(status_, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addLayout(actions);
    layout->addLayout(bottom);

    connect(refresh_, &QPushButton::clicked, this, [this] { refresh(); });
    connect(rangesButton_, &QPushButton::clicked, this, &SiteTab::onRangesClicked);
    // Check all and Check none act on the rows the filter shows.
    const auto checkShown = [this](bool checked) {
        for (int row : shownRows())
            model_->setChecked(row, checked);
    };
    connect(checkAll_, &QPushButton::clicked, this, [checkShown] { checkShown(true); });
    connect(checkNone_, &QPushButton::clicked, this, [checkShown] { checkShown(false); });
    connect(filter_, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
    connect(filter_, &QLineEdit::textChanged, this, &SiteTab::updateCheckedCount);
    // The count follows check marks and new rows; a burst of changes (a large
    // refresh, a run's results) counts once, when the burst is over.
    const auto recount = [this] {
        if (!countPending_) {
            countPending_ = true;
            QTimer::singleShot(0, this, &SiteTab::updateCheckedCount);
        }
    };
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [recount](const QModelIndex &from, const QModelIndex &to) {
                if (from.column() <= SiteInventoryModel::Name &&
                    to.column() >= SiteInventoryModel::Name)
                    recount();
            });
    connect(model_, &QAbstractItemModel::rowsInserted, this, recount);
    connect(model_, &QAbstractItemModel::modelReset, this, recount);
    connect(export_, &QPushButton::clicked, this, &SiteTab::onExportClicked);
    connect(apply_, &QPushButton::clicked, this, &SiteTab::onApplyClicked);
    connect(assign_, &QPushButton::clicked, this, &SiteTab::onAssignClicked);
    connect(backup_, &QPushButton::clicked, this, &SiteTab::onBackupClicked);
    connect(restore_, &QPushButton::clicked, this, &SiteTab::onRestoreClicked);
    connect(load_, &QPushButton::clicked, this, &SiteTab::onLoadClicked);
    connect(stop_, &QPushButton::clicked, this, &SiteTab::stop);
    // The results of a run are read in full where the column allows it.
    connect(this, &SiteTab::workFinished, this,
            [this] { view_->resizeColumnToContents(SiteInventoryModel::Result); });
}

void SiteTab::setFilledForm(const FormGroups &form, bool filled)
{
    filledForm_ = form;
    formFilled_ = filled;
}

const FormGroups *SiteTab::sentSince() const
{
    return wholeGroups_->isChecked() ? nullptr : &filledForm_;
}

void SiteTab::updateCheckedCount()
{
    countPending_ = false;
    int checked = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        checked += model_->reader(row).checked;
    int shown = 0;
    for (int row : shownRows())
        shown += model_->reader(row).checked;
    if (shown == checked)
        checkedCount_->setText(tr("%n checked", nullptr, checked));
    else
        checkedCount_->setText(
            tr("%n checked, %1 of them hidden by the filter and left out", nullptr, checked)
                .arg(checked - shown));
}

void SiteTab::logStatus()
{
    emit logMessage(status_->text());
}

void SiteTab::logFailure(int row, const QString &reason, const QString &detail)
{
    const SiteInventoryModel::Reader &r = model_->reader(row);
    QString line =
        tr("%1 (%2): %3")
            .arg(QString::fromUtf8(r.name()), SiteInventoryModel::dotted(r.ip()), reason);
    if (!detail.isEmpty())
        line += QStringLiteral(" — ") + detail;
    emit logMessage(line);
}

void SiteTab::retranslate()
{
    refresh_->setText(tr("Refresh"));
    rangesButton_->setText(tr("Also search range…"));
    checkAll_->setText(tr("Check all"));
    checkNone_->setText(tr("Check none"));
    filterLabel_->setText(tr("Filter:"));
    export_->setText(tr("Export CSV…"));
    groupsLabel_->setText(tr("Groups to apply:"));
    network_->setText(tr("Network (without address)"));
    format_->setText(tr("Format"));
    external_->setText(tr("External"));
    wholeGroups_->setText(tr("Whole groups"));
    wholeGroups_->setToolTip(tr("Send every field of the chosen groups, not only those edited "
                                "since the form was last filled"));
    apply_->setText(tr("Apply to checked"));
    assign_->setText(tr("Assign addresses…"));
    backup_->setText(tr("Backup checked…"));
    restore_->setText(tr("Restore…"));
    load_->setText(tr("Load into form…"));
    stop_->setText(tr("Stop"));
    filter_->setPlaceholderText(tr("any column"));
    updateCheckedCount();
    showStatus();
    model_->retranslate();
    if (acceptance_)
        acceptance_->retranslate();
}

void SiteTab::setStatus(const char *source, const QStringList &args, int count)
{
    statusSource_ = source;
    statusArgs_ = args;
    statusCount_ = count;
    showStatus();
}

void SiteTab::setStatusText(const QString &text)
{
    statusSource_ = nullptr;
    statusArgs_ = QStringList(text);
    showStatus();
}

void SiteTab::showStatus()
{
    if (!statusSource_) {
        status_->setText(statusArgs_.value(0));
        return;
    }
    // All arguments in one pass, so a file name holding "%2" stays as it is.
    const QString status = tr(statusSource_, nullptr, statusCount_);
    const QStringList &a = statusArgs_;
    switch (a.size()) {
    case 0:
        status_->setText(status);
        break;
    case 1:
        status_->setText(status.arg(a[0]));
        break;
    case 2:
        status_->setText(status.arg(a[0], a[1]));
        break;
    default:
        status_->setText(status.arg(a[0], a[1], a[2]));
        break;
    }
}

void SiteTab::showEvent(QShowEvent *event)
{
    // The filter box's clear button is made when the tab is first shown: its
    // icon is read from an image file, which loads the image format plug-ins,
    // and nothing in the window's first painted view needs them. An empty box
    // shows no clear button, so the box is the same size either way.
    filter_->setClearButtonEnabled(true);
    QWidget::showEvent(event);
}

void SiteTab::changeEvent(QEvent *event)
{
    // The window retranslates the tab itself right after a switch; this covers
    // a translator installed by anyone else.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QList<int> SiteTab::shownRows() const
{
    return proxy_->shownSourceRows();
}

bool SiteTab::isBusy() const
{
    return work_ != Work::None;
}

void SiteTab::updateButtons()
{
    const bool idle = !isBusy();
    for (QWidget *w : std::initializer_list<QWidget *>{refresh_, rangesButton_, apply_, assign_,
                                                       backup_, restore_, load_})
        w->setEnabled(idle);
    stop_->setEnabled(!idle && !stopping_);
}
