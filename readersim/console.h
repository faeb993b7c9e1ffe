// What the readersim program prints: a line on standard output, flushed at
// once so that a test reading the pipe sees it, and a failure message.
#pragma once

#include <QString>

namespace readersim
{

void say(const QString &line);
// Writes "readersim: MESSAGE" to standard error; returns the exit status 2.
int fail(const QString &message);

QString ipText(uint32_t ip);

} // namespace readersim
