// The readerctl commands as one table: name, synopsis, summary, help and the
// function that runs each.
#pragma once

#include <QString>
#include <QStringList>

namespace readerctl
{

struct Command {
    const char *name;
    // The arguments and options after the name; a line break continues them
    // on a line of their own, aligned under the first.
    const char *synopsis;
    // The general help's description of the command (lines apart by \n).
    const char *summary;
    // "readerctl NAME --help": what stands between the usage line and the
    // options the command declares.
    const char *help;
    // The exit statuses its help lists, those it can end with and no other.
    const char *exitStatus;
    // Takes the command's own arguments (after the program name, without the
    // command word) and returns the exit status.
    int (*run)(const Command &command, const QStringList &arguments);
};

// The command of that name, or nullptr.
const Command *findCommand(const QString &name);

// `prefix`, the command's name and its synopsis, continuation lines aligned
// under the synopsis's first ("Usage: readerctl " gives a help's usage line).
QString synopsisText(const Command &command, const QString &prefix);

// readerctl --help: the commands listed from the table.
QString generalHelp();

} // namespace readerctl
