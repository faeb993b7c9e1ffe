/*
 * Runs the emulated readers behind two UDP endpoints, one per role. A socket notifier triggers
 * readPending(), and handleDatagram() passes each datagram to the assembler, which pairs headers
 * with data. A whole request goes through dispatch() to answer() for the reader or readers it
 * concerns, and the replies, shaped by the configured faults, leave through send() at once or from
 * a timer. byIp_ maps an address to an index in readers_, so every address change made by a
 * request has to pass through reindex(). Input and delayed replies need a running event loop.
 */
#include "readersim/simulator.h"

#include "protocol/blockfile.h"
#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "readersim/commandnames.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTime>
#include <QTimer>

namespace readersim
{

static QString endpointText(uint32_t addr, quint16 port)
{
    return QString::fromStdString(proto::ipv4ToText(addr)) + QLatin1Char(':') +
           QString::number(port);
}

Simulator::Simulator(QObject *parent) : QObject(parent)
{
    // The assembler ages waiting headers by this clock, so it must run before the first datagram.
    clock_.start();
}

Simulator::~Simulator()
{
    // The notifiers are children that ~QObject would delete only after endpoints_ is gone;
    // stopping here removes them while their descriptors still exist.
    stop();
}

bool Simulator::addReader(const ReaderModel &reader, QString *error)
{
    for (const ReaderModel &r : readers_) {
        if (r.name() == reader.name()) {
            if (error)
                *error = QStringLiteral("two readers named %1")
                             .arg(QString::fromStdString(reader.name()));
            return false;
        }
    }
    // Readers are only ever appended, so the indexes kept in byIp_ and passed to blockChanged()
    // stay valid.
    readers_.push_back(reader);
    // A second reader at an address takes the unicasts to it, as a device that
    // announces itself takes the neighbour entry.
    byIp_.insert(reader.ip(), int(readers_.size()) - 1);
    return true;
}

bool Simulator::start(quint16 searchPort, quint16 commandPort, QString *error)
{
    stop();
    const quint16 ports[2] = {searchPort, commandPort};
    for (int role = SEARCH; role <= COMMAND; ++role) {
        std::string why;
        if (!endpoints_[role].bind(ports[role], why)) {
            if (error)
                *error = QStringLiteral("UDP port %1 could not be bound: %2")
                             .arg(ports[role])
                             .arg(QString::fromStdString(why));
            // When the second port fails, the first is already bound and has a notifier; this
            // releases both.
            stop();
            return false;
        }
        auto *n = new QSocketNotifier(endpoints_[role].fd(), QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this, role] { readPending(Role(role)); });
        notifiers_[role] = n;
    }
    return true;
}

void Simulator::stop()
{
    for (int role = SEARCH; role <= COMMAND; ++role) {
        // The notifier goes before its descriptor is closed, so that it never watches a closed or
        // reused one. Nulling the pointer lets stop() run again, as start() and the destructor do.
        delete notifiers_[role];
        notifiers_[role] = nullptr;
        endpoints_[role].close();
    }
}

void Simulator::readPending(Role role)
{
    UdpEndpoint::Datagram d;
    // Drain a bounded batch, then let the event loop breathe (delayed replies,
    // the other port); the notifier fires again while more is pending.
    for (int i = 0; i < 256 && endpoints_[role].receive(d); ++i)
        handleDatagram(role, d);
}

void Simulator::handleDatagram(Role role, const UdpEndpoint::Datagram &d)
{
    ++counters_.datagrams;
    // The local port is part of the key, so a header sent to the search port is not completed by
    // data arriving on the command port.
    const PeerKey key{d.from, d.fromPort, d.to, endpoints_[role].port()};
    const RequestAssembler::Result r =
        assembler_.feed(key, d.bytes.data(), d.bytes.size(), clock_.elapsed());

    QString what;
    if (r.outcome == RequestAssembler::Outcome::Complete) {
        ++counters_.requests;
        what = dispatch(role, d, r.request);
    } else if (r.outcome == RequestAssembler::Outcome::Pending) {
        if (!logging_)
            return;
        // Pending is returned only for a datagram holding a full header, so decoding it again for
        // the log stays within its bytes.
        const proto::MspSendCmd_t h = proto::decodeHeader(d.bytes.data());
        what = QStringLiteral("header of %1 (%2), waiting for %3 data bytes")
                   .arg(QString::fromStdString(commandName(h.cmdId)))
                   .arg(h.cmdId)
                   .arg(h.cmdData_len);
    } else {
        what = QString::fromLatin1(toString(r.outcome));
    }
    if (r.replacedPending)
        what += QStringLiteral("; the header before it got no data and was dropped");
    if (logging_)
        log(QStringLiteral("%1 -> %2 len %3: %4")
                .arg(endpointText(d.from, d.fromPort), endpointText(d.to, endpoints_[role].port()))
                .arg(d.bytes.size())
                .arg(what));
}

QString Simulator::dispatch(Role role, const UdpEndpoint::Datagram &d, const Request &request)
{
    const uint32_t id = request.header.cmdId;
    // The protocol's port number only selects the role. The comparison below uses the ports really
    // bound, which may differ when start() was given others or 0.
    const quint16 expected = expectedPort(id) == proto::SEARCH_PORT ? searchPort() : commandPort();
    QString what = QStringLiteral("%1 (%2) data %3")
                       .arg(QString::fromStdString(commandName(id)))
                       .arg(id)
                       .arg(request.data.size());
    if (endpoints_[role].port() != expected)
        return what + QStringLiteral(", not answered: readers take it on port %1").arg(expected);

    QStringList notes;
    if (id == proto::CMD_SEARCH) {
        int answered = 0;
        // A unicast reaches the one reader that holds the address now; a
        // broadcast every reader on its network.
        for (size_t i = 0; i < readers_.size(); ++i) {
            const bool unicast = d.to == readers_[i].ip();
            // With two readers at one address, a unicast search is answered only by the one byIp_
            // names; for other destinations each reader decides for itself.
            if (unicast ? readerAt(d.to) == int(i) : readers_[i].answersSearch(d.to)) {
                ++answered;
                answer(role, int(i), d, request, notes);
            }
        }
        // Placed first although the count is known only after the loop, so it precedes the notes
        // added by answer().
        notes.prepend(QStringLiteral("answered by %1 reader(s)").arg(answered));
    } else {
        const int i = readerAt(d.to);
        if (i < 0)
            notes << QStringLiteral("no reader at that address");
        else
            answer(role, i, d, request, notes);
    }
    return what + QStringLiteral(", ") + notes.join(QStringLiteral(", "));
}

void Simulator::answer(Role role, int i, const UdpEndpoint::Datagram &d, const Request &request,
                       QStringList &notes)
{
    ReaderModel &reader = readers_[size_t(i)];
    // The reply leaves from the address the reader had when the request came,
    // also when the request (set network) moves it elsewhere.
    const uint32_t source = reader.ip();
    // A copy taken before handle() can change the block, so that the change can be undone below.
    const proto::ParameterBlock kept = reader.block();
    ReaderModel::Handled h = reader.handle(request);
    const QString name = QString::fromStdString(reader.name());
    if (h.blockChanged && faults_.ackWithoutApplying &&
        faults_.appliesTo(request.header.cmdId, reader.name())) {
        // The reply in `h` was built before this, so it still reports the change as made. Clearing
        // blockChanged also skips the extra writes, the saving and the signal.
        reader.setBlock(kept);
        h.blockChanged = false;
        if (logging_)
            notes << QStringLiteral("%1: not applied on purpose").arg(name);
    }
    if (h.blockChanged && !faults_.alsoWrite.empty() &&
        faults_.appliesTo(request.header.cmdId, reader.name())) {
        proto::ParameterBlock b = reader.block();
        // Each entry is an offset and a byte value; offsets beyond the block are skipped.
        for (const auto &w : faults_.alsoWrite)
            if (w.first < proto::PARAMETER_BLOCK_LEN)
                b.data()[w.first] = w.second;
        reader.setBlock(b);
        if (logging_)
            notes << QStringLiteral("%1: changed more than it was sent, on purpose").arg(name);
    }
    if (h.blockChanged) {
        // Compared after the extra writes, since those can alter the address too. The index is
        // updated before blockChanged() is emitted, so a slot calling readerAt() finds the reader
        // at its new address.
        if (reader.ip() != source) {
            reindex(i, source);
            notes << QStringLiteral("%1 moved to %2")
                         .arg(name, QString::fromStdString(proto::ipv4ToText(reader.ip())));
        }
        saveState(i);
        emit blockChanged(i);
    }
    switch (h.status) {
    case ReaderModel::Status::UnknownCommand:
        if (logging_)
            notes << QStringLiteral("%1: unknown command, no reply").arg(name);
        return;
    case ReaderModel::Status::WrongLength:
        if (logging_)
            notes << QStringLiteral("%1: wrong data length, no reply").arg(name);
        return;
    case ReaderModel::Status::Replied:
        break;
    }
    // The plan may hold no reply at all, which is how a dropped one appears, or replies with
    // delays of their own.
    const auto plan = planReplies(faults_, request.header.cmdId, reader.name(), h.reply);
    if (logging_ && request.header.cmdId != proto::CMD_SEARCH) {
        QString note =
            QStringLiteral("%1 replies %2").arg(name).arg(proto::replyId(request.header.cmdId));
        if (faults_.any() && faults_.appliesTo(request.header.cmdId, reader.name()))
            note += plan.empty() ? QStringLiteral(" (dropped on purpose)")
                                 : QStringLiteral(" (with faults)");
        notes << note;
    }
    for (const ScheduledReply &s : plan) {
        if (s.delayMs <= 0) {
            send(role, source, d.from, d.fromPort, s.bytes);
            continue;
        }
        // Copied by value because both `d` and the plan are gone or overwritten by the time the
        // timer fires. `source` is likewise the old address, even if the reader has moved since.
        const uint32_t to = d.from;
        const quint16 port = d.fromPort;
        const std::vector<uint8_t> bytes = s.bytes;
        QTimer::singleShot(s.delayMs, this, [this, role, source, to, port, bytes] {
            send(role, source, to, port, bytes);
        });
    }
}

void Simulator::send(Role role, uint32_t source, uint32_t to, quint16 toPort,
                     const std::vector<uint8_t> &bytes)
{
    std::string error;
    if (endpoints_[role].sendFrom(source, to, toPort, bytes.data(), bytes.size(), error)) {
        ++counters_.replies;
        return;
    }
    // A failed reply is counted and logged but not sent again.
    ++counters_.sendErrors;
    if (logging_)
        log(QStringLiteral("reply from %1 to %2 not sent: %3")
                .arg(QString::fromStdString(proto::ipv4ToText(source)), endpointText(to, toPort),
                     QString::fromStdString(error)));
}

void Simulator::saveState(int i)
{
    if (stateDir_.isEmpty())
        return;
    const ReaderModel &r = readers_[size_t(i)];
    // Names are free text; keep them from reaching outside the directory.
    QString file = QString::fromStdString(r.name());
    // Separators and control characters become underscores: "lab/door" is saved as
    // "lab_door.block".
    for (QChar &c : file)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // Checked after the replacement, so "../x" becomes ".._x" and then "_.._x", which is neither
    // hidden nor a parent path.
    if (file.startsWith(QLatin1Char('.')))
        file.prepend(QLatin1Char('_'));
    const QString path = QDir(stateDir_).filePath(file + QStringLiteral(".block"));
    // The state file is the simulator's own: replaced at every change.
    const proto::FileResult saved =
        proto::saveBlockFile(QFile::encodeName(path).toStdString(), r.block(), true);
    // Logged even when logging is off, since the change stays in memory and the caller is not told
    // of the failure.
    if (!saved.ok())
        log(QStringLiteral("block of %1 not saved: %2")
                .arg(QString::fromStdString(r.name()), QString::fromStdString(saved.error)));
}

void Simulator::reindex(int moved, uint32_t from)
{
    // The reader that moved takes the unicasts to its new address (it
    // announces itself there); its old address goes to another reader
    // holding it, if one does.
    byIp_.insert(readers_[size_t(moved)].ip(), moved);
    // If another reader already held the old address in the index, that entry stays. With readers
    // 0 and 1 at one address and 1 added last, moving 0 leaves the address with 1.
    if (byIp_.value(from, -1) != moved)
        return;
    byIp_.remove(from);
    for (size_t i = 0; i < readers_.size(); ++i)
        if (readers_[i].ip() == from) {
            // In the same example, moving 1 instead hands the address back to 0. Among several
            // candidates the earliest added wins.
            byIp_.insert(from, int(i));
            break;
        }
}

// Does not look at logging_; callers check it where a line is optional.
void Simulator::log(const QString &line)
{
    emit logLine(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + line);
}

} // namespace readersim
