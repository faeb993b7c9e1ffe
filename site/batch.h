// Writes to many readers, up to N at once, with progress as signals: the
// engine of a site plan. Who holds each address is learnt by one broadcast
// check before the first write (a second reader at an address refuses that
// item) and, unless a dry run, by one more after the last (a reader that took
// an address over during the run makes its item not verified).
#pragma once

#include "site/readerjob.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

namespace site
{

struct BatchItem {
    QString label; // how the reader was named (address or name)
    ReaderTarget target;
    WriteRequest request;
};

class Batch : public QObject
{
    Q_OBJECT
public:
    explicit Batch(Client *client, QObject *parent = nullptr);

    // Runs every item, at most `jobs` at once; finished() when all are done.
    // With `checkAddresses` off the items' targets carry the check's findings
    // already.
    void start(const QVector<BatchItem> &items, int jobs, bool checkAddresses = true);
    // Starts no further items; those running finish.
    void cancel();
    // Called with each job as it is made, before it starts (the journal hooks
    // in here).
    void setJobHook(std::function<void(int index, WriteJob *job)> hook) { hook_ = std::move(hook); }

    int total() const { return items_.size(); }
    int done() const { return done_; }
    int failed() const { return failed_; }
    const QVector<WriteOutcome> &outcomes() const { return outcomes_; }
    qint64 elapsedMs() const { return clock_.isValid() ? clock_.elapsed() : 0; }

signals:
    void itemStarted(int index);
    void itemFinished(int index, const site::WriteOutcome &outcome);
    // The check after the run changed an item's outcome.
    void itemRechecked(int index, const site::WriteOutcome &outcome);
    void progress(int done, int total, int failed);
    void finished();

private:
    void launchMore();
    void recheck();

    Client *client_;
    QVector<BatchItem> items_;
    QVector<WriteOutcome> outcomes_;
    int jobs_ = 1;
    int next_ = 0;
    int running_ = 0;
    int done_ = 0;
    int failed_ = 0;
    bool cancelled_ = false;
    bool checked_ = false; // the check before the run is done
    QElapsedTimer clock_;
    std::function<void(int, WriteJob *)> hook_;
};

} // namespace site
