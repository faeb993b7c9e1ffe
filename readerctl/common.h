// What every readerctl command shares: exit codes, messages, the options that
// reach readers, finding a reader by address or name, and waiting on the
// event loop for the site library's callbacks.
#pragma once

#include "site/addressholders.h"
#include "site/client.h"
#include "site/journal.h"
#include "site/readerdiscovery.h"
#include "site/readerjob.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace readerctl
{

struct Command;
class OutputQueue;

enum Exit { EXIT_OK = 0, EXIT_READER = 1, EXIT_USAGE = 2, EXIT_OUTPUT = 3 };

// The exit statuses of all commands as the general help sums them up; each
// command's help lists its own.
extern const char *const EXIT_STATUS_SUMMARY;

// Lines to standard output and standard error.
void out(const QString &line);
void err(const QString &line);
// Bytes to standard output: through `queue` once one is set (nullptr: straight
// to stdout again).
void writeStdout(const QByteArray &bytes);
void setStdoutQueue(OutputQueue *queue);
// "readerctl: MESSAGE" on standard error; returns `code`.
int fail(int code, const QString &message);
// The message of the last fail(), for a --json document.
QString lastFailure();

QString ipText(quint32 address);

// A name or text from a reader as one cell of a table: every control
// character (C0, C1, line breaks and tabs too) and every bidirectional
// embedding, override or isolate shown as \xNN or \u{NNNN}, so that the
// table stays one line per reader and reads in its own order.
QString tableCell(const QString &text);

// Rows of cells as a table: columns padded to their widest cell, two spaces
// apart. Cells from readers go through tableCell first.
void printTable(const QVector<QStringList> &table);

// An output file given on the command line: checked before anything is sent
// (a missing folder, a link, a device, or a file that exists without --force:
// the message printed, and the exit status to stop with returned).
std::optional<int> checkOutput(const QString &path, bool force,
                               const QString &forceOption = QStringLiteral("--force"));
// Writes an output file through the safe writer; the exit status to stop with
// (EXIT_OUTPUT: the readers' work is done, its file is not) on failure.
std::optional<int> writeOutput(const QString &path, const QByteArray &bytes, bool force,
                               mode_t newMode = 0666);

// A command's arguments: parsed with the options it declares; --help prints
// the usage and help of its entry in the command table, the options and the
// exit statuses. parse() returns an exit code to stop with, or nullopt to go on.
class Arguments
{
public:
    explicit Arguments(const Command &command);
    void add(const QCommandLineOption &option)
    {
        parser_.addOption(option);
        options_.append(option);
    }
    // The options as --help lists them.
    QString optionsHelp() const;
    // The options that reach readers: --timeout (reply time-out), --retries,
    // --scan and --search-time (for names).
    void addReaderOptions();
    // --no-journal: the work is not recorded in the journal.
    void addJournalOption();
    std::optional<int> parse(const QStringList &arguments, int minPositional, int maxPositional);

    QCommandLineParser &parser() { return parser_; }
    QStringList positional() const { return parser_.positionalArguments(); }
    bool isSet(const QString &name) const { return parser_.isSet(name); }
    QString value(const QString &name) const { return parser_.value(name); }
    const QString &command() const { return command_; }

    // Reader options, checked by parse().
    site::ClientOptions clientOptions;
    QList<site::AddressRange> scan;
    int searchTimeMs = 1000;

private:
    QString command_;
    QString help_;
    QString exitHelp_;
    bool readerOptions_ = false;
    QCommandLineParser parser_;
    QList<QCommandLineOption> options_;
};

// Reads a whole number from an option; false with a message naming it.
bool numberOption(const QString &text, int min, int max, int &out, const QString &option,
                  QString &error);

// Runs the event loop until `done` is called.
class Wait
{
public:
    void done() { loop_.quit(); }
    void run() { loop_.exec(); }

private:
    QEventLoop loop_;
};

// The journal opened for this command, before anything is sent: nullopt to
// go on (with `journal` open unless --no-journal), or EXIT_USAGE with the
// reason printed when it cannot be opened or written.
std::optional<int> openJournal(site::Journal &journal, const Arguments &args);

// An opened client, or the exit code to stop with.
std::optional<int> openClient(site::Client &client, const site::ClientOptions &options);

// A reader given as an IPv4 address or as a name. A name is looked up by a
// discovery (local networks, limited broadcast, the --scan ranges) and must
// match exactly one reader.
struct ResolvedReader {
    quint32 address = 0;
    std::optional<site::NameField> nameField;
    QString name;  // as the search found it; null when given by address
    QString label; // as given
    // No local network reaches it: a second reader at its address cannot be
    // seen from here (said as a warning with the result).
    bool unchecked = false;
};
// Then who holds its address is learnt by one broadcast search: a second
// reader there stops the command, naming both. nullopt with the message
// printed and `exitCode` set when it cannot be found or is not alone.
std::optional<ResolvedReader> resolveReader(site::Client &client, const Arguments &args,
                                            const QString &reader, int &exitCode);

// One broadcast check of who holds `addresses`, waiting until it is done.
QHash<quint32, site::AddressHolders> checkHolders(site::Client &client,
                                                  const QList<quint32> &addresses);

// Discovery with the given options, waiting until it is done.
QList<site::ReaderInfo> discover(site::Client &client, const site::DiscoveryOptions &options,
                                 QString *error);

// Starts `ask(i, done)` for every reader index, at most `atOnce` at a time,
// and returns once each has called its `done`.
void forEachReader(int count, int atOnce,
                   const std::function<void(int, const std::function<void()> &)> &ask);

// Reads the blocks of many readers, a few at a time, in the readers' order,
// each confirmed by name before and after; those that cannot be told apart
// from another (a non-empty `conflicts` entry) are not read.
QVector<site::BlockResult> readBlocks(site::Client &client, const QList<site::ReaderInfo> &readers,
                                      const QStringList &conflicts);

// A search and, meanwhile, a read of each reader's block and version as soon
// as it answers (`atOnce` readers at a time), so that the reads fill the
// search's time-out instead of following it. Readers that cannot be told
// apart from another once the search is over (`conflicts`) count as not read,
// whatever was read from their address before the second one answered.
struct ReadSite {
    QList<site::ReaderInfo> readers; // sorted as discover() sorts them
    QStringList conflicts;
    QVector<site::BlockResult> blocks;
    QVector<QString> versions; // empty when the reader did not say
};
std::optional<ReadSite> discoverAndRead(site::Client &client, const site::DiscoveryOptions &options,
                                        int atOnce, QString *error);

} // namespace readerctl
