/*
 * Prints Qt strings through C streams in the local 8-bit encoding.
 */
#include "console.h"

#include "conversions.h"

#include <cstdio>

namespace readersim
{

void say(const QString &line)
{
    // The temporary byte array lives until the call ends, keeping the pointer valid.
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "readersim: %s\n", message.toLocal8Bit().constData());
    return 2;
}

QString ipText(uint32_t ip)
{
    return QString::fromStdString(proto::ipv4ToText(ip));
}

} // namespace readersim
