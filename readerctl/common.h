// What every readerctl command shares: exit codes, messages, the options that
// reach readers, finding a reader by address or name, and waiting on the
// event loop for the site library's callbacks.
#pragma once

#include "site/client.h"
#include "site/readerdiscovery.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QString>
#include <QStringList>

#include <optional>

namespace readerctl
{

enum Exit { EXIT_OK = 0, EXIT_READER = 1, EXIT_USAGE = 2 };

// Lines to standard output and standard error.
void out(const QString &line);
void err(const QString &line);
// "readerctl: MESSAGE" on standard error; returns `code`.
int fail(int code, const QString &message);
// The message of the last fail(), for a --json document.
QString lastFailure();

QString ipText(quint32 address);

// A command's arguments: parsed with the options it declares; --help prints
// its text. parse() returns an exit code to stop with, or nullopt to go on.
class Arguments
{
public:
    Arguments(const QString &command, const QString &help);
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
};
// nullopt with the message printed and `exitCode` set when it cannot be found.
std::optional<ResolvedReader> resolveReader(site::Client &client, const Arguments &args,
                                            const QString &reader, int &exitCode);

// Discovery with the given options, waiting until it is done.
QList<site::ReaderInfo> discover(site::Client &client, const site::DiscoveryOptions &options,
                                 QString *error);

// A JSON string literal (readerctl listen's report lines).
QString jsonString(const QString &s);
// A CSV cell, quoted when it must be.
QString csvCell(const QString &s);

} // namespace readerctl
