// The Site tab: its form (sitetab.ui) joined to the inventory model, the texts
// that carry run-time values, and the state of the run in progress.
// The runs themselves (refresh, writes, backups) are in sitetab_work.cpp, the
// dialogs in sitetab_dialogs.cpp.
#include "tavrin/sitetab.h"

#include "tavrin/sitejournal.h"
#include "tavrin/sitetab_acceptance.h"
#include "tavrin/sitetableproxy.h"

#include "ui_sitetab.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>

SiteTab::SiteTab(QWidget *parent) : QWidget(parent), journal_(new SiteJournal), ui_(new Ui::SiteTab)
{
    ui_->setupUi(this);
    model_ = new SiteInventoryModel(this);
    proxy_ = new SiteTableProxy(this);
    proxy_->setSourceModel(model_);
    QTableView *view = ui_->tableView_site;
    view->setModel(proxy_);
    view->sortByColumn(SiteInventoryModel::Address, Qt::AscendingOrder);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // The result is shown right after the address, so that it is in sight at
    // the window's size whatever the other columns hold; the model's order
    // (and an exported file's) stays as it is.
    view->horizontalHeader()->moveSection(SiteInventoryModel::Result,
                                          SiteInventoryModel::Address + 1);
    connectControls();
    replyTimer_.setSingleShot(true);
    connect(&replyTimer_, &QTimer::timeout, this, &SiteTab::listPendingReplies);
    acceptance_ = new SiteAcceptance(this, *ui_, model_, proxy_);
    loadSearchRanges();
    retranslate();
    updateButtons();
}

SiteTab::~SiteTab() = default;

QString SiteTab::title()
{
    return tr("Site");
}

void SiteTab::setFormSource(std::function<FormValues()> values,
                            std::function<QString(const QString &field)> caption)
{
    formValues_ = std::move(values);
    fieldCaption_ = std::move(caption);
}

QTableView *SiteTab::view() const
{
    return ui_->tableView_site;
}

void SiteTab::connectControls()
{
    connect(ui_->pushButton_site_refresh, &QPushButton::clicked, this, [this] { refresh(); });
    connect(ui_->pushButton_site_ranges, &QPushButton::clicked, this, &SiteTab::onRangesClicked);
    // Check all and Check none act on the rows the filter shows.
    const auto checkShown = [this](bool checked) {
        for (int row : shownRows())
            model_->setChecked(row, checked);
    };
    connect(ui_->pushButton_site_check_all, &QPushButton::clicked, this,
            [checkShown] { checkShown(true); });
    connect(ui_->pushButton_site_check_none, &QPushButton::clicked, this,
            [checkShown] { checkShown(false); });
    connect(ui_->lineEdit_site_filter, &QLineEdit::textChanged, proxy_,
            &QSortFilterProxyModel::setFilterFixedString);
    connect(ui_->lineEdit_site_filter, &QLineEdit::textChanged, this, &SiteTab::updateCheckedCount);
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
    // What the filters show changes what is left out: the text filter and
    // "Not reported yet" alike.
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, recount);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, recount);
    connect(proxy_, &QAbstractItemModel::modelReset, this, recount);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, recount);
    // Names, addresses and times are read whole. Measuring a column lays out
    // the text of every row, so while a refresh or a run changes rows by the
    // hundred the columns are fitted at most once a second, not per burst.
    const auto refit = [this] {
        if (!fitPending_) {
            fitPending_ = true;
            const qint64 since = lastFit_.isValid() ? lastFit_.elapsed() : FIT_INTERVAL_MS;
            QTimer::singleShot(int(qMax<qint64>(0, FIT_INTERVAL_MS - since)), this,
                               &SiteTab::fitNameColumns);
        }
    };
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, refit);
    connect(proxy_, &QAbstractItemModel::modelReset, this, refit);
    connect(proxy_, &QAbstractItemModel::dataChanged, this,
            [refit](const QModelIndex &from, const QModelIndex &to, const QVector<int> &roles) {
                // A check mark or a result changes no text that needs room.
                if (roles == QVector<int>{Qt::CheckStateRole})
                    return;
                if (from.column() != SiteInventoryModel::Result ||
                    to.column() != SiteInventoryModel::Result)
                    refit();
            });
    connect(ui_->pushButton_site_export, &QPushButton::clicked, this, &SiteTab::onExportClicked);
    connect(ui_->pushButton_site_apply, &QPushButton::clicked, this, &SiteTab::onApplyClicked);
    connect(ui_->pushButton_site_assign, &QPushButton::clicked, this, &SiteTab::onAssignClicked);
    connect(ui_->pushButton_site_backup, &QPushButton::clicked, this, &SiteTab::onBackupClicked);
    connect(ui_->pushButton_site_restore, &QPushButton::clicked, this, &SiteTab::onRestoreClicked);
    connect(ui_->pushButton_site_load, &QPushButton::clicked, this, &SiteTab::onLoadClicked);
    connect(ui_->pushButton_site_check_changes, &QPushButton::clicked, this,
            [this] { checkForChanges(); });
    connect(ui_->pushButton_site_history, &QPushButton::clicked, this, &SiteTab::onHistoryClicked);
    connect(ui_->pushButton_site_handover, &QPushButton::clicked, this,
            &SiteTab::onHandoverClicked);
    connect(ui_->pushButton_site_stop, &QPushButton::clicked, this, &SiteTab::stop);
    // The results of a run are read in full where the column allows it.
    connect(this, &SiteTab::workFinished, this,
            [this] { ui_->tableView_site->resizeColumnToContents(SiteInventoryModel::Result); });
}

void SiteTab::fitNameColumns()
{
    fitPending_ = false;
    lastFit_.start();
    QTableView *view = ui_->tableView_site;
    for (int column = 0; column < SiteInventoryModel::ColumnCount; ++column) {
        // The result is fitted when a run ends; while it runs, its texts come
        // and go.
        if (column == SiteInventoryModel::Result || view->isColumnHidden(column))
            continue;
        const int before = view->columnWidth(column);
        view->resizeColumnToContents(column);
        if (view->columnWidth(column) < before)
            view->setColumnWidth(column, before);
    }
}

void SiteTab::setFilledForm(const FormValues &form, bool filled)
{
    filledForm_ = form;
    formFilled_ = filled;
}

const FormValues *SiteTab::sentSince() const
{
    return ui_->checkBox_site_whole_groups->isChecked() ? nullptr : &filledForm_;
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
        ui_->label_site_checked->setText(tr("%n checked", nullptr, checked));
    else
        ui_->label_site_checked->setText(
            tr("%n checked, %1 of them hidden by the filter and left out", nullptr, checked)
                .arg(checked - shown));
}

void SiteTab::logStatus()
{
    emit logMessage(ui_->label_site_status->text());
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
    ui_->retranslateUi(this);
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
        ui_->label_site_status->setText(statusArgs_.value(0));
        return;
    }
    // All arguments in one pass, so a file name holding "%2" stays as it is.
    const QString status = tr(statusSource_, nullptr, statusCount_);
    const QStringList &a = statusArgs_;
    switch (a.size()) {
    case 0:
        ui_->label_site_status->setText(status);
        break;
    case 1:
        ui_->label_site_status->setText(status.arg(a[0]));
        break;
    case 2:
        ui_->label_site_status->setText(status.arg(a[0], a[1]));
        break;
    default:
        ui_->label_site_status->setText(status.arg(a[0], a[1], a[2]));
        break;
    }
}

void SiteTab::showEvent(QShowEvent *event)
{
    // The filter box's clear button is made when the tab is first shown: its
    // icon is read from an image file, which loads the image format plug-ins,
    // and nothing in the window's first painted view needs them. An empty box
    // shows no clear button, so the box is the same size either way.
    ui_->lineEdit_site_filter->setClearButtonEnabled(true);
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
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui_->pushButton_site_refresh, ui_->pushButton_site_ranges, ui_->pushButton_site_apply,
             ui_->pushButton_site_assign, ui_->pushButton_site_backup, ui_->pushButton_site_restore,
             ui_->pushButton_site_load, ui_->pushButton_site_check_changes})
        w->setEnabled(idle);
    ui_->pushButton_site_stop->setEnabled(!idle && !stopping_);
}

void SiteTab::setMaxRows(int rows)
{
    maxRows_ = rows;
    acceptance_->setMaxRows(rows);
}
