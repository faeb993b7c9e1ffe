#include "site/journalwrite.h"

#include "site/journal.h"
#include "site/readerjob.h"

#include <memory>

namespace site
{

JournalAttempt journalWrite(Journal *journal, WriteJob *job, const QString &kind,
                            std::function<void(const QString &)> trouble)
{
    auto attempt = std::make_shared<qint64>(0);
    auto report = [journal, trouble] {
        if (trouble)
            trouble(journal->lastError());
    };
    job->setBeforeSending([journal, attempt, kind](const WriteOutcome &o) {
        const auto id = journal->beginAttempt(kind, o.name, o.addressBefore, o.plan);
        if (!id)
            return journal->lastError();
        *attempt = *id;
        return QString();
    });
    QObject::connect(job, &WriteJob::finished, job,
                     [journal, job, attempt, report](const WriteOutcome &o) {
                         if (*attempt && !journal->finishAttempt(*attempt, o, job->readBackBlock()))
                             report();
                     });
    return attempt;
}

void journalRecheck(Journal *journal, const JournalAttempt &attempt, const WriteOutcome &outcome,
                    std::function<void(const QString &)> trouble)
{
    if (attempt && *attempt && !journal->recheckAttempt(*attempt, outcome) && trouble)
        trouble(journal->lastError());
}

} // namespace site
