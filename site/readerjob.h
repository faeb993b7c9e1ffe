// Work on one reader over a Client: reading its version and block, and a write
// (set or restore) planned from the block it holds, sent command by command,
// each acknowledged, then verified by reading the block back (at the reader's
// new address after a change of `ip`).
#pragma once

#include "site/addressholders.h"
#include "site/fieldvalues.h"
#include "site/writeplan.h"
#include "site/writeresult.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace site
{

class Client;

struct BlockResult {
    bool ok = false;
    bool replied = false; // a reply came, but not a good one (when not ok)
    QString error;        // "no reply from 192.0.2.11 (3 attempts)", ...
    proto::ParameterBlock block;
};

struct VersionResult {
    bool ok = false;
    QString error;
    QString version; // the version text of the record
};

// Reads the 720-byte block (command 30, reply 31).
void readBlock(Client *client, quint32 address, std::function<void(const BlockResult &)> done);
// Reads the version record (command 0, reply 1).
void readVersion(Client *client, quint32 address, std::function<void(const VersionResult &)> done);
// Asks one address for its search record (unicast search, reply 3 from that
// address); the name comes back exactly as sent.
struct NameResult {
    bool ok = false;
    QString error;
    NameField nameField{};
    proto::DISCOVER_DEV_T record;
};
void readName(Client *client, quint32 address, std::function<void(const NameResult &)> done);

// Who answers at an address: a unicast search (reaching the one host the
// neighbour table names; a second reader there is seen only by AddressCheck).
// With `expected`, a different name is refused.
struct IdentityResult {
    enum class Status {
        Confirmed, // one reader answered, with the name expected (if any)
        NoReply,
        Other,   // another name than the one expected
        Several, // two or more readers hold the address (AddressCheck)
    };
    Status status = Status::NoReply;
    QString error;         // "192.0.2.25 is answered by DOOR-C01, not DOOR-B15"
    NameField nameField{}; // the name that answered (the first one)
    proto::DISCOVER_DEV_T record;
    bool ok() const { return status == Status::Confirmed; }
};
void confirmReader(Client *client, quint32 address, const std::optional<NameField> &expected,
                   std::function<void(const IdentityResult &)> done);
// The bytes of a name up to the first NUL, as readers' names are shown.
QString nameText(const NameField &name);

// A reader's block for a backup: the reader is confirmed at its address
// (by `expected` when given), its block read, and the name confirmed again.
struct BackupResult {
    bool ok = false;
    bool refused = false; // another or a second reader answered: nothing was read
    bool replied = false; // the block read got a reply, but not a good one
    QString error;
    NameField nameField{};
    proto::ParameterBlock block;
};
void readBackup(Client *client, quint32 address, const std::optional<NameField> &expected,
                std::function<void(const BackupResult &)> done);

// The reader a write goes to.
struct ReaderTarget {
    quint32 address = 0;
    // The name as the reader sent it, when a discovery gave it: the reader that
    // answers at the address must carry it. Without it, the name that answers
    // there is taken, and must still answer at the read-back.
    std::optional<NameField> nameField;
    // What the broadcast check (AddressCheck) found at the address: a second
    // reader there refuses the write before anything is sent; an address no
    // local network reaches is written with a warning.
    QString addressConflict;
    bool addressUnchecked = false;
};

// The target's fields from a check's finding at its address.
void takeHolders(ReaderTarget &target, const AddressHolders &holders);
// After the writes: a second reader found at the address now (one that took
// it over during the run) makes a write that reached the reader not verified.
// False when nothing changed.
bool recheckOutcome(WriteOutcome &outcome, const AddressHolders &holders);

struct WriteRequest {
    enum class Kind { Set, Restore };
    Kind kind = Kind::Set;
    std::vector<Assignment> assignments; // Set
    proto::ParameterBlock saved;         // Restore: the block to put back
    bool withNetwork = false;            // Restore: also the network group
    bool dryRun = false;                 // plan only: read, plan, send nothing
    bool verify = true;                  // read back and compare after writing
    // A move to a network this host has no address on is wanted.
    bool force = false;
    // Before each command, a block read longer ago than this is read again
    // (by default always: right before the first command too, however young
    // the read the plan was made on); a slice still to be sent that changed
    // meanwhile stops the write.
    int freshMs = 0;
};

class WriteJob : public QObject
{
    Q_OBJECT
public:
    WriteJob(Client *client, const ReaderTarget &target, const WriteRequest &request,
             QObject *parent = nullptr);

    // Starts on the event loop; finished() comes exactly once.
    void start();
    const WriteOutcome &outcome() const { return outcome_; }
    // The block read back after the write; nullptr when there was none.
    const proto::ParameterBlock *readBackBlock() const
    {
        return hasReadBack_ ? &readBack_ : nullptr;
    }
    // Asked once the plan is made, before anything is sent (not for a dry run
    // or a plan with nothing to send). The job waits until the gate calls
    // `go`, now or later: with an empty text it sends, with a reason it stops
    // (Refused, nothing sent). The journal records its intent here.
    using Go = std::function<void(const QString &stop)>;
    void setBeforeSending(std::function<void(const WriteOutcome &, const Go &go)> gate)
    {
        beforeSending_ = std::move(gate);
    }

signals:
    void planned(const site::WritePlan &plan); // after the block was read
    void commandAcknowledged(quint32 cmdId);   // each set command
    void finished(const site::WriteOutcome &outcome);

private:
    void onIdentity(const IdentityResult &r);
    void onBlock(const BlockResult &r);
    void plan();
    void startSending();
    void checkNewAddressFree();
    void sendNext(size_t i);
    void send(size_t i);
    void readBack();
    void onReadBack(const BlockResult &r);
    void finish(WriteOutcome::Result result, const QString &reason = QString());

    Client *client_;
    ReaderTarget target_;
    WriteRequest request_;
    proto::ParameterBlock current_;
    NameField confirmed_{};     // the name that answered at the address
    proto::DISCOVER_DEV_T who_; // its search record: its network group as it says it
    bool reread_ = false;       // the block was read again once for a mismatch
    qint64 readAt_ = 0;         // monotonic ms of the last block read
    proto::ParameterBlock readBack_;
    bool hasReadBack_ = false;
    WriteOutcome outcome_;
    bool done_ = false;
    std::function<void(const WriteOutcome &, const Go &)> beforeSending_;
};

} // namespace site

Q_DECLARE_METATYPE(site::WritePlan)
