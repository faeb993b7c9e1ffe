// Standard output written by a thread of its own, for a command that must go
// on answering whatever becomes of its output: a pipe nobody reads, a paused
// terminal. Lines wait in a bounded queue; past the bound they are counted and
// dropped, and the caller says so at the end.
#pragma once

#include <QByteArray>

#include <memory>

namespace readerctl
{

class OutputQueue
{
public:
    // At most `maxBytes` of lines wait for `fd`.
    explicit OutputQueue(int fd, qint64 maxBytes = 4 << 20);
    // Does not wait for a writer that is stuck: it is left to end with the
    // process.
    ~OutputQueue();
    OutputQueue(const OutputQueue &) = delete;
    OutputQueue &operator=(const OutputQueue &) = delete;

    // Queues `bytes` (whole lines) unless the queue is full or the output is
    // gone; then they are counted as dropped.
    void push(const QByteArray &bytes);
    // Waits up to `msecs` for every queued line to be written; false when
    // some are still waiting.
    bool drain(int msecs);
    // Lines dropped, and lines still waiting.
    qint64 dropped() const;
    qint64 waiting() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace readerctl
