// Windows Sockets over POSIX sockets: the start-up and clean-up calls, the
// socket handle type, closing, and notification of readable data as a window
// message posted to a dialog (WSAAsyncSelect), and receiving. socket, bind,
// setsockopt, sendto, htons and htonl are the system's own.
#pragma once

#include "varnel/platform/wintypes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

typedef int SOCKET;
typedef struct sockaddr SOCKADDR;
typedef struct sockaddr_in SOCKADDR_IN;
#define INVALID_SOCKET (-1)
#define SOCKET_ERROR (-1)

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};
typedef WSADATA *LPWSADATA;

#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_CLOSE 0x20
#define WSAMAKESELECTREPLY(event, error) MAKELONG(event, error)
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

// Version 2.2 and lower are offered; returns 0 on success.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
int closesocket(SOCKET s);

// Registers `s` for the network events in `events` (FD_READ only is offered):
// while data is waiting, `message` is posted to `hWnd` with wParam the socket
// and lParam WSAMAKESELECTREPLY(FD_READ, 0); after the window has handled it
// the next one follows if data is still waiting. The socket becomes
// non-blocking. `events` 0 cancels the registration.
int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT message, long events);

// recvfrom with the address length as the platform's int. A socket registered
// with WSAAsyncSelect is read ahead: a call takes a datagram the last one read
// with the ones waiting (up to 16 in one system call), so that a burst costs
// one call to the system per 16 datagrams. Each call still returns exactly one
// datagram, in order, cut to `length` as the system would. Other sockets read
// directly, as do calls with flags while nothing is read ahead; MSG_PEEK with
// datagrams read ahead looks at the first of them.
int recvfrom(SOCKET s, char *buffer, int length, int flags, SOCKADDR *from, int *fromLength);

// The class library's start of Windows Sockets; TRUE on success.
BOOL AfxSocketInit(WSADATA *data = nullptr);
