// A write journaled as it runs: the intent (every change planned) before the
// first command goes out, then the outcome: each change sent, acknowledged and
// verified or not, and the block read back. A write whose outcome never came
// (the tool was killed) stays "pending" with its intent.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace site
{

class Journal;
class WriteJob;
struct WriteOutcome;

// The attempt a hooked job records into (its id is 0 until the intent is in).
using JournalAttempt = std::shared_ptr<const qint64>;

// Hooks `job` to `journal` and returns its attempt. When the intent cannot be
// recorded the job stops before anything is sent ("the journal ... cannot be
// written; nothing was sent"). A journal error after that (the commands are on
// their way and are not stopped half way) goes to `trouble`.
JournalAttempt journalWrite(Journal *journal, WriteJob *job, const QString &kind,
                            std::function<void(const QString &)> trouble = {});

// Records what the check for other readers at the address after the write made
// of a hooked job's outcome (recheckOutcome, Batch::itemRechecked).
void journalRecheck(Journal *journal, const JournalAttempt &attempt, const WriteOutcome &outcome,
                    std::function<void(const QString &)> trouble = {});

} // namespace site
