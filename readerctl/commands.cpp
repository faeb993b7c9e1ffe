// The readerctl commands, one entry each: the general help lists them from
// here, "readerctl COMMAND --help" prints its entry's text above the options
// the command declares, and main() runs the entry named on the command line.
// A new command is one entry here and its run function.
#include "readerctl/commands.h"

#include "readerctl/common.h"

namespace readerctl
{

// The run functions, each beside the commands of its kind.
int runDiscover(const Command &command, const QStringList &arguments);
// Works on the field table and not on a reader: its synopsis has no READER and no READER_OPTIONS,
// and its statuses are 0 and 2, without a 1 for a reader that failed. The names it lists are also
// what set, diff and the header row of an apply plan use, so renaming a field changes what users
// must type in all of these.
int runFields(const Command &command, const QStringList &arguments);
// The --raw file is checked before the reader is asked, so a file that exists without --force ends
// with status 2 and no traffic. Status 3 is kept for the later case, where the read succeeded and
// only the save failed, so a script can tell the two apart.
int runGet(const Command &command, const QStringList &arguments);
// The order of the steps matters. Values are checked before anything is sent, so a typing error
// cannot leave a reader half changed. The block is read next, because a set command carries its
// whole part of the block and the fields not named must go back as they were. The network group
// goes last, since a new ip moves the reader and commands still to come would be sent to an
// address it has left; the read-back then uses the new one.
int runSet(const Command &command, const QStringList &arguments);
// Checks which reader answers both before and after the read, so that a block is not saved under
// the name of another reader that took over the address in between. FILE is checked before the
// reader is asked. Here --force means replacing a file, while for set, restore and apply it means
// moving a reader out of reach.
int runBackup(const Command &command, const QStringList &arguments);
// Leaves the network group alone unless asked, because a saved block holds the address of the
// reader it came from: written to a second reader, it would give both the same address. Groups
// that already match are not sent, so restoring a block onto a reader that holds it has nothing to
// write.
int runRestore(const Command &command, const QStringList &arguments);
// Status 1 means "they differ" here, as with diff, so a reader that does not answer ends with 2,
// where get and backup end with 1. A script must not read the statuses of these commands alike.
// Anything that exists as a path is taken as a file first, so a reader whose name is also a file
// in the current folder is not asked.
int runDiff(const Command &command, const QStringList &arguments);
// The plan is accepted or refused as a whole before anything is sent, so one bad cell cannot leave
// a site half configured. An empty cell leaves the field as it is and does not clear it: in the
// example plan the first row's ip is empty, so that reader keeps its address. Replacing the report
// has an option of its own, --replace-report, because --force already means moving a reader out of
// reach.
int runApply(const Command &command, const QStringList &arguments);
// What counts as success depends on the options: with expected readers each of them must report,
// without them a single report is enough. The sender's address is matched before the SN, so a
// report that comes from one expected reader's address but names another counts for the one at the
// address. Without --duration or --until-all the run goes on until Ctrl-C.
int runListen(const Command &command, const QStringList &arguments);
// Takes no READER_OPTIONS, as it prints what was recorded and asks no reader. Status 1 is tied to
// a READER being given and having no records, which lets a script notice a mistyped name.
int runJournal(const Command &command, const QStringList &arguments);
// This is not a pure read: the blocks it reads are recorded and become the last known state. A
// change is therefore reported by one run, and the next compares with the changed block and finds
// no difference. A caller must act on the first result; the journal still keeps what changed.
int runDrift(const Command &command, const QStringList &arguments);
// Draws on the journal alone, so the report is only as recent as the last recorded write or read.
// Status 1 still leaves a written report behind; it is 2 and 3 that mean there is none. The ending
// of the --out name, .html or .pdf, tells which form is wanted.
int runReport(const Command &command, const QStringList &arguments);

namespace
{

// The options every command that talks to readers takes, as its synopsis
// shows them.
#define READER_OPTIONS "[--timeout MS] [--retries N] [--scan CIDR]... [--search-time MS]"

// The statuses of the commands whose work ends in a verified write.
#define WRITE_EXIT_STATUS                                                                          \
    "  1  a reader failed: not found, no reply or a bad reply, refused (its address\n"             \
    "     or name is shared, or a move where this computer cannot reach it without\n"              \
    "     --force), or it does not hold what was sent (not verified)\n"                            \
    "  2  bad usage or input: an unknown field, a bad value, an unreadable file, or\n"             \
    "     the journal cannot be opened; nothing was sent"

// An entry holds, in this order, the name, synopsis, summary, help text, exit statuses and run
// function; the order of the entries is the order of the general help. A newline inside a synopsis
// or summary is a layout break that generalHelp splits on, so long ones are broken by hand. The
// raw strings are printed as typed: \xNN in the text of discover is no escape, and a line's
// indentation shows. set and restore both end with WRITE_EXIT_STATUS, so a change to that macro
// changes the help of both.
const Command COMMANDS[] = {
    {"discover", "[--timeout MS] [--scan CIDR]... [--firmware] [--json [--fields]|--csv]",
     "list the readers that answer a search",
     R"(Searches for readers: a search by directed broadcast on every local IPv4
network, one to 255.255.255.255, and one to every address of each --scan range
(readers behind routers, which broadcasts do not reach). Replies are collected
until the time-out. One line per reader, sorted by address: name, address,
address mode, netmask, gateway, server address, server port, and with
--firmware the version each reader reports when asked afterwards. A reader
that answers on two networks or twice is listed once. Readers that share an
address or a name are marked "!" (--csv: its conflict column says why) and
named in a warning: readerctl refuses to write to them or back them up until
each has its own. Control characters in
names and texts are shown escaped (\xNN, \u{NNNN}); CSV cells that a
spreadsheet would take for a formula begin with an apostrophe. With --json
--fields each reader's block is read too and every field of it listed (a
reader that does not answer that read has an "error").

Examples:
  readerctl discover
  readerctl discover --scan 10.20.0.0/24 --scan 10.21.0.0/24 --timeout 2000
  readerctl discover --firmware
  readerctl discover --csv > readers.csv)",
     R"(Exit status:
  0  at least one reader answered
  1  no reader answered
  2  bad usage)",
     runDiscover},
    {"fields", "[--json]", "list every named field of the parameter block",
     R"(Lists every named field of the 720-byte parameter block: name, offset, width,
kind, the values it takes (with their names), and the set command that writes
it.

These names are used wherever readerctl names a field: get and diff print
them, set takes them as FIELD=VALUE, and a site plan for apply has them as its
column headers.

Kinds: integer (a whole number in a range), choice (one of the listed values,
by number or by name), flag (0/off or 1/on), ipv4 (a.b.c.d), text (at most
width - 1 bytes), affix (bytes written as hex digit pairs, or as text, as the
field's type field says).

Examples:
  readerctl fields
  readerctl fields --json)",
     R"(Exit status:
  0  the fields were listed
  2  bad usage)",
     runFields},
    {"get", "READER [--json] [--raw FILE [--force]]\n" READER_OPTIONS,
     "print every field of a reader",
     R"(Reads the reader's parameter block and prints every named field, one
"name = value" per line in block order; a value with a name shows it in
brackets (output_type = 6 (WG26)). READER is an IPv4 address or a reader's
name (looked up by a search; it must match exactly one reader).

Examples:
  readerctl get 192.0.2.11
  readerctl get R1 --json
  readerctl get 192.0.2.11 --raw r1.block)",
     R"(Exit status:
  0  the fields were printed (and the --raw FILE saved)
  1  the reader was not found, did not answer or gave a bad reply
  2  bad usage, or a --raw FILE that exists (without --force) or cannot be
     written; nothing was asked
  3  the fields were read, but the --raw FILE could not be written)",
     runGet},
    {"set",
     "READER FIELD=VALUE... [--dry-run] [--no-verify] [--force]\n"
     "[--json] [--no-journal]\n" READER_OPTIONS,
     "set fields on a reader and verify them",
     R"(Sets fields of one reader and proves, by reading them back, that it holds them.

Every value is checked before anything is sent (kind, range, allowed values,
text length): a bad value or an unknown field stops with exit status 2 and
nothing is sent. Then the reader's block is read, and only the set commands
whose part of the block changes are sent, one at a time, each waiting for its
acknowledgement; each carries the block as read with the new values in it.

The network fields (dhcp, ip, netmask, gateway, dns1, dns2, server_addr,
server_port, http_language) are sent last, by the set network command to port
24582, which names the reader by the name it gave. A change that leaves this
computer unable to reach the reader (a new ip on a network it has no address
on, a netmask that leaves it outside, no gateway for a reader behind a router)
is refused, since the reader could not be verified afterwards; --force moves
it all the same.

Last, the block is read back (from the new address after a change of ip) and
every field given must hold its new value: then "verified" is printed and the
exit status is 0. Any other byte that changed is reported as a warning.

Values: numbers in decimal; a choice by number or name (output_type=WG26,
uart_parity=none); flags as 0/1, off/on; addresses as a.b.c.d; affixes as hex
digit pairs (0d0a) or text, as their type field says (given in the same
command, or as the reader holds it). "readerctl fields" lists every field.

Examples:
  readerctl set 192.0.2.11 server_addr=192.0.2.1 server_port=8080
  readerctl set R1 output_type=WG26 buzzer=off
  readerctl set R1 tavrin_prefix_type=hex tavrin_prefix=0d0a
  readerctl set 192.0.2.11 ip=192.0.2.50 --dry-run)",
     "Exit status:\n"
     "  0  verified (--dry-run: planned, nothing sent; --no-verify: "
     "acknowledged)\n" WRITE_EXIT_STATUS,
     runSet},
    {"backup", "READER FILE [--force] [--json] [--no-journal]\n" READER_OPTIONS,
     "save a reader's 720-byte block to FILE",
     R"(Saves the reader's whole 720-byte parameter block to FILE, byte for byte (the
form readersim --block reads). restore puts it back; diff compares it. The
reader that answers at the address must be the one named (and alone there),
before and after the block is read; else nothing is saved (exit status 1).
FILE is checked before the reader is asked: a FILE that exists is kept (give
--force to replace it; it keeps its permissions), a link, a folder, a pipe or
a device is refused, and a new FILE is readable by its owner only. The file
is written whole or not at all.

Examples:
  readerctl backup 192.0.2.11 r1.block
  for r in $(readerctl discover --csv | tail -n +2 | cut -d, -f2); do
      readerctl backup "$r" "site-$r.block"; done)",
     R"(Exit status:
  0  the block was saved
  1  the reader was not found, did not answer, gave a bad reply, or is not
     the one named (or not alone at its address); nothing was saved
  2  bad usage, a FILE that exists (without --force) or cannot be written, or
     the journal cannot be opened; nothing was asked
  3  the block was read, but FILE could not be written)",
     runBackup},
    {"restore",
     "READER FILE [--with-network] [--dry-run] [--no-verify] [--force]\n"
     "[--json] [--no-journal]\n" READER_OPTIONS,
     "write a saved block back, network group only if asked",
     R"(Writes a saved block (as backup writes it) back to a reader: every group whose
part of the block differs between FILE and the reader is sent, then the block
is read back and verified. The network group (address mode, address, netmask,
gateway, DNS servers, server address and port, HTTP language) is left alone
unless --with-network is given; with it the reader moves to the file's
address and is verified there (a move that leaves this computer unable to
reach it is refused, as set refuses it, unless --force is given). Fields of a
group left alone that differ from FILE are listed at the end.

Examples:
  readerctl restore 192.0.2.12 r1.block
  readerctl restore R1 r1.block --with-network --dry-run)",
     "Exit status:\n"
     "  0  verified (--dry-run: planned, nothing sent; --no-verify: "
     "acknowledged)\n" WRITE_EXIT_STATUS,
     runRestore},
    {"diff", "A B " READER_OPTIONS,
     "fields that differ between readers or block files\n"
     "(exit status 1 when they differ, as diff's)",
     R"(Compares two parameter blocks and prints each named field that differs as
"field: a-value | b-value". A and B are each a block file (as backup writes
it) or a reader (an IPv4 address or a name). Anything that exists is taken as
a file; a name with a slash or a dot that is no address is taken as a file
that does not exist. Bytes that differ outside every named field are counted
on a last line.

Examples:
  readerctl diff r1.block 192.0.2.11
  readerctl diff R1 R2)",
     R"(Exit status (as diff's):
  0  the two blocks are the same
  1  they differ
  2  trouble: bad usage, a file missing or unreadable, a reader not found or
     not answering)",
     runDiff},
    {"apply",
     "PLAN.csv [--jobs N] [--dry-run] [--report FILE [--replace-report]]\n"
     "[--force] [--json] [--no-journal]\n" READER_OPTIONS,
     "set the fields of a site plan on many readers",
     R"(Applies a site plan: a CSV file whose header row is reader,FIELD,FIELD,...
and then one row per reader (an IPv4 address or a name). Each row's
non-empty cells are set on that reader as "readerctl set" does, verified by
reading back. Up to N readers are worked on at once.

The whole plan is checked before anything is sent: an unknown field, a bad
value, a reader given twice (exit status 2) or a reader that does not answer
a search (exit status 1) refuses it whole, naming line and column (columns
counted from 1) of every error (up to 20). Names are looked up by a search on
the local networks and the --scan ranges; addresses are searched one by one.
The cells are separated by commas. --force lets a row move its reader where
this computer cannot reach it, as set's --force does.

Progress goes to standard error: a bar (done/total, failures, rate) on a
terminal, a line per reader otherwise. At the end a table of each row's
reader, its name and address, and the result (verified, or the reason it
failed) is printed; --report writes it as CSV. The report file is checked
before anything is sent: one that exists is refused without --replace-report, the
plan itself always.

Example plan:
  reader,server_addr,server_port,output_type,ip
  192.0.2.11,192.0.2.1,8080,WG26,
  R2,192.0.2.1,8080,,192.0.2.52

Examples:
  readerctl apply site.csv --dry-run
  readerctl apply site.csv --jobs 32 --report result.csv)",
     R"(Exit status:
  0  every reader verified (--dry-run: every reader planned, nothing sent)
  1  the plan was refused because a reader did not answer a search, or a
     reader failed (its row of the table says why)
  2  bad usage or input: an unreadable plan, an unknown field, a bad value, a
     reader given twice, a --report FILE that exists (without
     --replace-report) or cannot be written, or the journal cannot be opened;
     nothing was sent
  3  the readers were worked on, but the --report FILE could not be written)",
     runApply},
    {"listen",
     "(--http|--tcp|--udp) PORT [--expect PLAN.csv|--expect-discovered]\n"
     "[--until-all] [--duration S] [--json] [--no-journal]\n" READER_OPTIONS,
     "answer the readers' card reports and say which\n"
     "expected readers reported",
     R"(Listens on PORT for the card reports of the readers and answers each with the
same fixed reply as tavrin's test tab: over TCP with HTTP framing (--http,
a request ends at its empty line), over TCP one report per line (--tcp), or
one report per UDP datagram (--udp). Every TCP connection is served at once
(at most 1024; later ones are refused and counted). One line per report:
time, sender address and port, SN, card, status, and the expected reader it
belongs to.

The expected readers are the reader column of a site plan (--expect: an
address or a name per row), or the readers that answer a search now
(--expect-discovered). A report belongs to the reader at its sender's address,
else to the reader its SN names. The run ends on Ctrl-C, after --duration
seconds, or, with --until-all, once every expected reader has reported; then
a summary says which reported and which did not.

Examples:
  readerctl listen --http 8080 --expect site.csv --until-all --duration 3600
  readerctl listen --udp 9000 --expect-discovered --json > reports.jsonl)",
     R"(Exit status:
  0  every expected reader reported (without expected readers: at least one
     report arrived)
  1  an expected reader did not report (without expected readers: no report
     arrived), or --expect-discovered found no reader
  2  bad usage, an unreadable plan, the port could not be opened, or the
     journal cannot be opened)",
     runListen},
    {"journal", "[READER] [--since TIME] [--json|--csv]",
     "what these tools did to readers, and what they\nfound changed",
     R"(Prints the journal: every write attempt of readerctl and tavrin (time in UTC,
the tool and its version, the user and host, the reader's name and address,
each field before → after with whether it was sent, acknowledged and
verified, the result and its warnings), and every block read by backup or
drift, with the fields that had changed since the reader's last known state.
READER (a name or an address) limits it to one reader; --since to a period.

The journal is one SQLite file, $XDG_DATA_HOME/reader-tools/journal.sqlite
(~/.local/share/reader-tools/ when XDG_DATA_HOME is not set), shared by every
readerctl and tavrin of the user. set, restore, apply and backup record in it
before anything is sent; when it cannot be opened or written they stop with
exit status 2 and send nothing, unless --no-journal is given.

Examples:
  readerctl journal
  readerctl journal DOOR-B15 --since 30d
  readerctl journal --since 2026-12-01 --csv > december.csv)",
     R"(Exit status:
  0  the journal was read
  1  nothing is recorded for the READER given
  2  bad usage, or the journal cannot be opened)",
     runJournal},
    {"drift", "[--json]\n" READER_OPTIONS,
     "readers changed since these tools last verified\nor read them",
     R"(Finds every reader (a search on the local networks, the limited broadcast and
the --scan ranges), reads its block and compares it with its last known state
in the journal: the last block these tools verified after a write or read
(backup, drift). Lists each reader whose fields changed (field: known → now),
readers never recorded before (new), and recorded readers in the networks
searched that do not answer (missing). The blocks read are recorded, so the
next drift compares with them; the journal keeps what changed.

Examples:
  readerctl drift
  readerctl drift --scan 10.20.0.0/24 --json)",
     R"(Exit status:
  0  no reader changed, none is new or missing
  1  drift: a reader changed, is new or missing, or could not be read
  2  bad usage, or the journal cannot be opened)",
     runDrift},
    {"report", "--out FILE.html|FILE.pdf [--since TIME] [--force]",
     "the handover report of the site, from the journal",
     R"(Writes the handover report from the journal: a summary (readers, networks,
firmware versions, how many were verified, failed or drifted), one row per
reader (name, address, DHCP, output, server, firmware, the last verified
write with who and when, first and last acceptance report), pictures of the
readers per network and firmware version and of the reports over time during
acceptance, and the journal of the period (--since; else all of it).
FILE.html stands alone, its pictures inside; FILE.pdf is printed A4. The
readers are not asked: run "readerctl drift" first for their state now.
A FILE that exists is kept unless --force is given.

Examples:
  readerctl drift && readerctl report --out handover.pdf --since 30d
  readerctl report --out site.html)",
     R"(Exit status:
  0  the report was written
  1  the report was written, but the journal knows no reader yet
  2  bad usage, or the journal cannot be opened
  3  the report could not be written)",
     runReport},
};

// A template for QString::arg: generalHelp puts the command list at %1 and the summary of the exit
// statuses at %2. Any other percent sign followed by a digit would be taken as a marker too, so
// none may be added to the text. Each marker stands at the start of its own line because the
// inserted text brings its own indentation. The defaults named here (300, 1000 and 2) are plain
// words of the text and not taken from constants, so they have to be changed by hand when the
// options change.
const char *const GENERAL_HELP = R"(Usage: readerctl COMMAND [ARGUMENTS] [OPTIONS]

Configures network access-control readers from the command line: finds them,
reads and saves their parameter blocks, sets fields by name and proves by
reading back that each reader holds them, restores backups, compares blocks,
and applies a site plan to many readers at once. It talks from a free UDP
port of its own, so it runs beside tavrin or varnel on the same computer.

Commands:
%1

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

%2
"readerctl COMMAND --help" lists the statuses that command ends with.

Output files (backup FILE, get --raw, apply --report, report --out) are checked
before anything is sent and never follow a link; one that exists is replaced
only with --force (apply: --replace-report), and each is written whole or not
at all. For set, restore and apply, --force means something else: move a
reader even where this computer cannot reach it (and so cannot verify it).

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

// The match is exact and case-sensitive, without abbreviations. The pointer refers to an entry of
// the static table: it stays valid for the whole run and the caller must not free it. This is not
// the findCommand that parameters.cpp calls, which looks up a set command by its numeric id; the
// namespaces keep the two apart.
const Command *findCommand(const QString &name)
{
    // The entry must be bound by reference, since its address is returned; a copy would be gone
    // when the loop ends and leave the pointer dangling.
    for (const Command &c : COMMANDS)
        if (name == QLatin1String(c.name))
            return &c;
    // Callers must test for null before they use the result. An empty name ends here as well, as
    // no entry has one.
    return nullptr;
}

// Builds the text anew from the table at each call and returns it without printing. For each
// command it settles where the first summary line goes, appends the synopsis, then appends the
// summary lines still left over; only when all commands are done are the lines joined and put into
// the template.
QString generalHelp()
{
    // Each command's synopsis, then its summary in a column of its own: beside
    // the synopsis's last line where that leaves room, else below it.
    constexpr int COLUMN = 25;
    // Holds finished lines without their newlines. The join at the end puts newlines only between
    // them, so the blank line after %1 in the template remains the only gap before the next
    // paragraph.
    QStringList lines;
    for (const Command &c : COMMANDS) {
        // Splitting gives at least one part even for an empty text, so constLast below has a line
        // to look at. Only the last line decides about room, because the summary begins beside it
        // and the lines above may be of any length.
        QStringList left = synopsisText(c, QStringLiteral("  ")).split(QLatin1Char('\n'));
        // Has at least one element for the same reason, so taking the first summary line below
        // needs no test for an empty list.
        const QStringList summary = QString::fromUtf8(c.summary).split(QLatin1Char('\n'));
        // Index of the first summary line not yet placed. It becomes 1 when that line fits beside
        // the synopsis and stays 0 when the whole summary has to go below.
        int next = 0;
        // COLUMN - 1 is 24, so a last line of up to 23 characters qualifies; padded to 25 it
        // leaves at least two spaces before the summary. A line of 24 would leave one, and
        // leftJustified does not shorten a longer line, so without this test a long synopsis would
        // run straight into its summary.
        if (left.constLast().size() < COLUMN - 1)
            left.last() = left.constLast().leftJustified(COLUMN) + summary.at(next++);
        // Appended before the loop below, so that summary lines left over come under the synopsis
        // they belong to.
        lines << left;
        // With next at 1 a two-line summary adds one line here, with next at 0 it adds both; a
        // one-line summary already placed adds none. The 25 spaces line these up with summaries
        // that stand beside a synopsis.
        for (; next < summary.size(); ++next)
            lines << QString(COLUMN, QLatin1Char(' ')) + summary.at(next);
    }
    // Both texts go into one arg call, which replaces %1 and %2 in a single pass. With two chained
    // calls the second would also search the command list just inserted, and a percent sign with a
    // digit in some synopsis or summary would be replaced by mistake.
    return QString::fromUtf8(GENERAL_HELP)
        .arg(lines.join(QLatin1Char('\n')), QString::fromLatin1(EXIT_STATUS_SUMMARY));
}

} // namespace readerctl
