// Who holds an address, learnt by broadcast. On a real segment a unicast
// reaches one host only (the one the neighbour table names), so asking the
// address itself can never show a second reader there: a search goes to the
// broadcast address of the network the address is reached through, and every
// reply that claims the address (by its record or by its sender) is a holder.
// Two or more holders (distinct names, or one name answering twice) are two
// readers. One check serves any number of addresses, with one wait.
#pragma once

#include "protocol/discovery.h"
#include "site/namefield.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace site
{

class Client;
struct SearchReply;

// Said with a write to a reader no local network reaches (behind a router):
// a second reader at its address cannot be seen from here.
extern const char *const UNCHECKED_ADDRESS_WARNING;

// "198.51.100.50 is held by 2 readers: LOBBY-EAST, LOBBY-WEST; unplug one,
// give the other a new address, then plug the first back in".
QString sharedAddressText(quint32 address, const QStringList &names);

struct AddressHolder {
    NameField nameField{};
    quint32 from = 0; // the reply's sender
};

struct AddressHolders {
    quint32 address = 0;
    bool checked = false;         // false: no local network reaches it (behind a router)
    QList<AddressHolder> holders; // one per reply that claimed it

    bool shared() const { return holders.size() > 1; }
    // The names of the holders, sorted.
    QStringList names() const;
    // "198.51.100.50 is held by 2 readers: LOBBY-EAST, LOBBY-WEST; unplug one,
    // give the other a new address, then plug the first back in"; empty
    // unless shared.
    QString conflict() const;
};

struct AddressCheckOptions {
    int timeoutMs = 300; // the longest wait for replies
    // Finish earlier: once every address reached has a holder and no reply
    // came for this long (a second reader answers the same broadcast at once).
    int quietMs = 60;
};

class AddressCheck : public QObject
{
    Q_OBJECT
public:
    explicit AddressCheck(Client *client, QObject *parent = nullptr);

    // Sends one search to the broadcast address of each local network that
    // reaches one of `addresses`; finished() follows (also for none).
    void start(const QList<quint32> &addresses, const AddressCheckOptions &options = {});
    AddressHolders holders(quint32 address) const;

signals:
    void finished();

private:
    void onSearchReply(const SearchReply &reply);
    void claim(quint32 address, const AddressHolder &holder);
    void maybeFinish();
    void finish();

    Client *client_;
    AddressCheckOptions options_;
    QHash<quint32, AddressHolders> byAddress_;
    int unheard_ = 0; // checked addresses without a holder yet
    bool running_ = false;
    QTimer endTimer_;
    QTimer quietTimer_;
};

// Runs one check and calls `done` with it once it is finished; the check is
// owned by `parent` and deleted after `done`.
void checkAddresses(Client *client, const QList<quint32> &addresses, QObject *parent,
                    std::function<void(const AddressCheck &)> done,
                    const AddressCheckOptions &options = {});

} // namespace site
