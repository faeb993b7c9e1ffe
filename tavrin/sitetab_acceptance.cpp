/*
 * Folds the card reports that the receiver delivers into one entry per sender address and writes
 * those entries to the table in paced bursts. Data runs from onReport() through pending_ to
 * showPending(), which is the step that touches the model and the counts. Starting to listen
 * reveals the report columns and the counts; stopping shows what is still waiting, closes the port
 * and leaves the columns in place. The labels are worded again from kept state by retranslate()
 * and showCounts(), so a change of state ends with a call to one of them.
 */
#include "tavrin/sitetab_acceptance.h"

#include "tavrin/local_time_text.h"
#include "tavrin/paced_update.h"
#include "tavrin/siteinventorymodel.h"
#include "tavrin/sitetableproxy.h"

#include "ui_sitelistendialog.h"
#include "ui_sitetab.h"

#include <QCoreApplication>
#include <QDateTime>

#include <climits>
#include <utility>

namespace
{

// The table shows reports at most this often while they keep coming.
constexpr int SHOW_INTERVAL_MS = 200;
// The test tab's default port.
constexpr int DEFAULT_PORT = 80;

QString kindText(site::ReportKind kind)
{
    // The test tab's names of the three kinds.
    switch (kind) {
    case site::ReportKind::TcpHttp:
        return QStringLiteral("TCP HTTP");
    case site::ReportKind::Tcp:
        return QStringLiteral("TCP");
    case site::ReportKind::Udp:
        return QStringLiteral("UDP");
    }
    return QString();
}

} // namespace

// The tab is the QObject parent, and the receiver and the paced update are children of this
// object, so no destructor is needed. The widgets, the model and the proxy are only borrowed.
SiteAcceptance::SiteAcceptance(QWidget *tab, const Ui::SiteTab &form, SiteInventoryModel *model,
                               SiteTableProxy *proxy)
    : QObject(tab), tab_(tab), model_(model), proxy_(proxy), view_(form.tableView_site),
      receiver_(new site::ReportReceiver(this)), listen_(form.pushButton_site_listen),
      stop_(form.pushButton_site_stop_listening), notReported_(form.checkBox_site_not_reported),
      counts_(form.label_site_reported), notListedLine_(form.label_site_not_listed),
      state_(form.label_site_listening)
{
    update_ = new PacedUpdate(
        SHOW_INTERVAL_MS, [this] { showPending(); }, this);
    connect(receiver_, &site::ReportReceiver::reportReceived, this, &SiteAcceptance::onReport);

    connect(listen_, &QPushButton::clicked, this, &SiteAcceptance::onListenClicked);
    connect(stop_, &QPushButton::clicked, this, &SiteAcceptance::stopListening);
    connect(notReported_, &QCheckBox::toggled, proxy_, &SiteTableProxy::setOnlyNotReported);
    // Rows a refresh adds count as readers not heard from yet.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        // While the columns are hidden the counts line is hidden too; startListening() words it
        // again when it shows both.
        if (model_->reportColumnsShown())
            showCounts();
    });
    showColumns(false);
    retranslate();
}

void SiteAcceptance::retranslate()
{
    // A failure text goes before the listening state, so it has to be cleared once a port opens.
    showCounts();
    if (!failure_.isEmpty())
        state_->setText(failure_);
    else if (receiver_->isListening())
        state_->setText(QCoreApplication::translate("SiteTab", "Listening on %1 port %2")
                            .arg(kindText(receiver_->kind()))
                            .arg(receiver_->port()));
    else
        state_->clear();
}

void SiteAcceptance::showColumns(bool shown)
{
    model_->setReportColumnsShown(shown);
    view_->setColumnHidden(SiteInventoryModel::Reports, !shown);
    view_->setColumnHidden(SiteInventoryModel::LastReport, !shown);
    notReported_->setVisible(shown);
    counts_->setVisible(shown);
}

void SiteAcceptance::onListenClicked()
{
    QDialog dialog(tab_);
    Ui::SiteListenDialog form;
    form.setupUi(&dialog);
    // The kind travels as item data, so the choice does not depend on the order or wording of the
    // entries.
    for (site::ReportKind k :
         {site::ReportKind::TcpHttp, site::ReportKind::Tcp, site::ReportKind::Udp})
        form.comboBox_site_listen_kind->addItem(kindText(k), int(k));
    form.spinBox_site_listen_port->setValue(receiver_->port() ? receiver_->port() : DEFAULT_PORT);
    if (dialog.exec() != QDialog::Accepted)
        return;
    startListening(site::ReportKind(form.comboBox_site_listen_kind->currentData().toInt()),
                   quint16(form.spinBox_site_listen_port->value()));
}

bool SiteAcceptance::startListening(site::ReportKind kind, quint16 port)
{
    // The old port is closed before the new one is tried; if that fails, the tab is left not
    // listening.
    if (receiver_->isListening())
        stopListening();
    QString error;
    if (!receiver_->listen(kind, port, &error)) {
        // The test tab's words for the same failure.
        failure_ = QCoreApplication::translate("Widget", "%1 port %2 could not be opened: %3")
                       .arg(local_time_text(), QString::number(port), error);
        retranslate();
        return false;
    }
    failure_.clear();
    showColumns(true);
    listen_->setEnabled(false);
    stop_->setEnabled(true);
    retranslate();
    return true;
}

void SiteAcceptance::stopListening()
{
    // Flushed before closing, so that the table and the counts hold what was heard up to the stop.
    flush();
    receiver_->close();
    listen_->setEnabled(true);
    stop_->setEnabled(false);
    retranslate();
}

void SiteAcceptance::onReport(const site::ReportEvent &event)
{
    // The first report of a sender creates its entry with count 0. Three reports between two
    // showings become one entry with count 3 and the time, card and serial number of the last.
    Pending &p = pending_[event.address];
    ++p.count;
    p.lastMsecs = event.msecs;
    p.card = event.card();
    p.sn = event.sn();
    update_->request();
}

void SiteAcceptance::flush()
{
    update_->flush();
}

void SiteAcceptance::showPending()
{
    // Taking the whole hash leaves pending_ empty for the next burst, and the loop runs over a
    // copy that onReport() cannot change.
    const QHash<QHostAddress, Pending> pending = std::exchange(pending_, {});
    // A negative result means the sender got no row; its reports are added, not the sender: 5
    // reports from one such address add 5.
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        if (model_->noteReport(it.key(), it->sn, it->card,
                               QDateTime::fromMSecsSinceEpoch(it->lastMsecs), it->count,
                               maxRows_) < 0)
            notListed_ += it->count;
    // Set again after the model has changed, since a reader that has just reported no longer
    // belongs among those not heard from.
    if (notReported_->isChecked())
        proxy_->setOnlyNotReported(true);
    showCounts();
}

void SiteAcceptance::showCounts()
{
    counts_->setText(QCoreApplication::translate("SiteTab", "%1 of %n readers reported", nullptr,
                                                 model_->readerCount())
                         .arg(model_->reportedCount()));
    notListedLine_->setVisible(notListed_ > 0);
    // The total is 64-bit but the plural count is an int, so it is capped at INT_MAX for the text
    // only.
    if (notListed_ > 0)
        notListedLine_->setText(
            QCoreApplication::translate("SiteTab",
                                        "The table holds %1 rows, its most: %n reports from "
                                        "further senders counted, not listed.",
                                        nullptr, int(qMin<qint64>(notListed_, INT_MAX)))
                .arg(maxRows_));
}
