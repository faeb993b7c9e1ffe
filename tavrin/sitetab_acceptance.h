// The Site tab's acceptance mode: the tab listens for the readers' card
// reports on a port, answers each as the test tab does, and its table shows
// which readers have reported (Reports, Last report), with senders that match
// no reader as rows of their own, a filter for the readers not heard yet and a
// line "37 of 40 readers reported". The receiving itself is the site
// library's report receiver.
#pragma once

#include "site/reportreceiver.h"

#include <QHash>
#include <QObject>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
namespace Ui
{
class SiteTab;
}
QT_END_NAMESPACE

class PacedUpdate;
class SiteInventoryModel;
class SiteTableProxy;

// No Q_OBJECT: it adds no signal or slot, and its texts belong to the Site
// tab's catalog context.
class SiteAcceptance : public QObject
{
public:
    // Works the acceptance row of the tab's form (`form`); the form's
    // retranslateUi words its buttons, retranslate() the rest.
    SiteAcceptance(QWidget *tab, const Ui::SiteTab &form, SiteInventoryModel *model,
                   SiteTableProxy *proxy);

    // Opens the port; false, with the reason in the tab (the test tab's
    // message for a port that cannot be opened), when it does not open.
    bool startListening(site::ReportKind kind, quint16 port);
    // Closes the port; the table keeps what was heard.
    void stopListening();
    bool isListening() const { return receiver_->isListening(); }
    site::ReportReceiver *receiver() const { return receiver_; }

    // Shows what has arrived and not yet been shown (the tab shows reports
    // in bursts, a few times a second).
    void flush();
    // The table's most rows, as for a refresh: senders that would need a row
    // past it are counted, not listed.
    void setMaxRows(int rows) { maxRows_ = rows; }
    qint64 reportsNotListed() const { return notListed_; }
    void retranslate();

private:
    struct Pending {
        qint64 count = 0;
        qint64 lastMsecs = 0;
        QString card, sn;
    };

    void onListenClicked();
    void onReport(const site::ReportEvent &event);
    void showPending();
    void showCounts();
    void showColumns(bool shown);

    QWidget *tab_;
    SiteInventoryModel *model_;
    SiteTableProxy *proxy_;
    QTableView *view_;
    site::ReportReceiver *receiver_;
    PacedUpdate *update_ = nullptr;
    QHash<QHostAddress, Pending> pending_; // by sender address, since last shown
    int maxRows_ = 10000;
    qint64 notListed_ = 0; // reports of senders the full table could not list

    QPushButton *listen_ = nullptr;
    QPushButton *stop_ = nullptr;
    QCheckBox *notReported_ = nullptr;
    QLabel *counts_ = nullptr;
    QLabel *notListedLine_ = nullptr;
    QLabel *state_ = nullptr;
    // What state_ says: listening (kind, port) or a failure (its text).
    QString failure_;
};
