// readersim: emulates network access-control readers on this host, for tests
// and for people without hardware; also a tiny client (--search, --get) and a
// card-report sender (--report). `readersim --help` tells it all.
#include "clientrun.h"
#include "console.h"
#include "options.h"
#include "reportrun.h"
#include "simulatorrun.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace readersim;

namespace
{

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGINT and SIGTERM end the event loop, so that the program ends cleanly.
void quitOnSignals(QCoreApplication &app)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC) != 0)
        return;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    auto *n = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(n, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("readersim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(READERTOOLS_VERSION));

    Options o;
    if (const auto error = parseOptions(app, o))
        return fail(*error);
    switch (o.mode) {
    case Options::Mode::Search:
        return runSearch(o.target, o.searchPort, o.waitMs, o.expect);
    case Options::Mode::Get:
        return runGet(o.target, o.commandPort, o.waitMs);
    case Options::Mode::SaveDefault:
        return saveDefaultBlock(o);
    case Options::Mode::Run:
        break;
    }

    Simulator sim;
    QString error;
    if (!prepareSimulator(sim, o, error))
        return fail(error);
    quitOnSignals(app);
    if (!o.specs.empty() && !sim.start(o.searchPort, o.commandPort, &error))
        return fail(error);

    ReportSender sender;
    if (o.report)
        startReports(sender, *o.report, o.quiet, !o.specs.empty());

    if (!o.specs.empty())
        say(QStringLiteral("readersim ready: %1 reader(s), search port %2, command port %3")
                .arg(sim.readerCount())
                .arg(sim.searchPort())
                .arg(sim.commandPort()));
    return app.exec();
}
