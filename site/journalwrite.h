// A write journaled as it runs: the intent (every change planned) before the
// first command goes out, each command as it goes out and as it is
// acknowledged, then the outcome with the block read back.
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
