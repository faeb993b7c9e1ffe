/*
 * Finds the readers that answer for each of a set of addresses, from the replies to broadcast
 * searches. start() sends one search per local network and counts the addresses still without a
 * holder in unheard_. onSearchReply() files each reply through claim(), and once unheard_ is 0 a
 * short quiet timer can end the run before the end timer does. Both timers lead to finish(), which
 * emits finished(); the results in holders() are complete only then. checkAddresses() wraps one
 * such run and deletes it afterwards.
 */
#include "site/addressholders.h"

#include "protocol/conversions.h"
#include "site/client.h"
#include "site/localnetworks.h"
#include "site/readerjob.h"

#include <QSet>

namespace site
{

const char *const UNCHECKED_ADDRESS_WARNING = "duplicate address not checked: behind a router";

namespace
{

constexpr quint32 LOOPBACK_NET = 0x7F000000u;
constexpr quint32 LOOPBACK_MASK = 0xFF000000u;

// The broadcast address of the network `address` is reached through, or 0
// when no local network holds it.
quint32 broadcastFor(quint32 address, const QList<LocalAddress> &local)
{
    // Loopback is settled without the interface list, as 127.255.255.255.
    if ((address & LOOPBACK_MASK) == LOOPBACK_NET)
        return LOOPBACK_NET | ~LOOPBACK_MASK;
    for (const LocalAddress &a : local)
        if (a.netmask < 0xFFFFFFFEu && (a.ip & a.netmask) == (address & a.netmask))
            return a.ip | ~a.netmask;
    return 0;
}

} // namespace

QStringList AddressHolders::names() const
{
    QStringList out;
    // Equal names stay in the list, because sharedAddressText() takes the number of readers from
    // its length.
    for (const AddressHolder &h : holders)
        out << nameText(h.nameField);
    out.sort();
    return out;
}

QString sharedAddressText(quint32 address, const QStringList &names)
{
    return QStringLiteral("%1 is held by %2 readers: %3; unplug one, give the other a new "
                          "address, then plug the first back in")
        .arg(QString::fromStdString(proto::ipv4ToText(address)))
        .arg(names.size())
        .arg(names.join(QStringLiteral(", ")));
}

QString AddressHolders::conflict() const
{
    return shared() ? sharedAddressText(address, names()) : QString();
}

AddressCheck::AddressCheck(Client *client, QObject *parent) : QObject(parent), client_(client)
{
    endTimer_.setSingleShot(true);
    quietTimer_.setSingleShot(true);
    connect(&endTimer_, &QTimer::timeout, this, &AddressCheck::finish);
    connect(&quietTimer_, &QTimer::timeout, this, &AddressCheck::finish);
    connect(client_, &Client::searchReply, this, &AddressCheck::onSearchReply);
}

void AddressCheck::start(const QList<quint32> &addresses, const AddressCheckOptions &options)
{
    options_ = options;
    byAddress_.clear();
    unheard_ = 0;
    const QList<LocalAddress> local = localIpv4Addresses();
    QSet<quint32> tried, sent;
    for (quint32 a : addresses) {
        if (byAddress_.contains(a))
            continue;
        AddressHolders h;
        h.address = a;
        const quint32 b = broadcastFor(a, local);
        // Each broadcast address is tried once, even if the send fails. Its addresses then stay
        // unchecked, as do those no local network holds (b == 0).
        if (b != 0 && !tried.contains(b)) {
            tried.insert(b);
            if (client_->sendSearch(b))
                sent.insert(b);
        }
        if (sent.contains(b)) {
            h.checked = true;
            ++unheard_;
        }
        byAddress_.insert(a, h);
    }
    running_ = true;
    if (unheard_ == 0) {
        // Queued, so that finished() comes after start() has returned in this case too.
        QMetaObject::invokeMethod(this, &AddressCheck::finish, Qt::QueuedConnection);
        return;
    }
    endTimer_.start(options_.timeoutMs);
}

AddressHolders AddressCheck::holders(quint32 address) const
{
    AddressHolders h = byAddress_.value(address);
    h.address = address;
    return h;
}

void AddressCheck::onSearchReply(const SearchReply &reply)
{
    if (!running_ || size_t(reply.record.size()) != proto::DISCOVER_DEV_LEN)
        return;
    const proto::DISCOVER_DEV_T record = proto::DISCOVER_DEV_T::fromBytes(
        reinterpret_cast<const uint8_t *>(reply.record.constData()));
    AddressHolder holder;
    holder.from = reply.from;
    std::copy(record.bytes.begin(), record.bytes.begin() + proto::DEVICE_NAME_LEN,
              holder.nameField.begin());
    claim(record.ip(), holder);
    // A reply sent from another address than its record states counts as a holder of both.
    if (reply.from != record.ip())
        claim(reply.from, holder);
    maybeFinish();
}

void AddressCheck::claim(quint32 address, const AddressHolder &holder)
{
    auto it = byAddress_.find(address);
    if (it == byAddress_.end() || !it->checked)
        return;
    // Only the first holder lowers the count; further ones are what makes an address shared.
    if (it->holders.isEmpty())
        --unheard_;
    it->holders.append(holder);
}

void AddressCheck::maybeFinish()
{
    // Each valid reply from now on restarts the quiet wait, while endTimer_ still caps the whole.
    // With the defaults, if the last missing holder answers at 20 ms and another reply comes at 50
    // ms, the check ends at 110 ms.
    if (unheard_ == 0)
        quietTimer_.start(options_.quietMs);
}

void AddressCheck::finish()
{
    if (!running_)
        return;
    // Cleared before the signal, so a second timer firing cannot emit finished() twice for one
    // run.
    running_ = false;
    endTimer_.stop();
    quietTimer_.stop();
    emit finished();
}

void checkAddresses(Client *client, const QList<quint32> &addresses, QObject *parent,
                    std::function<void(const AddressCheck &)> done,
                    const AddressCheckOptions &options)
{
    auto *check = new AddressCheck(client, parent);
    QObject::connect(check, &AddressCheck::finished, check, [check, done] {
        done(*check);
        // The check is still emitting finished() here, so it must not be deleted on the spot.
        check->deleteLater();
    });
    check->start(addresses, options);
}

} // namespace site
