/*
 * Talks to one reader at a time through chains of asynchronous requests: the free functions send a
 * single command, check the reply's length and hand over a result, and readBackup() and WriteJob
 * string them together. A write confirms who is at the address, reads the block, plans the
 * commands, may wait for a go-ahead, sends them one by one and reads the block back. Each step
 * either calls the next or ends in finish(), which settles the outcome and emits finished() once.
 * outcome_ is filled along the way, so a job that stops early still tells how far it got.
 */
#include "site/readerjob.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "site/client.h"

#include "site/addresssense.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <memory>

#include <algorithm>

namespace site
{

namespace
{

QString addressText(quint32 a)
{
    return QString::fromStdString(proto::ipv4ToText(a));
}

QString failureText(const Reply &r, quint32 address, const char *what)
{
    // Three different cases for whoever reads the message: the request could not be sent,
    // something answered but not usably, or nothing answered. Meant for replies that are not ok();
    // the last text takes what the first two leave.
    if (r.status == Reply::Status::SendFailed)
        return QStringLiteral("%1 to %2 could not be sent: %3")
            .arg(QLatin1String(what), addressText(address), r.error);
    if (r.status == Reply::Status::BadReply)
        return QStringLiteral("%1 answered %2 only with %3 (%4 attempts)")
            .arg(addressText(address), QLatin1String(what), r.error)
            .arg(r.attempts);
    return QStringLiteral("no reply from %1 to %2 (%3 attempts)")
        .arg(addressText(address), QLatin1String(what))
        .arg(r.attempts);
}

// Wraps a job's continuation so that it does nothing once the job is gone.
template <class Arg>
std::function<void(const Arg &)> guarded(WriteJob *job, std::function<void(const Arg &)> f)
{
    // The client may answer after the job was deleted, and the continuations passed in here
    // capture the job's bare `this`. The QPointer turns null with the job, and the late answer is
    // dropped.
    QPointer<WriteJob> alive(job);
    return [alive, f](const Arg &a) {
        if (alive)
            f(a);
    };
}

} // namespace

void readBlock(Client *client, quint32 address, std::function<void(const BlockResult &)> done)
{
    client->request(address, 0, proto::CMD_GET_PARAMETERS, {}, [address, done](const Reply &r) {
        BlockResult out;
        // Set for unusable replies as well, so a caller can tell a silent reader from one that
        // answers badly. A block of the wrong length also counts as replied, though it gives no
        // block.
        out.replied = r.ok() || r.status == Reply::Status::BadReply;
        if (!r.ok()) {
            out.error = failureText(r, address, "get parameters");
        } else if (size_t(r.data.size()) != proto::PARAMETER_BLOCK_LEN) {
            // A longer block is not cut to size: the reader is not one we know.
            out.error = QStringLiteral("%1 sent a block reply of %2 bytes, expected 720")
                            .arg(addressText(address))
                            .arg(r.data.size());
        } else {
            out.ok = true;
            out.block = proto::ParameterBlock::fromBytes(
                reinterpret_cast<const uint8_t *>(r.data.constData()), size_t(r.data.size()));
        }
        done(out);
    });
}

void readVersion(Client *client, quint32 address, std::function<void(const VersionResult &)> done)
{
    client->request(address, 0, proto::CMD_GET_VERSION, {}, [address, done](const Reply &r) {
        VersionResult out;
        if (!r.ok()) {
            out.error = failureText(r, address, "get version");
        } else if (size_t(r.data.size()) != proto::VERSION_REPLY_LEN) {
            out.error = QStringLiteral("%1 sent a version record of %2 bytes, not 64")
                            .arg(addressText(address))
                            .arg(r.data.size());
        } else {
            out.ok = true;
            // The text runs to the first NUL, or to the end of the record when there is none.
            const QByteArray text = r.data.mid(int(proto::VERSION_TEXT_OFFSET));
            const int nul = text.indexOf('\0');
            out.version = QString::fromUtf8(nul < 0 ? text : text.left(nul));
        }
        done(out);
    });
}

void readName(Client *client, quint32 address, std::function<void(const NameResult &)> done)
{
    // The search goes to one address only, so the record says who is there now, without a
    // broadcast.
    client->request(address, 0, proto::CMD_SEARCH, {}, [address, done](const Reply &r) {
        NameResult out;
        if (!r.ok()) {
            out.error = failureText(r, address, "search");
        } else if (size_t(r.data.size()) != proto::DISCOVER_DEV_LEN) {
            out.error = QStringLiteral("%1 sent a search record of %2 bytes, not 96")
                            .arg(addressText(address))
                            .arg(r.data.size());
        } else {
            out.ok = true;
            out.record = proto::DISCOVER_DEV_T::fromBytes(
                reinterpret_cast<const uint8_t *>(r.data.constData()));
            std::copy(out.record.bytes.begin(), out.record.bytes.begin() + proto::DEVICE_NAME_LEN,
                      out.nameField.begin());
        }
        done(out);
    });
}

QString nameText(const NameField &name)
{
    // A name that fills the whole field has no NUL; std::find then gives the end, and all its
    // bytes are used.
    const auto end = std::find(name.begin(), name.end(), uint8_t(0));
    return QString::fromUtf8(reinterpret_cast<const char *>(name.data()), int(end - name.begin()));
}

void confirmReader(Client *client, quint32 address, const std::optional<NameField> &expected,
                   std::function<void(const IdentityResult &)> done)
{
    // Everything is captured by value: the answer comes after this function has returned, when
    // references to its parameters would no longer hold.
    readName(client, address, [=](const NameResult &n) {
        IdentityResult out;
        if (!n.ok) {
            out.error = n.error;
            done(out);
            return;
        }
        out.nameField = n.nameField;
        out.record = n.record;
        // All the name bytes are compared, not just the readable text. Without an expected name
        // whoever answers is confirmed, and the name handed back lets later steps insist on that
        // same reader.
        if (expected && *expected != n.nameField) {
            out.status = IdentityResult::Status::Other;
            out.error = QStringLiteral("%1 is answered by %2, not %3")
                            .arg(addressText(address), nameText(n.nameField), nameText(*expected));
        } else {
            out.status = IdentityResult::Status::Confirmed;
        }
        done(out);
    });
}

// Confirms the reader, reads its block, then confirms again. The second check asks for the name
// found by the first, so even a backup with no expected name cannot mix two readers.
void readBackup(Client *client, quint32 address, const std::optional<NameField> &expected,
                std::function<void(const BackupResult &)> done)
{
    confirmReader(client, address, expected, [=](const IdentityResult &who) {
        if (!who.ok()) {
            BackupResult out;
            // `refused` means another reader answered; silence leaves it unset, and trying again
            // later may help.
            out.refused = who.status != IdentityResult::Status::NoReply;
            out.error = who.error;
            done(out);
            return;
        }
        readBlock(client, address, [=](const BlockResult &b) {
            if (!b.ok) {
                BackupResult out;
                out.error = b.error;
                out.replied = b.replied;
                done(out);
                return;
            }
            // The block must have come from the reader confirmed before it.
            confirmReader(client, address, who.nameField, [=](const IdentityResult &again) {
                BackupResult out;
                out.nameField = who.nameField;
                if (!again.ok()) {
                    out.refused = again.status != IdentityResult::Status::NoReply;
                    out.error = again.error;
                } else {
                    // Only here is the block handed over. If the second confirmation fails, the
                    // block is left out although it was read, since it may be another reader's.
                    out.ok = true;
                    out.block = b.block;
                }
                done(out);
            });
        });
    });
}

WriteJob::WriteJob(Client *client, const ReaderTarget &target, const WriteRequest &request,
                   QObject *parent)
    : QObject(parent), client_(client), target_(target), request_(request)
{
    // Both start as the address given, so an outcome that ends before the plan still names the
    // reader. Only plan() sets the later one, and a difference between the two is what marks a
    // move.
    outcome_.addressBefore = target.address;
    outcome_.addressAfter = target.address;
}

void takeHolders(ReaderTarget &target, const AddressHolders &holders)
{
    // start() refuses the job on a conflict, but only adds a warning when the holders were not
    // checked.
    target.addressConflict = holders.conflict();
    target.addressUnchecked = !holders.checked;
}

bool recheckOutcome(WriteOutcome &o, const AddressHolders &holders)
{
    // A job that surely changed nothing keeps its outcome. One that may have changed something
    // does not, since its values could have gone to either holder of the address.
    if (!holders.shared() || o.changed() == Changed::No)
        return false;
    const QString why = QStringLiteral("after the write, ") + holders.conflict();
    // A success is lowered to NotVerified, because the read-back may have come from the other
    // holder. A failure keeps its result and gets the conflict added to its reason.
    if (o.success()) {
        o.result = WriteOutcome::Result::NotVerified;
        o.reason = why;
    } else {
        o.reason += QStringLiteral("; ") + why;
    }
    return true;
}

void WriteJob::start()
{
    if (target_.addressUnchecked)
        outcome_.warnings.push_back(UNCHECKED_ADDRESS_WARNING);
    if (!target_.addressConflict.isEmpty()) {
        // Queued, so that on this path finished() comes after start() has returned and a caller
        // may still connect to it. With the job as context, the call is dropped if the job is
        // deleted first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                finish(WriteOutcome::Result::Refused,
                       target_.addressConflict + QStringLiteral("; nothing was sent"));
            },
            Qt::QueuedConnection);
        return;
    }
    confirmReader(
        client_, target_.address, target_.nameField,
        guarded<IdentityResult>(this, [this](const IdentityResult &r) { onIdentity(r); }));
}

void WriteJob::onIdentity(const IdentityResult &r)
{
    if (!r.ok()) {
        if (r.status == IdentityResult::Status::NoReply)
            finish(WriteOutcome::Result::NoReply, r.error);
        else
            finish(WriteOutcome::Result::Refused, r.error + QStringLiteral("; nothing was sent"));
        return;
    }
    // Set network carries this name: the one of the reader at the address.
    confirmed_ = r.nameField;
    // Kept for plan(), which compares the network group of this record with the one in the block.
    who_ = r.record;
    outcome_.name = nameText(r.nameField);
    readBlock(client_, target_.address,
              guarded<BlockResult>(this, [this](const BlockResult &b) { onBlock(b); }));
}

void WriteJob::onBlock(const BlockResult &r)
{
    if (!r.ok) {
        finish(WriteOutcome::Result::NoReply, r.error);
        return;
    }
    current_ = r.block;
    // sendNext() measures from this moment how old the block is.
    readAt_ = QDateTime::currentMSecsSinceEpoch();
    plan();
}

// Works out the block wanted and the commands that lead to it, and passes every check that needs
// no further command before anything is written. It can run twice, when the block has to be read
// again. The steps have an order: bad values first, then a doubtful block, then the sense of the
// network values, then the dry run, and last the go-ahead.
void WriteJob::plan()
{
    proto::ParameterBlock target;
    std::vector<const proto::FieldInfo *> checked;
    bool setsIp = false;
    if (request_.kind == WriteRequest::Kind::Set) {
        std::string error;
        const auto next = applyAssignments(current_, request_.assignments, error);
        // A single bad assignment ends the job here, before there is a plan, so the good ones are
        // not written either.
        if (!next) {
            finish(WriteOutcome::Result::BadValue, QString::fromStdString(error));
            return;
        }
        target = *next;
        for (const Assignment &a : request_.assignments) {
            checked.push_back(a.field);
            setsIp = setsIp || a.field->range.offset == proto::field::ip.offset;
        }
    } else {
        target = restoreTarget(current_, request_.saved, request_.withNetwork);
        // A restore without the network group must leave the address alone, so it takes the same
        // path below as a set that does not name the address.
        setsIp = request_.withNetwork;
    }
    // The network group goes out whole: unless the address is what is being
    // set, it carries the address the reader was reached at, whatever a reply
    // said.
    const proto::Field networkGroup = proto::field::network_group;
    if (!setsIp &&
        !std::equal(current_.data() + networkGroup.offset, current_.data() + networkGroup.end(),
                    target.data() + networkGroup.offset))
        target.setU32(proto::field::ip, target_.address);
    NetworkContext context;
    context.reachedAt = target_.address;
    context.force = request_.force;
    // The host's own addresses are looked up only when one of these four fields changes.
    for (const proto::Field &f :
         {proto::field::dhcp, proto::field::ip, proto::field::netmask, proto::field::gateway})
        if (target.u32(f) != current_.u32(f))
            context.host = hostAddresses();
    const NetworkCheck sense = checkNetworkGroup(current_, target, context);
    WritePlan p = planWrite(current_, target, confirmed_, checked);
    // Set network sends the whole group from the block read: a block reply
    // whose group is not the one the reader gave in its search reply (forged,
    // or from another reader) must not be written back. Read once more, then
    // refuse.
    const proto::Field group = proto::field::network_group;
    if (p.sends(proto::CMD_SET_NETWORK) &&
        !std::equal(current_.data() + group.offset, current_.data() + group.end(),
                    who_.networkGroup())) {
        // The second read comes back through onBlock() into this method and plans afresh from the
        // new block. The flag allows that once: a stray reply is got over, while a lasting
        // difference ends in the refusal below.
        if (!reread_) {
            reread_ = true;
            readBlock(client_, target_.address,
                      guarded<BlockResult>(this, [this](const BlockResult &b) { onBlock(b); }));
            return;
        }
        finish(WriteOutcome::Result::Refused,
               QStringLiteral("the block read from %1 holds another network group than its "
                              "search reply (a forged or stray reply?); nothing was sent")
                   .arg(addressText(target_.address)));
        return;
    }
    // A restore names no single fields, so the ones to check afterwards are taken from the
    // commands that will go out.
    if (request_.kind == WriteRequest::Kind::Restore)
        p.checked = fieldsWrittenBy(p.commands);
    outcome_.plan = p;
    // One state for each command, at the same index as in the plan; send() and finish() rely on
    // that.
    outcome_.commands.assign(p.commands.size(), CommandState::NotSent);
    outcome_.addressAfter = p.addressAfter(target_.address);
    // Judged only now, with the plan stored, so that a refusal still shows the commands and the
    // new address it is about. needsForce tells a caller that the same request may pass with
    // `force`.
    if (!sense.ok()) {
        outcome_.needsForce = sense.needsForce;
        finish(sense.needsForce ? WriteOutcome::Result::Refused : WriteOutcome::Result::BadValue,
               QString::fromStdString(sense.problem));
        return;
    }
    emit planned(outcome_.plan);
    if (request_.dryRun) {
        finish(WriteOutcome::Result::Planned);
        return;
    }
    // The holder of the go-ahead may keep it for a while, as JournalWriter does until its commit,
    // and a text passed to it stops the job. A plan without commands skips this, having nothing to
    // record before sending.
    if (beforeSending_ && !outcome_.plan.commands.empty()) {
        beforeSending_(outcome_, guarded<QString>(this, [this](const QString &stop) {
                           if (!stop.isEmpty()) {
                               finish(WriteOutcome::Result::Refused,
                                      stop + QStringLiteral("; nothing was sent"));
                               return;
                           }
                           startSending();
                       }));
        return;
    }
    startSending();
}

void WriteJob::startSending()
{
    // The go-ahead can come at a time of its holder's choosing; a job that has finished must not
    // begin to send.
    if (done_)
        return;
    // Asked only for a move: at an unchanged address the reader itself would answer and look like
    // another holder.
    if (outcome_.addressAfter != target_.address) {
        checkNewAddressFree();
        return;
    }
    sendNext(0);
}

void WriteJob::checkNewAddressFree()
{
    // Nobody may answer at the new address before the reader moves there.
    readName(client_, outcome_.addressAfter, guarded<NameResult>(this, [this](const NameResult &n) {
                 if (n.ok) {
                     finish(WriteOutcome::Result::Refused,
                            QStringLiteral("%1 is held by %2 already; nothing was sent")
                                .arg(addressText(outcome_.addressAfter), nameText(n.nameField)));
                     return;
                 }
                 // No name came back, so the move goes ahead. Waiting for that silence takes time,
                 // and sendNext() may find the block too old by now and read it again.
                 sendNext(0);
             }));
}

// Sends command `i`, or ends the job when there is none left; send() comes back here with i + 1
// after each acknowledgement.
void WriteJob::sendNext(size_t i)
{
    const auto &commands = outcome_.plan.commands;
    if (i >= commands.size()) {
        // A plan without commands is read back even with `verify` off: nothing was written, so
        // only a read-back can show that the values are in place. Otherwise `verify` off ends in
        // Written, on the acknowledgements alone.
        if (commands.empty() || request_.verify) {
            readBack();
            return;
        }
        finish(WriteOutcome::Result::Written);
        return;
    }
    // With freshMs 2000, a block read 500 ms ago is good enough, and one read 2500 ms ago is not.
    // With freshMs 0 even an age of 0 ms is not below the limit, and the block is read again.
    if (QDateTime::currentMSecsSinceEpoch() - readAt_ < request_.freshMs) {
        send(i);
        return;
    }
    // The block is not fresh: read it again, and stop if a slice still to be
    // sent changed since the plan was made (someone else wrote it).
    readBlock(client_, target_.address, guarded<BlockResult>(this, [this, i](const BlockResult &b) {
                  if (!b.ok) {
                      finish(WriteOutcome::Result::NoReply, b.error);
                      return;
                  }
                  WritePlan rest = outcome_.plan;
                  // The first `i` commands are this job's own writes, and their slices differ from
                  // the block the plan was made on for that reason. At i = 2 of four commands, the
                  // last two are compared.
                  rest.commands.erase(rest.commands.begin(),
                                      rest.commands.begin() + std::ptrdiff_t(i));
                  if (slicesChangedSince(rest, b.block)) {
                      // At i = 0 the text holds as it stands. Later on, finish() cuts off its last
                      // part and lists what was written instead.
                      finish(WriteOutcome::Result::Refused,
                             QStringLiteral("changed by someone else since it was read; "
                                            "nothing was sent"));
                      return;
                  }
                  // The plan stands, since its remaining slices are unchanged; only the age starts
                  // anew.
                  readAt_ = QDateTime::currentMSecsSinceEpoch();
                  send(i);
              }));
}

void WriteJob::send(size_t i)
{
    const PlannedCommand &c = outcome_.plan.commands[i];
    // Set before the request goes out, because from then on the reader may have applied the
    // command whether or not its answer arrives. Only a failed send takes it back to NotSent; an
    // unusable reply leaves it Unanswered.
    outcome_.commands[i] = CommandState::Unanswered;
    // Port 0: the client sends each command to the reader port it goes to.
    client_->request(
        target_.address, 0, c.cmdId,
        QByteArray(reinterpret_cast<const char *>(c.data.data()), int(c.data.size())),
        guarded<Reply>(this, [this, i, id = c.cmdId](const Reply &r) {
            if (!r.ok()) {
                if (r.status == Reply::Status::SendFailed)
                    outcome_.commands[i] = CommandState::NotSent;
                // failureText() takes a plain C string, so the bytes are held here until it has
                // returned.
                const QByteArray what =
                    QStringLiteral("the write of %1").arg(outcome_.fieldsOf(i)).toUtf8();
                finish(WriteOutcome::Result::NoReply,
                       failureText(r, target_.address, what.constData()));
                return;
            }
            outcome_.commands[i] = CommandState::Acknowledged;
            emit commandAcknowledged(id);
            // The next command waits for this acknowledgement. A job that stops therefore has its
            // acknowledged commands first, then at most one unanswered, then those not sent.
            sendNext(i + 1);
        }));
}

void WriteJob::readBack()
{
    // The reader read back must be the one written: confirmed by name at the
    // address it is now at, alone there.
    confirmReader(
        client_, outcome_.addressAfter, confirmed_,
        guarded<IdentityResult>(this, [this](const IdentityResult &who) {
            // Silence and a wrong reader are kept apart: the first is NoReply, the second
            // NotVerified. In both the commands themselves were acknowledged, and the reason says
            // so.
            if (!who.ok()) {
                finish(who.status == IdentityResult::Status::NoReply
                           ? WriteOutcome::Result::NoReply
                           : WriteOutcome::Result::NotVerified,
                       QStringLiteral("written, but %1").arg(who.error));
                return;
            }
            readBlock(client_, outcome_.addressAfter,
                      guarded<BlockResult>(this, [this](const BlockResult &r) { onReadBack(r); }));
        }));
}

void WriteJob::onReadBack(const BlockResult &r)
{
    if (!r.ok) {
        finish(WriteOutcome::Result::NoReply,
               QStringLiteral("written, but the read-back failed: %1").arg(r.error));
        return;
    }
    // Stored before the verdict, so that finish() can pass the block to settleChanges() also when
    // the verification fails.
    readBack_ = r.block;
    hasReadBack_ = true;
    outcome_.verification = verifyWrite(outcome_.plan, r.block);
    if (outcome_.verification.verified) {
        finish(WriteOutcome::Result::Verified);
        return;
    }
    QStringList why;
    for (const std::string &f : outcome_.verification.failures)
        why << QString::fromStdString(f);
    finish(WriteOutcome::Result::NotVerified, why.join(QStringLiteral("; ")));
}

void WriteJob::finish(WriteOutcome::Result result, const QString &reason)
{
    // The first ending wins: a later call changes nothing and emits nothing.
    if (done_)
        return;
    done_ = true;
    outcome_.reason = reason;
    // A write that stopped after some commands were acknowledged is partial,
    // and says which fields got where.
    const bool stopped =
        result == WriteOutcome::Result::NoReply || result == WriteOutcome::Result::Refused;
    // Tells a write that broke off from one that got through and lost the reader only at the
    // read-back; the second keeps NoReply and does not become Partial. With no commands it is true
    // as well.
    const bool allWritten =
        std::all_of(outcome_.commands.begin(), outcome_.commands.end(),
                    [](CommandState c) { return c == CommandState::Acknowledged; });
    // Take three commands, the first acknowledged, the second without a reply and the third never
    // sent: the reason then lists the fields of each under "written", "sent without a reply" and
    // "not sent". Groups that are empty are left out, but "written" has at least one entry here.
    if (stopped && !allWritten && outcome_.changed() == Changed::Yes) {
        result = WriteOutcome::Result::Partial;
        QStringList written, unanswered, unsent;
        for (size_t i = 0; i < outcome_.commands.size(); ++i) {
            QStringList &list = outcome_.commands[i] == CommandState::Acknowledged ? written
                                : outcome_.commands[i] == CommandState::Unanswered ? unanswered
                                                                                   : unsent;
            list << outcome_.fieldsOf(i);
        }
        QStringList parts{QStringLiteral("written: %1").arg(written.join(QStringLiteral(", ")))};
        if (!unanswered.isEmpty())
            parts << QStringLiteral("sent without a reply: %1")
                         .arg(unanswered.join(QStringLiteral(", ")));
        if (!unsent.isEmpty())
            parts << QStringLiteral("not sent: %1").arg(unsent.join(QStringLiteral(", ")));
        // Several refusals end in "; nothing was sent", which no longer holds once a command was
        // acknowledged, so the reason is kept only up to there. A reason without those words stays
        // whole.
        outcome_.reason = reason.section(QStringLiteral("; nothing was sent"), 0, 0) +
                          QStringLiteral("; ") + parts.join(QStringLiteral("; "));
    } else if (outcome_.changed() == Changed::Unknown)
        outcome_.reason += QStringLiteral("; it may or may not have been applied");
    // Stored only now, because the lines above may have turned the result into Partial.
    outcome_.result = result;
    // Gets null when no block was read back. It runs before the signal, so receivers that copy the
    // outcome, as JournalWriter does, get it settled.
    settleChanges(outcome_, hasReadBack_ ? &readBack_ : nullptr);
    emit finished(outcome_);
}

} // namespace site
