// A write journaled as it runs: the intent (every change planned) before the
// first command goes out, then the outcome: each change sent, acknowledged and
// verified or not, and the block read back. A write whose outcome never came
// (the tool was killed) stays "pending" with its intent.
#pragma once

#include <QString>

#include <functional>

namespace site
{

class Journal;
class WriteJob;

// Hooks `job` to `journal`. When the intent cannot be recorded the job stops
// before anything is sent ("the journal ... cannot be written; nothing was
// sent"). A journal error after that (the commands are on their way and are
// not stopped half way) goes to `trouble`.
void journalWrite(Journal *journal, WriteJob *job, const QString &kind,
                  std::function<void(const QString &)> trouble = {});

} // namespace site
