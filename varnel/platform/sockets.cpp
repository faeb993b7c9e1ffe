#include "varnel/platform/sockets.h"

#include "varnel/platform/postedmessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/socket.h>

namespace
{

int g_startups = 0;

// A datagram read at most this long after the one before is part of a burst;
// the window then waits for the next one four times that long, within bounds.
constexpr qint64 kBurstGapNs = 50 * 1000;
constexpr qint64 kBurstWaitMinNs = 25 * 1000;
constexpr qint64 kBurstWaitMaxNs = 100 * 1000;

// When the last of a socket's datagrams was read (its clock starts at the first).
struct ReadPace {
    QElapsedTimer clock;
    qint64 lastNs = -1;
};

// Datagrams read from a socket ahead of the window's calls, oldest first.
class ReadAhead
{
public:
    static constexpr int kSlots = 16;
    // A slot holds the largest UDP datagram: a datagram is never cut shorter
    // than the caller's buffer would have cut it.
    static constexpr size_t kSlotBytes = 65536;

    bool empty() const { return m_count == 0; }

    // Reads what is waiting, up to kSlots datagrams, into the empty slots:
    // the number read, or -1 with errno set (EAGAIN when nothing waits).
    int fill(SOCKET s)
    {
        if (!m_bytes) // pages are touched only as datagrams land in them
            m_bytes.reset(new char[kSlots * kSlotBytes]);
        mmsghdr messages[kSlots];
        iovec parts[kSlots];
        std::memset(messages, 0, sizeof messages);
        for (int i = 0; i < kSlots; ++i) {
            parts[i] = {m_bytes.get() + size_t(i) * kSlotBytes, kSlotBytes};
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_name = &m_slots[i].from;
            messages[i].msg_hdr.msg_namelen = sizeof m_slots[i].from;
        }
        const int got = ::recvmmsg(s, messages, kSlots, MSG_DONTWAIT, nullptr);
        for (int i = 0; i < got; ++i) {
            m_slots[i].length = messages[i].msg_len;
            m_slots[i].fromLength = messages[i].msg_hdr.msg_namelen;
        }
        m_first = 0;
        m_count = got > 0 ? got : 0;
        return got;
    }

    // Copies the oldest datagram out as recvfrom would (cut to `length`); it
    // stays unless `peek` is false.
    int take(char *buffer, int length, SOCKADDR *from, int *fromLength, bool peek)
    {
        const Slot &slot = m_slots[m_first];
        const size_t n = std::min(slot.length, size_t(length < 0 ? 0 : length));
        if (n > 0)
            std::memcpy(buffer, m_bytes.get() + size_t(m_first) * kSlotBytes, n);
        if (from && fromLength) {
            std::memcpy(
                from, &slot.from,
                std::min(size_t(*fromLength < 0 ? 0 : *fromLength), size_t(slot.fromLength)));
            *fromLength = int(slot.fromLength);
        }
        if (!peek) {
            ++m_first;
            --m_count;
        }
        return int(n);
    }

private:
    struct Slot {
        size_t length = 0;
        sockaddr_storage from{};
        socklen_t fromLength = 0;
    };
    std::unique_ptr<char[]> m_bytes; // kSlots × kSlotBytes
    Slot m_slots[kSlots];
    int m_first = 0;
    int m_count = 0;
};

// A socket registered with WSAAsyncSelect: its notifier while registered,
// and what was read ahead (kept until the socket is closed). Only datagrams
// are read ahead: a stream's bytes past a caller's buffer would be lost.
struct Registered {
    QPointer<QSocketNotifier> notifier;
    bool datagrams = false;
    ReadAhead ahead;
};

std::map<SOCKET, Registered> &registered()
{
    static std::map<SOCKET, Registered> map;
    return map;
}

ReadAhead *readAhead(SOCKET s)
{
    auto &map = registered();
    auto it = map.find(s);
    return it == map.end() || !it->second.datagrams ? nullptr : &it->second.ahead;
}

void cancel(SOCKET s)
{
    auto &map = registered();
    auto it = map.find(s);
    if (it == map.end())
        return;
    delete it->second.notifier.data();
    it->second.notifier = nullptr;
}

// Raises the notifier's message as the system would for a datagram waiting:
// for datagrams read ahead, which the system no longer reports.
void raise(QSocketNotifier *notifier)
{
    QCoreApplication::postEvent(notifier, new QEvent(QEvent::SockAct));
}

} // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    const BYTE major = BYTE(versionRequested & 0xff);
    const BYTE minor = BYTE(versionRequested >> 8);
    if (major < 1 || (major == 1 && minor < 1))
        return EINVAL;
    if (data) {
        memset(data, 0, sizeof *data);
        data->wHighVersion = MAKEWORD(2, 2);
        data->wVersion =
            (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : versionRequested;
        strcpy(data->szDescription, "POSIX sockets");
        strcpy(data->szSystemStatus, "Running");
    }
    ++g_startups;
    return 0;
}

int WSACleanup()
{
    if (g_startups == 0)
        return SOCKET_ERROR;
    --g_startups;
    return 0;
}

int WSAGetLastError()
{
    return errno;
}

int closesocket(SOCKET s)
{
    cancel(s);
    registered().erase(s);
    return ::close(s) == 0 ? 0 : SOCKET_ERROR;
}

int recvfrom(SOCKET s, char *buffer, int length, int flags, SOCKADDR *from, int *fromLength)
{
    ReadAhead *ahead = readAhead(s);
    if (ahead && ahead->empty() && flags == 0 && ahead->fill(s) < 0)
        return SOCKET_ERROR;
    if (ahead && !ahead->empty())
        return ahead->take(buffer, length, from, fromLength, (flags & MSG_PEEK) != 0);
    socklen_t n = fromLength ? socklen_t(*fromLength) : 0;
    const ssize_t got = ::recvfrom(s, buffer, size_t(length < 0 ? 0 : length), flags, from,
                                   fromLength ? &n : nullptr);
    if (fromLength)
        *fromLength = int(n);
    return int(got);
}

int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT message, long events)
{
    cancel(s);
    if (events == 0)
        return 0;
    if (!hWnd || s < 0 || !(events & FD_READ) || !QCoreApplication::instance()) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    const int flags = fcntl(s, F_GETFL);
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
        return SOCKET_ERROR;
    // Owned by the window: it goes when the window goes.
    auto *notifier = new QSocketNotifier(s, QSocketNotifier::Read, hWnd);
    QPointer<QWidget> target(hWnd);
    QPointer<QSocketNotifier> guard(notifier);
    const auto pace = std::make_shared<ReadPace>();
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [=]() {
        // One message per wait: quiet until the window has handled it.
        guard->setEnabled(false);
        if (!target)
            return;
        // After the window has read, the next message is due at once while
        // another datagram waits; the notifier takes over once none does.
        const auto rearm = [guard, s]() {
            if (!guard)
                return;
            const ReadAhead *ahead = readAhead(s);
            if (ahead && !ahead->empty())
                raise(guard);
            else
                guard->setEnabled(true);
        };
        // A burst (a thousand readers answering a search) is read as one:
        // when the window has caught up with it, it waits a moment for the
        // next datagram before it gets to paint, rather than painting every
        // time it catches up. Datagrams that come one by one (farther apart
        // than a burst's) are read as ever, without waiting.
        const auto readable = [guard, s, pace]() {
            if (!guard)
                return false;
            if (!pace->clock.isValid())
                pace->clock.start();
            const qint64 now = pace->clock.nsecsElapsed();
            const qint64 gap = pace->lastNs < 0 ? kBurstGapNs + 1 : now - pace->lastNs;
            pace->lastNs = now;
            const ReadAhead *ahead = readAhead(s);
            if (ahead && !ahead->empty())
                return true;
            const qint64 waitNs =
                gap > kBurstGapNs ? 0 : qBound(kBurstWaitMinNs, 4 * gap, kBurstWaitMaxNs);
            pollfd p{s, POLLIN, 0};
            const timespec wait{0, long(waitNs)};
            return ::ppoll(&p, 1, &wait, nullptr) > 0 && (p.revents & POLLIN);
        };
        QCoreApplication::postEvent(target.data(),
                                    new PostedMessageEvent(message, WPARAM(s),
                                                           LPARAM(WSAMAKESELECTREPLY(FD_READ, 0)),
                                                           rearm, readable));
    });
    Registered &state = registered()[s];
    state.notifier = notifier;
    int type = 0;
    socklen_t typeLength = sizeof type;
    state.datagrams =
        ::getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 && type == SOCK_DGRAM;
    if (!state.ahead.empty())
        raise(notifier);
    return 0;
}

BOOL AfxSocketInit(WSADATA *data)
{
    WSADATA local;
    return WSAStartup(MAKEWORD(2, 2), data ? data : &local) == 0;
}
