// readerctl: configures a whole site of readers from the command line. This
// file picks the command; the commands parse their arguments and print, the
// work itself is the site library's.
#include "readerctl/commands.h"
#include "readerctl/common.h"
#include "readerctl/jsonreport.h"

#include <QCoreApplication>

using namespace readerctl;

namespace
{

const char *HELP = R"(Usage: readerctl COMMAND [ARGUMENTS] [OPTIONS]

Configures network access-control readers from the command line: finds them,
reads and saves their parameter blocks, sets fields by name and proves by
reading back that each reader holds them, restores backups, compares blocks,
and applies a site plan to many readers at once. It talks from a free UDP
port of its own, so it runs beside tavrin or varnel on the same computer.

Commands:
  discover [--timeout MS] [--scan CIDR]... [--firmware] [--json [--fields]|--csv]
                         list the readers that answer a search
  fields [--json]        list every named field of the parameter block
  get READER [--json] [--raw FILE [--force]]
                         print every field of a reader
  set READER FIELD=VALUE... [--dry-run] [--no-verify] [--json]
                         set fields on a reader and verify them
  backup READER FILE [--force] [--json]
                         save a reader's 720-byte block to FILE
  restore READER FILE [--with-network] [--dry-run] [--json]
                         write a saved block back, network group only if asked
  diff A B               fields that differ between readers or block files
                         (exit status 1 when they differ, as diff's)
  apply PLAN.csv [--jobs N] [--dry-run] [--report FILE [--replace-report]] [--json]
                         set the fields of a site plan on many readers
  listen (--http|--tcp|--udp) PORT [--expect PLAN.csv|--expect-discovered]
         [--until-all] [--duration S] [--json]
                         answer the readers' card reports and say which
                         expected readers reported

READER is an IPv4 address or a reader's name; a name is looked up by a search
and must match exactly one reader. "readerctl COMMAND --help" explains a
command and its options.

Options of the commands that talk to readers:
  --timeout MS           reply time-out per request (default 300; for
                         discover: how long replies are collected, default 1000)
  --retries N            requests sent again after a time-out (default 2)
  --scan CIDR            also search this range for names (readers behind routers)
  --search-time MS       how long a search for a name collects replies (default 1000)
  --json                 print one JSON document on standard output (per reader:
                         name, address, changes before and after, verified, error);
                         messages stay on standard error, the exit status is the same

%1

Output files (backup, get --raw, apply --report) are checked before anything
is sent, never replace an existing file without --force (apply: --replace-report),
never follow a link,
and are written whole or not at all.

Examples:
  readerctl discover
  readerctl backup 192.0.2.11 r1.block
  readerctl set 192.0.2.11 server_addr=192.0.2.1 server_port=8080 output_type=WG26
  readerctl apply site.csv --jobs 32 --report result.csv
  readerctl listen --http 8080 --expect site.csv --until-all --duration 600

Other options:
  --help                 show this help
  --version              show the version)";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("readerctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(READERTOOLS_VERSION));

    QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return fail(EXIT_USAGE, QStringLiteral("give a command (readerctl --help lists them)"));
    const QString command = args.at(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        out(QString::fromLatin1(HELP).arg(QString::fromLatin1(EXIT_STATUS_HELP)));
        return EXIT_OK;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        out(QStringLiteral("readerctl %1").arg(QStringLiteral(READERTOOLS_VERSION)));
        return EXIT_OK;
    }
    // The parser of each command expects the program name first.
    args.removeAt(1);
    struct Command {
        const char *name;
        int (*run)(const QStringList &);
    };
    static const Command commands[] = {
        {"discover", runDiscover}, {"fields", runFields}, {"get", runGet},
        {"set", runSet},           {"backup", runBackup}, {"restore", runRestore},
        {"diff", runDiff},         {"apply", runApply},   {"listen", runListen},
    };
    for (const Command &c : commands) {
        if (command != QLatin1String(c.name))
            continue;
        const int code = c.run(args);
        // A program that asked for JSON gets a document also when the command
        // stopped before it had one (bad usage, a file it cannot read).
        if (code != EXIT_OK && args.contains(QStringLiteral("--json")) && !json::printed())
            json::print(json::failureDocument(command, lastFailure()));
        return code;
    }
    return fail(
        EXIT_USAGE,
        QStringLiteral("unknown command \"%1\" (readerctl --help lists them)").arg(command));
}
