/*
 * Spends a budget that grows with time: a queued read costs one unit, and start() runs again after
 * each answer and at each tick of the timer until the queue is empty. Keys are turned into
 * addresses only when their read starts.
 */
#include "site/pacedreads.h"

#include "site/readerjob.h"

#include <QPointer>
#include <QtGlobal>

namespace site
{

VersionReads::VersionReads(Client *client, std::function<quint32(int)> addressOf, int perSecond,
                           int atOnce, QObject *parent)
    : QObject(parent), client_(client), addressOf_(std::move(addressOf)),
      perSecond_(qMax(1, perSecond)), atOnce_(qMax(1, atOnce))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &VersionReads::start);
}

void VersionReads::clearQueue()
{
    queue_.clear();
    timer_.stop();
}

void VersionReads::start()
{
    // A budget that refills at perSecond_, up to atOnce_.
    if (!clock_.isValid())
        clock_.start();
    // At 20 per second, 50 ms add 1.0. The first call has just started the clock, so it adds next
    // to nothing and leaves the first reads to the timer.
    budget_ = qMin<double>(atOnce_, budget_ + clock_.restart() * perSecond_ / 1000.0);
    // An answer that comes while the timer waits adds to the budget but starts nothing.
    if (timer_.isActive())
        return;
    while (running_ < atOnce_ && !queue_.isEmpty() && budget_ >= 1.0) {
        budget_ -= 1.0;
        const int key = queue_.takeFirst();
        const quint32 ip = addressOf_(key);
        ++running_;
        QPointer<VersionReads> self(this);
        readVersion(client_, ip, [self, key, ip](const VersionResult &r) {
            if (!self)
                return;
            --self->running_;
            if (r.ok && self->addressOf_(key) == ip)
                emit self->versionRead(key, r.version);
            self->start();
        });
    }
    // Out of budget with readers waiting: on again once one read is allowed.
    if (budget_ < 1.0 && !queue_.isEmpty() && running_ < atOnce_)
        timer_.start(qMax(1, int(1000 / perSecond_)));
    emit progressed();
}

} // namespace site
