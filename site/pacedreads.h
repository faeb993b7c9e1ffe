// Reads the firmware version of many readers, a bounded number at once and at
// a bounded rate, so that a refresh that finds thousands of readers does not
// flood their network: the pacing of a site's version reads, apart from the
// window that shows them.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace site
{

class Client;

class VersionReads : public QObject
{
    Q_OBJECT
public:
    // `addressOf` gives the address of a reader by the caller's key when its
    // read starts; an answer counts only while the key still has that address.
    VersionReads(Client *client, std::function<quint32(int key)> addressOf, int perSecond,
                 int atOnce, QObject *parent = nullptr);

    // Queues `key`'s read after those queued before it; start() starts it.
    void add(int key) { queue_ << key; }
    // Starts as many queued reads as the pace allows now; the rest follow.
    void start();
    // Starts no further reads; those running finish.
    void clearQueue();
    int waiting() const { return queue_.size(); }
    int running() const { return running_; }

signals:
    void versionRead(int key, const QString &version);
    // After each answer or failure, and when no more can start yet.
    void progressed();

private:
    Client *client_;
    std::function<quint32(int)> addressOf_;
    double perSecond_;
    int atOnce_;
    QList<int> queue_;
    QTimer timer_; // on again once a read is allowed
    QElapsedTimer clock_;
    double budget_ = 0; // reads that may start now
    int running_ = 0;
};

} // namespace site
