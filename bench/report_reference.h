// The bare reference server the report benchmarks measure against: blocking
// sockets on a thread of its own, the fixed reply to anything that holds a
// report's path and "HTTP", nothing else. TCP serves one connection at a time
// until its peer closes it.
#pragma once

#include "site/report.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace report_reference
{

inline sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Processor time the calling thread has used so far: what a server costs,
// whatever else the machine is running.
inline double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The reference: blocking sockets, the fixed reply, nothing else.
class ReferenceServer
{
public:
    // `backlog`: connections the system holds for it before it accepts them.
    explicit ReferenceServer(bool udp, int backlog = 64) : udp_(udp)
    {
        const QString reply = Report::build_reply({"10000000", "1", "SN01", "86400"}, 0);
        reply_ = Report::encode_reply(reply).toStdString();
        fd_ = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
        const int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a = loopback(0);
        bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (!udp)
            listen(fd_, backlog);
        thread_ = std::thread([this] {
            const double start = thread_cpu_seconds();
            udp_ ? serve_udp() : serve_tcp();
            cpu_seconds_ = thread_cpu_seconds() - start;
        });
    }
    ~ReferenceServer() { stop(); }
    // Ends the server; its processor time is known from then on.
    void stop()
    {
        if (!thread_.joinable())
            return;
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        // A datagram or connection to wake a blocked call.
        const int w = socket(AF_INET, udp_ ? SOCK_DGRAM : SOCK_STREAM, 0);
        const sockaddr_in a = loopback(port_);
        if (udp_)
            sendto(w, "x", 1, 0, reinterpret_cast<const sockaddr *>(&a), sizeof a);
        else
            connect(w, reinterpret_cast<const sockaddr *>(&a), sizeof a);
        close(w);
        thread_.join();
        close(fd_);
    }
    quint16 port() const { return port_; }
    double cpu_seconds() const { return cpu_seconds_; }

private:
    static bool is_report(const char *b, ssize_t n)
    {
        const std::string s(b, size_t(n));
        return s.find("/qa/mcardsea") != std::string::npos && s.find("HTTP") != std::string::npos;
    }
    void serve_udp()
    {
        char buf[2048];
        while (!stop_) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n =
                recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n > 0 && is_report(buf, n))
                sendto(fd_, reply_.data(), reply_.size(), 0, reinterpret_cast<sockaddr *>(&from),
                       len);
        }
    }
    void serve_tcp()
    {
        char buf[2048];
        while (!stop_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            ssize_t n;
            while ((n = recv(c, buf, sizeof buf, 0)) > 0)
                if (is_report(buf, n))
                    send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    bool udp_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::string reply_;
    std::atomic<bool> stop_{false};
    double cpu_seconds_ = 0;
    std::thread thread_;
};

} // namespace report_reference
