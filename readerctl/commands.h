// The readerctl commands. Each takes its own arguments (without the command
// word) and returns the exit status.
#pragma once

#include <QStringList>

namespace readerctl
{

int runDiscover(const QStringList &arguments);
int runFields(const QStringList &arguments);
int runGet(const QStringList &arguments);
int runDiff(const QStringList &arguments);
int runBackup(const QStringList &arguments);
int runSet(const QStringList &arguments);
int runRestore(const QStringList &arguments);
int runApply(const QStringList &arguments);
int runListen(const QStringList &arguments);

} // namespace readerctl
