#include "site/journalwrite.h"

#include "site/journal.h"

#include <algorithm>

namespace site
{

JournalWriter::JournalWriter(Journal *journal, std::function<void(const QString &)> trouble,
                             QObject *parent)
    : QObject(parent), journal_(journal), trouble_(std::move(trouble))
{
    outcomeTimer_.setSingleShot(true);
    outcomeTimer_.setInterval(OUTCOME_WAIT_MS);
    connect(&outcomeTimer_, &QTimer::timeout, this, &JournalWriter::flush);
}

JournalWriter::~JournalWriter()
{
    flush();
}

void JournalWriter::watch(WriteJob *job, const QString &kind)
{
    auto attempt = std::make_shared<qint64>(0);
    QPointer<JournalWriter> self(this);
    job->setBeforeSending(
        [self, job, kind, attempt](const WriteOutcome &o, const WriteJob::Go &go) {
            if (!self) {
                go(QStringLiteral("the journal was closed"));
                return;
            }
            self->intents_.append({job, kind, o, go, attempt});
            self->schedule();
        });
    connect(job, &WriteJob::finished, this, [this, job, attempt](const WriteOutcome &o) {
        // A job stopped before its intent was recorded sent nothing.
        if (!*attempt)
            return;
        Outcome done{attempt, o, {}};
        if (const proto::ParameterBlock *b = job->readBackBlock())
            done.readBack = *b;
        outcomes_.append(done);
        if (!scheduled_ && !outcomeTimer_.isActive())
            outcomeTimer_.start();
    });
}

void JournalWriter::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    // Whatever the jobs hand over until the event loop comes round goes in
    // the same transaction: the busier the loop, the more in each. Outcomes
    // waiting go along.
    QMetaObject::invokeMethod(this, &JournalWriter::flush, Qt::QueuedConnection);
}

void JournalWriter::flush()
{
    scheduled_ = false;
    outcomeTimer_.stop();
    QVector<Intent> intents;
    QVector<Outcome> outcomes;
    intents.swap(intents_);
    outcomes.swap(outcomes_);
    // A job gone while it waited sends nothing and needs no record.
    intents.erase(std::remove_if(intents.begin(), intents.end(),
                                 [](const Intent &i) { return i.job.isNull(); }),
                  intents.end());
    if (intents.isEmpty() && outcomes.isEmpty())
        return;
    QVector<Journal::Outcome> finished;
    for (const Outcome &o : outcomes)
        finished.append({*o.attempt, &o.outcome, o.readBack ? &*o.readBack : nullptr});
    QVector<Journal::Intent> planned;
    for (const Intent &i : intents)
        planned.append({i.kind, i.outcome.name, i.outcome.addressBefore, &i.outcome.plan});
    QVector<qint64> ids;
    QString outcomeError;
    const bool ok = journal_->recordAttempts(finished, planned, &ids, &outcomeError);
    if (ok)
        ++commits_;
    if (!ok && !outcomes.isEmpty())
        outcomeError = journal_->lastError();
    if (!outcomeError.isEmpty() && trouble_)
        trouble_(outcomeError);
    const QString stop = ok ? QString() : journal_->lastError();
    // Sending may end a job at once (and hand over its outcome): the lists
    // taken above are this flush's own.
    for (int k = 0; k < intents.size(); ++k) {
        if (ok)
            *intents[k].attempt = ids[k];
        intents[k].go(stop);
    }
}

} // namespace site
