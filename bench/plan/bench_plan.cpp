// The memory and time a site plan costs to check, against reading its file
// alone (the floor), for the plans a user could give: the most rows a plan
// may have, and files near the size limit that hold far more rows, or one
// line of commas. Each case runs in a child process of its own, so that its
// peak resident memory (VmHWM) is its own. Figures, not a test.
//
//   bench_plan [DIR]   (DIR: where the plan files are written, default /tmp)
#include "site/files.h"
#include "site/siteplan.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Scans the process's own status file for the VmHWM line, cuts off the six characters of the label
// and takes the first word of what remains. Gives -1 when the file can't be opened or has no such
// line.
long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// In a child: reads `path` (and with `parse`, checks it as a plan); prints
// "SECONDS PEAK_KIB ROWS_OR_ERROR" on `fd`.
void measure(const QString &path, bool parse, int fd)
{
    // The clock starts inside the child, so the cost of the fork is not counted.
    QElapsedTimer t;
    t.start();
    QByteArray text;
    const proto::FileResult r = site::readInputFile(path, site::PLAN_FILE_LIMIT, text);
    QString what = r.ok() ? QStringLiteral("read") : site::errorText(r);
    if (r.ok() && parse) {
        const site::SitePlan plan = site::parseSitePlan(text);
        // A refused plan reports the first entry of its error list, or the general error when that
        // list is empty, cut to 70 characters.
        what = plan.ok ? QStringLiteral("%1 rows").arg(plan.rows.size())
                       : QStringLiteral("refused: ") + plan.errors.value(0, plan.error).left(70);
    }
    // The free text goes in last, so a percent sign and digit in an error message can't be taken
    // for a placeholder by a later arg().
    const QByteArray line = QStringLiteral("%1 %2 %3\n")
                                .arg(t.nsecsElapsed() / 1e9, 0, 'f', 2)
                                .arg(peakKiB())
                                .arg(what)
                                .toUtf8();
    [[maybe_unused]] const ssize_t n = ::write(fd, line.constData(), size_t(line.size()));
}

// Forks, lets the child do the measuring and returns the one line it sent, without its newline.
// The result is empty if the pipe can't be made.
QString run(const QString &path, bool parse)
{
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return QString();
    const pid_t child = ::fork();
    // The child leaves through _exit, so it doesn't flush a copy of the parent's buffered stdout
    // and print earlier results twice.
    if (child == 0) {
        ::close(pipeFd[0]);
        measure(path, parse, pipeFd[1]);
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    QByteArray got;
    char buffer[512];
    ssize_t n;
    // Reading ends only when no write end is open, which is why the parent closes its own copy
    // first. The child is reaped after that.
    while ((n = ::read(pipeFd[0], buffer, sizeof buffer)) > 0)
        got.append(buffer, int(n));
    ::close(pipeFd[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(got).trimmed();
}

// The file is flushed and closed on return, so a child started afterwards reads all that was
// written.
bool write(const QString &path, const std::function<void(QFile &)> &fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    fill(f);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    // The margin leaves room for the fills below, which stop only once they have passed this size,
    // by up to about a chunk.
    const qint64 nearLimit = qint64(site::PLAN_FILE_LIMIT) - 8 * 1024 * 1024; // 120 MiB
    struct Case {
        const char *name;
        std::function<void(QFile &)> fill;
    };
    const Case cases[] = {
        {"the most rows a plan may have (100,000 rows, 3 fields)",
         [](QFile &f) {
             f.write("reader,server_port,output_type,buzzer\n");
             // Spreads the row number over three octets so that no reader repeats: row 70000
             // becomes 10.1.17.112.
             for (int i = 0; i < site::MAX_PLAN_ROWS; ++i)
                 f.write(QStringLiteral("10.%1.%2.%3,8080,WG26,off\n")
                             .arg(i >> 16)
                             .arg((i >> 8) & 255)
                             .arg(i & 255)
                             .toLatin1());
         }},
        {"120 MiB of short rows, each another reader (some 10 million)",
         [nearLimit](QFile &f) {
             f.write("reader,buzzer\n");
             QByteArray chunk;
             qint64 written = 0;
             for (int i = 0; written < nearLimit; ++i) {
                 char line[32];
                 const int n = std::snprintf(line, sizeof line, "R%08d,1\n", i);
                 // Each row is 12 bytes, so 120 MiB holds about 10.5 million of them.
                 chunk.append(line, n);
                 // Only flushed chunks count towards the size, so the loop ends just after a flush
                 // and no rows are left behind in the buffer.
                 if (chunk.size() >= (1 << 20)) {
                     written += f.write(chunk);
                     chunk.clear();
                 }
             }
         }},
        {"one line of 120 MiB of commas",
         [nearLimit](QFile &f) {
             const QByteArray chunk(1 << 20, ',');
             f.write("reader");
             // 120 passes of 1 MiB give a header of 125,829,121 fields, all but the first empty,
             // and no data rows.
             for (qint64 n = 0; n < nearLimit; n += chunk.size())
                 f.write(chunk);
             f.write("\n");
         }},
    };
    std::printf("bench_plan %s: per case seconds, peak memory (VmHWM) of a process that reads "
                "the file, and of one that reads and checks it as a plan\n",
                qPrintable(dir));
    for (const Case &c : cases) {
        const QString path = dir + QStringLiteral("/bench_plan.csv");
        if (!write(path, c.fill)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const QString floor = run(path, false);
        const QString plan = run(path, true);
        // Every case reuses this path, so the file goes once both children have read it.
        QFile::remove(path);
        // The second word is the peak. An empty result converts to 0, which the ratio below guards
        // against. With 130000 KiB for the read and 195000 for the check, it prints 65000 KiB
        // added, x1.50.
        const long floorKiB = floor.section(QLatin1Char(' '), 1, 1).toLong();
        const long planKiB = plan.section(QLatin1Char(' '), 1, 1).toLong();
        std::printf("%s\n  read only:   %s s, %s KiB\n  read+check:  %s s, %s KiB: %s\n"
                    "  checking added %ld KiB (x%.2f the read alone)\n",
                    c.name, qPrintable(floor.section(QLatin1Char(' '), 0, 0)),
                    qPrintable(floor.section(QLatin1Char(' '), 1, 1)),
                    qPrintable(plan.section(QLatin1Char(' '), 0, 0)),
                    qPrintable(plan.section(QLatin1Char(' '), 1, 1)),
                    qPrintable(plan.section(QLatin1Char(' '), 2)), planKiB - floorKiB,
                    floorKiB > 0 ? double(planKiB) / double(floorKiB) : 0.0);
    }
    return 0;
}
