/*
 * Runs one search at a time: start() lays all destinations out in queue_, sendSome() works through
 * them in bursts, and onSearchReply() merges the replies into found_. The search ends in finish(),
 * reached by the time-out, by a quiet spell or by the expected count, whichever comes first.
 * running_ guards these paths, so replies and timers that come late change nothing. The free
 * functions prepare the ranges and broadcasts to search and judge the list of readers found.
 */
#include "site/readerdiscovery.h"

#include "site/addressholders.h"

#include "protocol/conversions.h"
#include "site/client.h"
#include "site/localnetworks.h"

#include <algorithm>

namespace site
{

namespace
{

// Unicast searches go out in bursts of this many per tick of the send timer,
// so that a large range does not flood the socket's send buffer.
constexpr int SEND_BURST = 256;
// A full scan of 65536 addresses takes 256 bursts, so about half a second passes before the last
// search is out.
constexpr int SEND_TICK_MS = 2;

} // namespace

std::optional<AddressRange> parseCidr(const std::string &text, std::string &error)
{
    const size_t slash = text.find('/');
    const auto ip = proto::ipv4FromText(text.substr(0, slash));
    if (!ip) {
        error = "\"" + text + "\" is not ADDRESS/PREFIX (for example 192.0.2.0/24)";
        return std::nullopt;
    }
    int prefix = 32;
    if (slash != std::string::npos) {
        const std::string p = text.substr(slash + 1);
        // The length is tested before std::stoi runs, so a long row of digits is refused here and
        // cannot overflow it.
        if (p.empty() || p.size() > 2 || p.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(p) > 32) {
            error = "\"" + text + "\": the prefix is a number from 0 to 32";
            return std::nullopt;
        }
        prefix = std::stoi(p);
    }
    // Shifting a 32-bit value by 32 is undefined in C++, so prefix 0 gets its mask by itself.
    // Prefix 24 gives 0xFFFFFF00.
    const quint32 mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
    AddressRange r{*ip & mask, (*ip & mask) | ~mask};
    if (prefix < 31) {
        // Network and broadcast addresses are no reader's.
        ++r.first;
        --r.last;
    }
    if (r.size() > MAX_SCAN_ADDRESSES) {
        error = "\"" + text + "\" holds " + std::to_string(r.size()) +
                " addresses; search at most " + std::to_string(MAX_SCAN_ADDRESSES) +
                " (a /16) at once";
        return std::nullopt;
    }
    return r;
}

QList<quint32> localBroadcastAddresses()
{
    QList<quint32> out;
    for (const LocalAddress &a : localIpv4Addresses()) {
        if (a.netmask >= 0xFFFFFFFEu)
            continue;
        const quint32 broadcast = a.ip | ~a.netmask;
        if (!out.contains(broadcast))
            out.append(broadcast);
    }
    return out;
}

// The result points into `readers` and holds only as long as that list is left unchanged. `error`
// is written only on failure.
const ReaderInfo *findByName(const QList<ReaderInfo> &readers, const QString &name, QString *error)
{
    const QByteArray wanted = name.toUtf8();
    const ReaderInfo *hit = nullptr;
    int count = 0;
    for (const ReaderInfo &r : readers) {
        if (QByteArray(r.record.name().c_str(), int(r.record.name().size())) == wanted) {
            hit = &r;
            ++count;
        }
    }
    if (count == 1)
        return hit;
    if (error)
        *error = count == 0 ? QStringLiteral("no reader named \"%1\" answered").arg(name)
                            : QStringLiteral("%1 readers are named \"%2\"; give an address")
                                  .arg(count)
                                  .arg(name);
    return nullptr;
}

// Expects `reader` to be in `readers` itself: it then counts once in both lists, and a second
// entry means a conflict. A shared address is reported before a shared name.
QString identityConflict(const QList<ReaderInfo> &readers, const ReaderInfo &reader)
{
    QStringList atAddress, sameName;
    for (const ReaderInfo &r : readers) {
        if (r.address == reader.address)
            atAddress << r.name;
        if (r.nameField == reader.nameField)
            sameName << QString::fromStdString(proto::ipv4ToText(r.address));
    }
    if (atAddress.size() > 1)
        return sharedAddressText(reader.address, atAddress);
    if (sameName.size() > 1)
        return QStringLiteral("the name %1 is used by %2 readers: %3")
            .arg(reader.name)
            .arg(sameName.size())
            .arg(sameName.join(QStringLiteral(", ")));
    return QString();
}

ReaderDiscovery::ReaderDiscovery(Client *client, QObject *parent) : QObject(parent), client_(client)
{
    sendTimer_.setInterval(SEND_TICK_MS);
    endTimer_.setSingleShot(true);
    quietTimer_.setSingleShot(true);
    connect(&quietTimer_, &QTimer::timeout, this, &ReaderDiscovery::finish);
    connect(&sendTimer_, &QTimer::timeout, this, &ReaderDiscovery::sendSome);
    connect(&endTimer_, &QTimer::timeout, this, &ReaderDiscovery::finish);
    connect(client_, &Client::searchReply, this, &ReaderDiscovery::onSearchReply);
}

bool ReaderDiscovery::start(const DiscoveryOptions &options, QString *error)
{
    // Counted before cancel(), so a refused start leaves a search already running undisturbed.
    // Broadcasts and single destinations are not part of the limit.
    quint64 total = 0;
    for (const AddressRange &r : options.scan)
        total += r.size();
    if (total > MAX_SCAN_ADDRESSES) {
        if (error)
            *error = QStringLiteral("the ranges hold %1 addresses; search at most %2 at once")
                         .arg(total)
                         .arg(MAX_SCAN_ADDRESSES);
        return false;
    }
    cancel();
    options_ = options;
    found_.clear();
    index_.clear();
    failedSends_ = 0;
    queue_.clear();
    next_ = 0;
    if (options.localNetworks)
        queue_ += localBroadcastAddresses();
    if (options.limitedBroadcast)
        queue_.append(0xFFFFFFFFu);
    queue_ += options.destinations;
    for (const AddressRange &r : options.scan)
        for (quint64 a = r.first; a <= r.last; ++a)
            queue_.append(quint32(a));
    running_ = true;
    // The time-out runs from before the first burst, so the time spent sending a long queue comes
    // out of it.
    endTimer_.start(options.timeoutMs);
    sendSome();
    if (next_ < queue_.size())
        sendTimer_.start();
    return true;
}

void ReaderDiscovery::cancel()
{
    sendTimer_.stop();
    endTimer_.stop();
    quietTimer_.stop();
    running_ = false;
}

void ReaderDiscovery::sendSome()
{
    // A refused send is counted and passed over, not tried again; the other destinations are still
    // searched.
    for (int n = 0; n < SEND_BURST && next_ < queue_.size(); ++n, ++next_)
        if (!client_->sendSearch(queue_[next_]))
            ++failedSends_;
    if (next_ >= queue_.size()) {
        sendTimer_.stop();
        restartQuiet();
    }
}

void ReaderDiscovery::restartQuiet()
{
    // Quiet counts once every search is out; never past the time-out.
    if (options_.quietMs <= 0 || !running_ || next_ < queue_.size())
        return;
    // With quietMs 300 and 200 ms left, the time-out comes first, so a quiet timer still running
    // from an earlier reply is stopped. Otherwise starting it again puts off the end by a full
    // quiet period.
    if (endTimer_.remainingTime() > options_.quietMs)
        quietTimer_.start(options_.quietMs);
    else
        quietTimer_.stop();
}

void ReaderDiscovery::onSearchReply(const SearchReply &reply)
{
    if (!running_)
        return;
    // Repeated replies count as well: the network is not quiet while they come in.
    restartQuiet();
    const auto rec = proto::DISCOVER_DEV_T::fromBytes(
        reinterpret_cast<const uint8_t *>(reply.record.constData()), size_t(reply.record.size()));
    NameField nameField;
    std::copy(rec.bytes.begin(), rec.bytes.begin() + proto::DEVICE_NAME_LEN, nameField.begin());
    // One reader is one name at one address, however many ways its replies came.
    const QByteArray key =
        QByteArray(reinterpret_cast<const char *>(nameField.data()), int(nameField.size())) +
        QByteArray::number(rec.ip());
    // The name part of the key has a fixed length, so it cannot run into the digits of the
    // address. One name at two addresses makes two entries, which is what lets identityConflict()
    // see the clash.
    const auto seen = index_.constFind(key);
    if (seen != index_.constEnd()) {
        ReaderInfo &known = found_[*seen];
        // The latest record wins. Name and address are the same as before, being the key, and
        // readerFound() is not emitted again.
        known.record = rec;
        known.cmdAux = reply.cmdAux;
        if (!known.repliedFrom.contains(reply.from))
            known.repliedFrom.append(reply.from);
        return;
    }
    index_.insert(key, found_.size());
    ReaderInfo r;
    r.nameField = nameField;
    r.name = QString::fromUtf8(rec.name().c_str(), int(rec.name().size()));
    r.address = rec.ip();
    r.record = rec;
    r.cmdAux = reply.cmdAux;
    r.repliedFrom.append(reply.from);
    found_.append(r);
    emit readerFound(r);
    // Queued, so that finished() is not emitted from inside the handling of this reply. If the
    // search has ended by then, finish() returns at once.
    if (options_.expect > 0 && found_.size() >= options_.expect)
        QMetaObject::invokeMethod(this, &ReaderDiscovery::finish, Qt::QueuedConnection);
}

QList<ReaderInfo> ReaderDiscovery::readers() const
{
    QList<ReaderInfo> out = found_;
    std::stable_sort(out.begin(), out.end(), [](const ReaderInfo &a, const ReaderInfo &b) {
        return a.address != b.address ? a.address < b.address : a.nameField < b.nameField;
    });
    return out;
}

void ReaderDiscovery::finish()
{
    if (!running_)
        return;
    // Stopped before the signal goes out: a receiver may start the next search from finished(),
    // and a later cancel() would stop that one.
    cancel();
    emit finished(readers());
}

} // namespace site
