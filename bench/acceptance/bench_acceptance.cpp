// Site acceptance throughput: READERS simulated readers, each at a loopback
// address of its own, send REPORTS card reports each over TCP, one connection
// per report, all readers at once (readersim --senders). Measured with the
// same client, in the same run, against:
//   - the bare reference server (bench/report_reference.h), the floor;
//   - the Site tab's receiver in a shown window (acceptance mode);
//   - `readerctl listen --http`, a process of its own.
// Prints reports answered per second, replies lost, and each receiver's rate
// over the reference's; then the resident memory (VmRSS) growth of the Site
// tab and of readerctl between the first batch of reports and MEMORY reports;
// then `readerctl listen` while IDLE connections that send nothing are held
// open (each one the receiver closes is opened again at once) against
// `readerctl listen` alone, in the same rounds, with the processor time each
// used. Figures, not a test. Runs inside a network
// namespace of its own (bench/ acceptance/run makes it), where every 127.x.y.z address is loopback.
//
//   bench_acceptance --readersim PATH --readerctl PATH [--readers N] [--reports N]
//                    [--rounds N] [--memory-reports N] [--idle N]
#include "bench/report_reference.h"
#include "site/reportreceiver.h"
#include "tavrin/sitetab.h"
#include "tavrin/sitetab_acceptance.h"
#include "tavrin/widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace
{

QString readersim, readerctl;
int readers = 1000, reports = 10;

struct Outcome {
    qint64 sent = 0, answered = 0;
    double seconds = 0;
    QString why; // the readers' reasons for the reports lost
    double rate() const { return seconds > 0 ? answered / seconds : 0; }
    qint64 lost() const { return sent - answered; }
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

// Runs the simulated readers against `port` on 127.0.0.1, serving the event
// loop meanwhile. The time is readersim's own, from its first send to the last
// reply: its start-up is no part of any receiver's figure. Quiet, it prints
// nothing per report, so the receiver's event loop reads nothing from it.
Outcome runReaders(quint16 port)
{
    QProcess sim;
    QEventLoop loop;
    QObject::connect(&sim, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    sim.start(readersim,
              {QStringLiteral("--report"), QStringLiteral("127.0.0.1:%1").arg(port),
               QStringLiteral("--from"), QStringLiteral("127.2.0.1"), QStringLiteral("--senders"),
               QString::number(readers), QStringLiteral("--count"), QString::number(reports),
               QStringLiteral("--rate"), QStringLiteral("100000"),
               // A reply late on a loaded machine is no reply lost.
               QStringLiteral("--reply-timeout"), QStringLiteral("30000"),
               QStringLiteral("--quiet")});
    loop.exec();
    Outcome o;
    const QString text = QString::fromLocal8Bit(sim.readAllStandardOutput());
    const auto m =
        QRegularExpression(QStringLiteral("reports sent (\\d+), replies (\\d+) in ([0-9.]+) s"))
            .match(text);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "readersim said: %s%s\n", qPrintable(text),
                     sim.readAllStandardError().constData());
        std::exit(1);
    }
    o.sent = m.captured(1).toLongLong();
    o.answered = m.captured(2).toLongLong();
    o.seconds = m.captured(3).toDouble();
    // Why reports were lost, as the readers saw it.
    QMap<QString, int> reasons;
    const QRegularExpression failure(QStringLiteral("^report \\d+: (.*)$"),
                                     QRegularExpression::MultilineOption);
    for (auto it = failure.globalMatch(text); it.hasNext();)
        ++reasons[it.next().captured(1)];
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        o.why += QStringLiteral("%1 x \"%2\"; ").arg(it.value()).arg(it.key());
    return o;
}

qint64 rssKiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// readerctl listen as a process of its own, ready once it says it listens.
// Its line per report goes to a file, not into this process: held in a
// QProcess buffer it would count as the Site tab's memory.
struct Listener {
    QProcess process;
    QTemporaryFile output;
    quint16 port = freePort();
    bool start()
    {
        if (!output.open())
            return false;
        process.setStandardOutputFile(output.fileName());
        process.start(readerctl,
                      {QStringLiteral("listen"), QStringLiteral("--http"), QString::number(port)});
        QElapsedTimer t;
        t.start();
        QByteArray err;
        process.setReadChannel(QProcess::StandardError);
        while (!err.contains("listening on") && t.elapsed() < 30000) {
            process.waitForReadyRead(500);
            err += process.readAllStandardError();
        }
        return err.contains("listening on");
    }
    // The processor time it has used so far (user and system), in seconds:
    // on a loaded machine a steadier figure of its own cost than a rate.
    double cpuSeconds() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray stat = f.readAll();
        // The fields after the command name, which is in parentheses.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return -1;
        return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) /
               double(::sysconf(_SC_CLK_TCK));
    }
    // Ctrl-C, then its summary's first line.
    QString stop()
    {
        ::kill(pid_t(process.processId()), SIGINT);
        process.waitForFinished(30000);
        output.seek(0);
        return QString::fromLocal8Bit(output.readAll()).trimmed();
    }
};

// The line of readerctl's summary that counts reports and senders.
QString summaryLine(const QString &output)
{
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &l : lines)
        if (l.contains(QLatin1String(" report(s) from ")))
            return l;
    return QStringLiteral("(no summary)");
}

// Connections that send nothing, held open to `port` on 127.0.0.1: each one
// the server closes is opened again.
class IdleHolder
{
public:
    IdleHolder(quint16 port, int count) : port_(port)
    {
        for (int i = 0; i < count; ++i) {
            sockets_.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket *s = sockets_.back().get();
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                ++reopened_;
                QTimer::singleShot(0, s,
                                   [this, s] { s->connectToHost(QHostAddress::LocalHost, port_); });
            });
            s->connectToHost(QHostAddress::LocalHost, port_);
        }
    }
    int connected() const
    {
        return int(std::count_if(sockets_.begin(), sockets_.end(), [](const auto &s) {
            return s->state() == QAbstractSocket::ConnectedState;
        }));
    }
    qint64 reopened() const { return reopened_; }

private:
    quint16 port_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
    qint64 reopened_ = 0;
};

// A run that lost reports did less work than its reference: no ratio is printed for it.
bool comparable(const Outcome &o, const Outcome &ref)
{
    return o.lost() == 0 && ref.lost() == 0 && ref.rate() > 0;
}

void print(const char *what, const Outcome &o, const Outcome &ref)
{
    std::printf("%-16s %8.0f reports/s  (%lld answered, %lld lost, %.2f s)   over reference ", what,
                o.rate(), o.answered, o.lost(), o.seconds);
    if (comparable(o, ref))
        std::printf("%.3f\n", o.rate() / ref.rate());
    else
        std::printf("none (reports were lost)\n");
    if (!o.why.isEmpty())
        std::printf("                 lost: %s\n", qPrintable(o.why));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The idle connections held are descriptors of this process.
    site::raiseDescriptorLimit();
    int rounds = 2, memoryReports = 100000, idle = 1024;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &a = args.at(i), &v = args.at(i + 1);
        if (a == QLatin1String("--readersim"))
            readersim = v;
        else if (a == QLatin1String("--readerctl"))
            readerctl = v;
        else if (a == QLatin1String("--readers"))
            readers = qMax(1, v.toInt());
        else if (a == QLatin1String("--reports"))
            reports = qMax(1, v.toInt());
        else if (a == QLatin1String("--rounds"))
            rounds = qMax(1, v.toInt());
        else if (a == QLatin1String("--memory-reports"))
            memoryReports = qMax(0, v.toInt());
        else if (a == QLatin1String("--idle"))
            idle = qMax(0, v.toInt());
    }
    if (readersim.isEmpty() || readerctl.isEmpty()) {
        std::fprintf(stderr, "give --readersim PATH and --readerctl PATH\n");
        return 2;
    }
    std::printf("bench_acceptance --readers %d --reports %d --rounds %d --memory-reports %d "
                "--idle %d (QT_QPA_PLATFORM=%s)\n",
                readers, reports, rounds, memoryReports, idle,
                qgetenv("QT_QPA_PLATFORM").constData());

    Widget window;
    window.show();
    app.processEvents();
    SiteTab *tab = window.findChild<SiteTab *>();
    SiteAcceptance *acceptance = tab->acceptance();

    // The three take turns, so that a change in the machine's load touches
    // every side of a ratio alike.
    std::vector<double> tabRatios, ctlRatios;
    for (int round = 0; round < rounds; ++round) {
        Outcome ref;
        {
            report_reference::ReferenceServer server(false, 1024);
            ref = runReaders(server.port());
        }
        print("reference", ref, ref);

        const quint16 port = freePort();
        if (!acceptance->startListening(site::ReportKind::TcpHttp, port))
            return 1;
        const Outcome tabRun = runReaders(port);
        acceptance->stopListening();
        print("Site tab", tabRun, ref);
        std::printf("                 Site tab receiver: %lld answered, %lld connections refused "
                    "over its bound\n",
                    acceptance->receiver()->answered(),
                    acceptance->receiver()->refusedConnections());
        if (comparable(tabRun, ref))
            tabRatios.push_back(tabRun.rate() / ref.rate());

        Listener ctl;
        if (!ctl.start())
            return 1;
        const Outcome ctlRun = runReaders(ctl.port);
        const QString summary = ctl.stop();
        print("readerctl listen", ctlRun, ref);
        std::printf("                 readerctl: %s\n", qPrintable(summaryLine(summary)));
        if (comparable(ctlRun, ref))
            ctlRatios.push_back(ctlRun.rate() / ref.rate());
    }
    // The median of the rounds that lost nothing, or none.
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return QStringLiteral("none (every round lost reports)");
        std::sort(v.begin(), v.end());
        return QString::number(v[v.size() / 2], 'f', 3);
    };
    std::printf("over the reference, median of the rounds that lost nothing (of %d): Site tab "
                "%s (%zu rounds), readerctl listen %s (%zu rounds)\n",
                rounds, qPrintable(median(tabRatios)), tabRatios.size(),
                qPrintable(median(ctlRatios)), ctlRatios.size());

    if (idle > 0) {
        // Alone and with the idle connections, taking turns.
        std::vector<double> idleRatios, cpuRatios;
        for (int round = 0; round < rounds; ++round) {
            Listener alone;
            if (!alone.start())
                return 1;
            const Outcome bare = runReaders(alone.port);
            const double bareCpu = alone.cpuSeconds();
            alone.stop();
            print("readerctl listen", bare, bare);
            std::printf("                 readerctl used %.2f s of processor time\n", bareCpu);
            Listener busy;
            if (!busy.start())
                return 1;
            IdleHolder holder(busy.port, idle);
            QElapsedTimer wait;
            wait.start();
            while (holder.connected() < idle && wait.elapsed() < 30000)
                app.processEvents(QEventLoop::WaitForMoreEvents, 100);
            const int held = holder.connected();
            const Outcome withIdle = runReaders(busy.port);
            const qint64 reopened = holder.reopened();
            const double busyCpu = busy.cpuSeconds();
            const QString summary = busy.stop();
            std::printf("with %d idle held (%lld reopened after the receiver closed them)\n", held,
                        reopened);
            print("readerctl listen", withIdle, bare);
            std::printf("                 readerctl: %s; %.2f s of processor time (%.2f x alone)\n",
                        qPrintable(summaryLine(summary)), busyCpu,
                        bareCpu > 0 ? busyCpu / bareCpu : 0.0);
            idleRatios.push_back(bare.rate() > 0 ? withIdle.rate() / bare.rate() : 0);
            cpuRatios.push_back(bareCpu > 0 ? busyCpu / bareCpu : 0);
        }
        std::sort(idleRatios.begin(), idleRatios.end());
        std::sort(cpuRatios.begin(), cpuRatios.end());
        std::printf("readerctl listen with %d idle connections held over without, median of %d "
                    "rounds: %.3f (its processor time: %.2f x)\n",
                    idle, rounds, idleRatios[idleRatios.size() / 2],
                    cpuRatios[cpuRatios.size() / 2]);
    }

    if (memoryReports == 0)
        return 0;
    // Memory: the first batch warms up; growth is counted from there on.
    const int batch = readers * reports;
    const int batches = qMax(2, (memoryReports + batch - 1) / batch);
    const quint16 port = freePort();
    acceptance->startListening(site::ReportKind::TcpHttp, port);
    Listener ctl;
    if (!ctl.start())
        return 1;
    qint64 tabFirst = 0, ctlFirst = 0, lost = 0;
    for (int b = 0; b < batches; ++b) {
        const Outcome t = runReaders(port);
        const Outcome c = runReaders(ctl.port);
        lost += t.lost() + c.lost();
        acceptance->flush();
        app.processEvents();
        if (b == 0) {
            tabFirst = rssKiB(QCoreApplication::applicationPid());
            ctlFirst = rssKiB(ctl.process.processId());
        }
    }
    const qint64 tabLast = rssKiB(QCoreApplication::applicationPid());
    const qint64 ctlLast = rssKiB(ctl.process.processId());
    const QString summary = ctl.stop();
    acceptance->stopListening();
    std::printf("memory over %d reports each (%lld lost): Site tab window %lld KiB -> %lld KiB "
                "(%+lld KiB after the first %d), readerctl listen %lld KiB -> %lld KiB (%+lld "
                "KiB)\n                 readerctl: %s\n",
                batches * batch, lost, tabFirst, tabLast, tabLast - tabFirst, batch, ctlFirst,
                ctlLast, ctlLast - ctlFirst, qPrintable(summaryLine(summary)));
    return 0;
}
