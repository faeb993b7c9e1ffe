/*
 * Prints the progress of a report run and, when no readers are emulated beside it, ends the
 * program with its result. The handlers are connected before the sender starts, so that no early
 * signal is lost. They use the application as context and hold no reference to the plan.
 */
#include "readersim/reportrun.h"

#include "readersim/console.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace readersim
{

namespace
{

// The first line of a request or reply.
QString firstLine(const QByteArray &text)
{
    return QString::fromLatin1(text.left(text.indexOf('\r')));
}

} // namespace

void startReports(ReportSender &sender, const ReportSender::Plan &plan, bool quiet,
                  bool alsoReaders)
{
    QCoreApplication *app = QCoreApplication::instance();
    const bool log = !quiet;
    // Report numbers count from 0 in the signals and from 1 in the output.
    QObject::connect(&sender, &ReportSender::reportSent, app, [log](int i, const QByteArray &req) {
        if (log)
            say(QStringLiteral("report %1 sent: %2").arg(i + 1).arg(firstLine(req)));
    });
    QObject::connect(
        &sender, &ReportSender::replyReceived, app, [log](int i, const QByteArray &reply) {
            if (log)
                say(QStringLiteral("reply to report %1: %2").arg(i + 1).arg(firstLine(reply)));
        });
    // Failures are printed even in quiet mode.
    QObject::connect(&sender, &ReportSender::failed, app, [](int i, const QString &e) {
        say(QStringLiteral("report %1: %2").arg(i + 1).arg(e));
    });
    // The time from the first send to the last reply, without the program's own
    // start: what a benchmark compares receivers by.
    auto *clock = new QElapsedTimer;
    QObject::connect(&sender, &ReportSender::finished, app,
                     [alsoReaders, clock](int sent, int replies) {
                         say(QStringLiteral("reports sent %1, replies %2 in %3 s")
                                 .arg(sent)
                                 .arg(replies)
                                 .arg(clock->nsecsElapsed() / 1e9, 0, 'f', 3));
                         // The clock outlives this function and is freed here, so `finished` must
                         // come only once per call of startReports.
                         delete clock;
                         // With readers running the program goes on; otherwise it exits with 0
                         // only when replies equal reports sent.
                         if (!alsoReaders)
                             QCoreApplication::exit(replies == sent ? 0 : 1);
                     });
    clock->start();
    sender.start(plan);
}

} // namespace readersim
