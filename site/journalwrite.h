// Writes journaled as they run: the intent (every change planned) before the
// first command goes out, then the outcome: each change sent, acknowledged and
// verified or not, and the block read back. A write whose outcome never came
// (the tool was killed) stays "pending" with its intent.
//
// Many writes run at once in a batch, and a commit per intent and per outcome
// would cost more than the writes themselves. The writer gathers the intents
// the jobs hand it while the event loop is busy and commits them together as
// soon as the loop comes round, with every outcome waiting, in one
// transaction; only then are those jobs let go to send. An outcome holds
// nobody up: it waits for the next intents, OUTCOME_WAIT_MS at most, or the
// writer's end.
#pragma once

#include "protocol/parameters.h"
#include "site/readerjob.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace site
{

class Journal;

class JournalWriter : public QObject
{
    Q_OBJECT
public:
    // `trouble` hears of a journal error after the commands were sent (they
    // are not stopped half way); an intent that cannot be recorded stops its
    // job instead ("the journal ... cannot be written; nothing was sent").
    explicit JournalWriter(Journal *journal, std::function<void(const QString &)> trouble = {},
                           QObject *parent = nullptr);
    // Commits what is still waiting.
    ~JournalWriter() override;

    // Journals `job`, a write of `kind` (set, restore, apply).
    void watch(WriteJob *job, const QString &kind);
    // Commits every outcome and intent waiting now, then lets those jobs send
    // (or stops them when the journal could not be written).
    void flush();
    // Transactions committed so far.
    int commits() const { return commits_; }

private:
    struct Intent {
        QPointer<WriteJob> job;
        QString kind;
        WriteOutcome outcome; // as planned
        WriteJob::Go go;
        std::shared_ptr<qint64> attempt;
    };
    struct Outcome {
        std::shared_ptr<qint64> attempt;
        WriteOutcome outcome;
        std::optional<proto::ParameterBlock> readBack;
    };
    void schedule();

    static constexpr int OUTCOME_WAIT_MS = 200;
    Journal *journal_;
    std::function<void(const QString &)> trouble_;
    QVector<Intent> intents_;
    QVector<Outcome> outcomes_;
    bool scheduled_ = false;
    QTimer outcomeTimer_;
    int commits_ = 0;
};

} // namespace site
