/*
 * Moves lines from a caller to a file descriptor through a bounded queue that a detached thread
 * empties. The caller appends under the mutex and goes on without waiting for the write; the
 * thread writes the front line with the mutex released and removes it only afterwards, so a line
 * in flight still counts as waiting. The one condition variable works both ways: it wakes the
 * thread for new lines or the stop, and wakes a caller that waits for the queue to run empty. A
 * failed write closes the queue for good and turns what is left into dropped lines.
 */
#include "readerctl/outputqueue.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace readerctl
{

struct OutputQueue::State {
    int fd = 1;
    qint64 maxBytes = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> lines;
    qint64 bytes = 0;
    qint64 dropped = 0;
    bool writing = false; // a line is taken and being written
    bool gone = false;    // the output is closed: nothing more can be written
    bool stop = false;
};

namespace
{

// Bytes without a newline still count as one line; "a\nb\n" counts as two.
qint64 lineCount(const QByteArray &bytes)
{
    return qMax<qint64>(1, bytes.count('\n'));
}

// The thread's loop: it owns a share of the state, so that a writer stuck in
// write() outlives the queue without touching freed memory.
void writeLines(std::shared_ptr<OutputQueue::State> s)
{
    std::unique_lock<std::mutex> lock(s->mutex);
    for (;;) {
        s->changed.wait(lock, [&] { return s->stop || !s->lines.empty(); });
        // A stop alone does not end the loop: lines still queued are written first.
        if (s->lines.empty())
            return;
        const QByteArray line = s->lines.front();
        s->writing = true;
        lock.unlock();
        qint64 done = 0;
        bool failed = false;
        while (done < line.size()) {
            const ssize_t n = ::write(s->fd, line.constData() + done, size_t(line.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed = true;
                break;
            }
            done += n;
        }
        lock.lock();
        s->writing = false;
        s->lines.pop_front();
        s->bytes -= line.size();
        if (failed) {
            // EPIPE and the like: whatever waits is lost as well.
            s->gone = true;
            s->dropped += lineCount(line);
            for (const QByteArray &l : s->lines)
                s->dropped += lineCount(l);
            s->lines.clear();
            s->bytes = 0;
        }
        s->changed.notify_all();
    }
}

} // namespace

OutputQueue::OutputQueue(int fd, qint64 maxBytes) : state_(std::make_shared<State>())
{
    state_->fd = fd;
    state_->maxBytes = maxBytes;
    std::thread(writeLines, state_).detach();
}

OutputQueue::~OutputQueue()
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stop = true;
    state_->changed.notify_all();
}

void OutputQueue::push(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The line being written is part of the sum. An entry that fills the queue exactly is still
    // taken.
    if (state_->gone || state_->bytes + bytes.size() > state_->maxBytes) {
        state_->dropped += lineCount(bytes);
        return;
    }
    state_->lines.push_back(bytes);
    state_->bytes += bytes.size();
    state_->changed.notify_all();
}

bool OutputQueue::drain(int msecs)
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    // Also true after a failed write, which empties the queue; dropped() tells the two apart.
    return state_->changed.wait_for(lock, std::chrono::milliseconds(msecs),
                                    [this] { return state_->lines.empty(); });
}

qint64 OutputQueue::dropped() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->dropped;
}

qint64 OutputQueue::waiting() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    qint64 n = 0;
    for (const QByteArray &l : state_->lines)
        n += lineCount(l);
    return n;
}

} // namespace readerctl
