#include "varnel/platform/sockets.h"

#include "varnel/platform/postedmessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>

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

std::map<SOCKET, QPointer<QSocketNotifier>> &notifiers()
{
    static std::map<SOCKET, QPointer<QSocketNotifier>> map;
    return map;
}

void cancel(SOCKET s)
{
    auto &map = notifiers();
    auto it = map.find(s);
    if (it == map.end())
        return;
    delete it->second.data();
    map.erase(it);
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
    return ::close(s) == 0 ? 0 : SOCKET_ERROR;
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
        const auto rearm = [guard]() {
            if (guard)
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
    notifiers()[s] = notifier;
    return 0;
}

BOOL AfxSocketInit(WSADATA *data)
{
    WSADATA local;
    return WSAStartup(MAKEWORD(2, 2), data ? data : &local) == 0;
}
