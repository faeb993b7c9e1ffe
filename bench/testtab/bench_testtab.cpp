// Report throughput of the open test tab, under the offscreen platform,
// against a minimal reference server that gives the same fixed reply with
// plain sockets, in the same run and with the same client:
//   - UDP: reports answered per second, a few in flight at a time;
//   - TCP: reports answered per second with one connection per report;
//   - replies lost on each;
//   - resident memory (VmRSS) of the process before, after 10,000 and after
//     many reports over TCP (each one also adds a line to the log pane).
// Figures, not a test. Ratios travel better than absolute rates.
//
//   bench_testtab [--reports N] [--memory-reports N] [--udp-window N]
//                 [--rounds N] [--only udp,tcp,memory]
//
// --udp-window is the number of UDP reports in flight at once (default 8).
// --rounds runs the UDP and TCP comparisons that many times (default 3) and
// prints the min, median and max of their ratios; --only picks the parts.
#include "bench/bare_discovery.h"
#include "bench/report_reference.h"
#include "bench/startup_compare.h"
#include "site/report.h"
#include "tavrin/widget.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using report_reference::loopback;
using report_reference::ReferenceServer;
using report_reference::thread_cpu_seconds;

const std::string reply_end = "\"message\":\"\"}\r\n";

std::string report_text(int n)
{
    return "GET /qa/mcardsea?k1=" + std::to_string(10000000 + n) +
           "&k2=1&k3=SN01&k4=11&k5=86400 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

struct Outcome {
    int answered = 0;
    int lost = 0;
    double seconds = 0;
    // Processor time (user and system) of the serving thread over the run.
    double cpu_seconds = 0;
    double rate() const { return seconds > 0 ? answered / seconds : 0; }
    double cpu_us_per_report() const { return answered > 0 ? cpu_seconds * 1e6 / answered : 0; }
};

// UDP client: up to `window` reports in flight; a reply that does not come
// within 200 ms is counted lost.
Outcome udp_client(quint16 port, int count, int window = 8)
{
    Outcome o;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = loopback(port);
    int sent = 0, in_flight = 0;
    char buf[2048];
    QElapsedTimer t;
    t.start();
    while (sent < count || in_flight > 0) {
        while (sent < count && in_flight < window) {
            const std::string r = report_text(sent++);
            sendto(fd, r.data(), r.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
            ++in_flight;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) {
            o.lost += in_flight;
            in_flight = 0;
            continue;
        }
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n > 0 && std::string(buf, size_t(n)).find(reply_end) != std::string::npos) {
            ++o.answered;
            --in_flight;
        }
    }
    o.seconds = t.nsecsElapsed() / 1e9;
    close(fd);
    return o;
}

// TCP client: for each report a new connection, the report, the whole reply,
// and a close; two seconds without the reply count it lost.
Outcome tcp_client(quint16 port, int count)
{
    Outcome o;
    const sockaddr_in to = loopback(port);
    char buf[2048];
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        bool ok = connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0;
        const std::string r = report_text(i);
        ok = ok && send(fd, r.data(), r.size(), MSG_NOSIGNAL) == ssize_t(r.size());
        std::string got;
        while (ok && got.find(reply_end) == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0)
                break;
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.append(buf, size_t(n));
        }
        if (got.find(reply_end) != std::string::npos)
            ++o.answered;
        else
            ++o.lost;
        close(fd);
    }
    o.seconds = t.nsecsElapsed() / 1e9;
    return o;
}

// Runs `client` on a thread of its own while the window's event loop serves.
Outcome against_window(const std::function<Outcome()> &client)
{
    Outcome o;
    QEventLoop loop;
    std::thread t([&] {
        o = client();
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    const double start = thread_cpu_seconds();
    loop.exec();
    const double cpu = thread_cpu_seconds() - start;
    t.join();
    o.cpu_seconds = cpu;
    return o;
}

// A port that is free now: the tab takes no port 0, so the system's pick is
// asked for first and handed to the tab as typed text.
quint16 free_port(bool udp)
{
    const int fd = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t len = sizeof a;
    const bool ok = bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0;
    close(fd);
    return ok ? ntohs(a.sin_port) : 0;
}

quint16 open_tab(Widget &w, int kind)
{
    const quint16 port = free_port(kind == 2);
    w.findChild<QComboBox *>("comboBox_type")->setCurrentIndex(kind);
    w.findChild<QLineEdit *>("lineEdit_port")->setText(QString::number(port));
    w.findChild<QPushButton *>("pushButton_open")->click();
    if (!w.findChild<QPushButton *>("pushButton_close")->isEnabled()) {
        std::fprintf(stderr, "the test tab did not open on port %u\n", unsigned(port));
        std::exit(1);
    }
    return port;
}

void close_tab(Widget &w)
{
    w.findChild<QPushButton *>("pushButton_close")->click();
}

void print(const char *what, const Outcome &tab, const Outcome &ref)
{
    std::printf("%-4s tab %9.0f reports/s (%d answered, %d lost)   reference %9.0f reports/s "
                "(%d answered, %d lost)   tab/reference %.3f   processor time per report: tab "
                "%.1f us, reference %.1f us\n",
                what, tab.rate(), tab.answered, tab.lost, ref.rate(), ref.answered, ref.lost,
                ref.rate() > 0 ? tab.rate() / ref.rate() : 0.0, tab.cpu_us_per_report(),
                ref.cpu_us_per_report());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    int reports = 5000, memory_reports = 100000, udp_window = 8, rounds = 3;
    QString only = QStringLiteral("udp,tcp,memory");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--reports"))
            reports = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--memory-reports"))
            memory_reports = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--udp-window"))
            udp_window = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--rounds"))
            rounds = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--only"))
            only = args.at(i + 1);
    }
    const QStringList parts = only.split(QLatin1Char(','));

    Widget w;
    w.show();
    app.processEvents();
    std::printf("bench_testtab --reports %d --memory-reports %d --udp-window %d --rounds %d "
                "--only %s (QT_QPA_PLATFORM=%s)\n",
                reports, memory_reports, udp_window, rounds, qPrintable(only),
                qgetenv("QT_QPA_PLATFORM").constData());

    // Tab and reference take turns, so that a change in the machine's load
    // touches both sides of a ratio alike.
    // Per kind: reports/s of the tab over the reference's, and the
    // reference's processor time per report over the tab's (less touched by
    // other load, since a thread that waits for the processor uses none).
    struct Ratios {
        std::vector<double> rate, cpu;
        void add(const Outcome &tab, const Outcome &ref)
        {
            rate.push_back(ref.rate() > 0 ? tab.rate() / ref.rate() : 0.0);
            cpu.push_back(tab.cpu_us_per_report() > 0
                              ? ref.cpu_us_per_report() / tab.cpu_us_per_report()
                              : 0.0);
        }
    } udp_ratios, tcp_ratios;
    for (int round = 0; round < rounds; ++round) {
        if (parts.contains(QLatin1String("udp"))) {
            const quint16 port = open_tab(w, 2);
            const Outcome tab =
                against_window([&] { return udp_client(port, reports, udp_window); });
            close_tab(w);
            Outcome ref;
            {
                ReferenceServer server(true);
                ref = udp_client(server.port(), reports, udp_window);
                server.stop();
                ref.cpu_seconds = server.cpu_seconds();
            }
            print("UDP", tab, ref);
            udp_ratios.add(tab, ref);
        }
        if (parts.contains(QLatin1String("tcp"))) {
            // One connection per report.
            const quint16 port = open_tab(w, 0);
            const Outcome tab = against_window([&] { return tcp_client(port, reports); });
            close_tab(w);
            Outcome ref;
            {
                ReferenceServer server(false);
                ref = tcp_client(server.port(), reports);
                server.stop();
                ref.cpu_seconds = server.cpu_seconds();
            }
            print("TCP", tab, ref);
            tcp_ratios.add(tab, ref);
        }
    }
    for (const auto &[name, ratios] :
         {std::make_pair("UDP", udp_ratios), std::make_pair("TCP", tcp_ratios)}) {
        if (ratios.rate.empty())
            continue;
        const bare_discovery::Spread r = bare_discovery::spread(ratios.rate);
        const bare_discovery::Spread c = bare_discovery::spread(ratios.cpu);
        std::printf("%s tab/reference over %zu rounds: min %.3f, median %.3f, max %.3f   "
                    "(processor time, reference/tab: min %.3f, median %.3f, max %.3f)\n",
                    name, ratios.rate.size(), r.min, r.median, r.max, c.min, c.median, c.max);
    }
    if (!parts.contains(QLatin1String("memory")))
        return 0;

    // Memory: many reports over TCP, each logged; read after the first
    // 10,000 and again at the end (a bounded log stays flat between the two).
    auto *log = w.findChild<QPlainTextEdit *>("plainTextEdit_result");
    QTest::qWait(100); // lines still held back from the bursts above land first
    log->clear();
    app.processEvents();
    const long before = startup_compare::residentKb();
    const quint16 port = open_tab(w, 0);
    const int first = qMin(10000, memory_reports);
    Outcome mem = against_window([&] { return tcp_client(port, first); });
    app.processEvents();
    const long at_first = startup_compare::residentKb();
    const Outcome rest = against_window([&] { return tcp_client(port, memory_reports - first); });
    mem.answered += rest.answered;
    mem.lost += rest.lost;
    // Whatever the window still holds back is shown before the count.
    QTest::qWait(100);
    const long after = startup_compare::residentKb();
    std::printf("VmRSS before %ld KiB, after %d TCP reports %ld KiB (+%ld KiB), after %d %ld KiB "
                "(+%ld KiB, %.2f KiB per report; %d answered, %d lost, %d log lines)\n",
                before, first, at_first, at_first - before, memory_reports, after, after - before,
                memory_reports > 0 ? double(after - before) / memory_reports : 0.0, mem.answered,
                mem.lost, log->blockCount());
    close_tab(w);
    return 0;
}
