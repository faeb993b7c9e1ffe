#include "site/readerjob.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "site/client.h"

#include <QPointer>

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
            const QByteArray text = r.data.mid(int(proto::VERSION_TEXT_OFFSET));
            const int nul = text.indexOf('\0');
            out.version = QString::fromUtf8(nul < 0 ? text : text.left(nul));
        }
        done(out);
    });
}

void readName(Client *client, quint32 address, std::function<void(const NameResult &)> done)
{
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

const char *outcomeName(WriteOutcome::Result r)
{
    switch (r) {
    case WriteOutcome::Result::Verified:
        return "verified";
    case WriteOutcome::Result::Written:
        return "written";
    case WriteOutcome::Result::Planned:
        return "planned";
    case WriteOutcome::Result::BadValue:
        return "bad value";
    case WriteOutcome::Result::NoReply:
        return "no reply";
    case WriteOutcome::Result::NotVerified:
        return "not verified";
    }
    return "?";
}

WriteJob::WriteJob(Client *client, const ReaderTarget &target, const WriteRequest &request,
                   QObject *parent)
    : QObject(parent), client_(client), target_(target), request_(request)
{
    outcome_.addressBefore = target.address;
    outcome_.addressAfter = target.address;
}

void WriteJob::start()
{
    readBlock(client_, target_.address,
              guarded<BlockResult>(this, [this](const BlockResult &r) { onBlock(r); }));
}

void WriteJob::onBlock(const BlockResult &r)
{
    if (!r.ok) {
        finish(WriteOutcome::Result::NoReply, r.error);
        return;
    }
    current_ = r.block;
    plan(target_.nameField.value_or(NameField{}));
}

void WriteJob::plan(const NameField &name)
{
    proto::ParameterBlock target;
    std::vector<const proto::FieldInfo *> checked;
    if (request_.kind == WriteRequest::Kind::Set) {
        std::string error;
        const auto next = applyAssignments(current_, request_.assignments, error);
        if (!next) {
            finish(WriteOutcome::Result::BadValue, QString::fromStdString(error));
            return;
        }
        target = *next;
        for (const Assignment &a : request_.assignments)
            checked.push_back(a.field);
    } else {
        target = restoreTarget(current_, request_.saved, request_.withNetwork);
    }
    WritePlan p = planWrite(current_, target, name, checked);
    if (request_.kind == WriteRequest::Kind::Restore)
        p.checked = fieldsWrittenBy(p.commands);
    // Set network carries the reader's name as the reader gave it: ask for it
    // when no discovery did.
    if (p.sends(proto::CMD_SET_NETWORK) && !target_.nameField) {
        readName(client_, target_.address, guarded<NameResult>(this, [this](const NameResult &n) {
                     if (!n.ok) {
                         finish(WriteOutcome::Result::NoReply, n.error);
                         return;
                     }
                     target_.nameField = n.nameField;
                     plan(n.nameField);
                 }));
        return;
    }
    outcome_.plan = p;
    outcome_.addressAfter = p.addressAfter(target_.address);
    emit planned(outcome_.plan);
    if (request_.dryRun) {
        finish(WriteOutcome::Result::Planned);
        return;
    }
    sendNext(0);
}

void WriteJob::sendNext(size_t i)
{
    const auto &commands = outcome_.plan.commands;
    if (i >= commands.size()) {
        if (commands.empty() || request_.verify) {
            readBack();
            return;
        }
        finish(WriteOutcome::Result::Written);
        return;
    }
    const PlannedCommand &c = commands[i];
    // Port 0: the client sends each command to the reader port it goes to.
    client_->request(target_.address, 0, c.cmdId,
                     QByteArray(reinterpret_cast<const char *>(c.data.data()), int(c.data.size())),
                     guarded<Reply>(this, [this, i, id = c.cmdId](const Reply &r) {
                         if (!r.ok()) {
                             finish(WriteOutcome::Result::NoReply,
                                    failureText(r, target_.address, "a set command") +
                                        QStringLiteral(" (command %1)").arg(id));
                             return;
                         }
                         emit commandAcknowledged(id);
                         sendNext(i + 1);
                     }));
}

void WriteJob::readBack()
{
    readBlock(client_, outcome_.addressAfter,
              guarded<BlockResult>(this, [this](const BlockResult &r) {
                  if (!r.ok) {
                      finish(WriteOutcome::Result::NoReply,
                             QStringLiteral("written, but the read-back failed: %1").arg(r.error));
                      return;
                  }
                  outcome_.verification = verifyWrite(outcome_.plan, r.block);
                  if (outcome_.verification.verified) {
                      finish(WriteOutcome::Result::Verified);
                      return;
                  }
                  QStringList why;
                  for (const std::string &f : outcome_.verification.failures)
                      why << QString::fromStdString(f);
                  finish(WriteOutcome::Result::NotVerified, why.join(QStringLiteral("; ")));
              }));
}

void WriteJob::finish(WriteOutcome::Result result, const QString &reason)
{
    if (done_)
        return;
    done_ = true;
    outcome_.result = result;
    outcome_.reason = reason;
    emit finished(outcome_);
}

} // namespace site
