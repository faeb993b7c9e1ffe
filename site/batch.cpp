/*
 * Runs a list of write requests against readers with a limited number in flight, one WriteJob per
 * item. start() resets the counters and has the addresses checked unless told not to; launchMore()
 * then fills the free places. A finished job calls launchMore() again, so the run drives itself
 * from the event loop. The end of the last job leads to recheck(), or straight to finished() for a
 * dry run.
 */
#include "site/batch.h"

#include "site/client.h"

namespace site
{

Batch::Batch(Client *client, QObject *parent) : QObject(parent), client_(client) {}

void Batch::start(const QVector<BatchItem> &items, int jobs, bool checkAddresses)
{
    items_ = items;
    outcomes_ = QVector<WriteOutcome>(items.size());
    jobs_ = jobs < 1 ? 1 : jobs;
    next_ = 0;
    running_ = 0;
    done_ = 0;
    failed_ = 0;
    cancelled_ = false;
    clock_.start();
    if (items_.isEmpty()) {
        // Queued, so that finished() is not emitted while the caller is still inside start().
        QMetaObject::invokeMethod(this, &Batch::finished, Qt::QueuedConnection);
        return;
    }
    checked_ = !checkAddresses;
    if (checked_) {
        launchMore();
        return;
    }
    QList<quint32> addresses;
    for (const BatchItem &item : items_)
        addresses << item.target.address;
    AddressCheckOptions options;
    options.timeoutMs = client_->options().timeoutMs;
    site::checkAddresses(
        client_, addresses, this,
        [this](const AddressCheck &check) {
            for (BatchItem &item : items_)
                takeHolders(item.target, check.holders(item.target.address));
            checked_ = true;
            if (cancelled_) {
                emit finished();
                return;
            }
            launchMore();
        },
        options);
}

void Batch::recheck()
{
    QList<quint32> addresses;
    // Anything but a definite No is looked up again, at the address held after the write.
    for (int i = 0; i < outcomes_.size(); ++i)
        if (outcomes_[i].changed() != Changed::No)
            addresses << outcomes_[i].addressAfter;
    if (addresses.isEmpty()) {
        emit finished();
        return;
    }
    AddressCheckOptions options;
    options.timeoutMs = client_->options().timeoutMs;
    site::checkAddresses(
        client_, addresses, this,
        [this](const AddressCheck &check) {
            for (int i = 0; i < outcomes_.size(); ++i) {
                WriteOutcome &o = outcomes_[i];
                const bool wasSuccess = o.success();
                if (!recheckOutcome(o, check.holders(o.addressAfter)))
                    continue;
                // An item that had already failed is in failed_ before this check, so just a
                // success that the check overturns is added.
                if (wasSuccess && !o.success())
                    ++failed_;
                emit itemRechecked(i, o);
            }
            emit finished();
        },
        options);
}

void Batch::cancel()
{
    // The clock is valid from the first start() on; before that there is no run to end.
    if (cancelled_ || !clock_.isValid())
        return;
    cancelled_ = true;
    // With nothing running no job's end would say it.
    if (checked_ && running_ == 0 && next_ < items_.size())
        QMetaObject::invokeMethod(this, &Batch::finished, Qt::QueuedConnection);
}

void Batch::launchMore()
{
    // With jobs_ 2 and three items, 0 and 1 start here; when one of them ends, running_ drops to 1
    // and its handler's call starts item 2.
    while (!cancelled_ && running_ < jobs_ && next_ < items_.size()) {
        const int index = next_++;
        ++running_;
        auto *job = new WriteJob(client_, items_[index].target, items_[index].request, this);
        connect(job, &WriteJob::finished, this, [this, job, index](const WriteOutcome &o) {
            outcomes_[index] = o;
            --running_;
            ++done_;
            if (!o.success())
                ++failed_;
            job->deleteLater();
            emit itemFinished(index, o);
            emit progress(done_, items_.size(), failed_);
            launchMore();
            // A cancelled run comes here too, with next_ short of the end, so items already
            // written still get their second check.
            if (running_ == 0 && (cancelled_ || next_ >= items_.size())) {
                if (items_[index].request.dryRun)
                    emit finished();
                else
                    recheck();
            }
        });
        if (hook_)
            hook_(index, job);
        emit itemStarted(index);
        job->start();
    }
}

} // namespace site
