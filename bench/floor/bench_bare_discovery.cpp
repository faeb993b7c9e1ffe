// The floor of the discovery benchmarks on its own: a bare client searches
// from a tool's port and counts the readers that answer (bare_discovery.h).
// The tools' discovery benchmarks run the same client in their own runs.
//
//   bench_bare_discovery READERS [tavrin|varnel] [RUNS]
#include "bench/bare_discovery.h"
#include "protocol/commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int readers = argc > 1 ? std::atoi(argv[1]) : 1000;
    const bool varnel = argc > 2 && std::strcmp(argv[2], "varnel") == 0;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    // As the tool does: tavrin searches each network from 24582, varnel the
    // limited broadcast from 24680; each asks for its receive buffer its own way.
    const uint32_t to = varnel ? 0xFFFFFFFFu : bare_discovery::firstBroadcast();
    const uint16_t from = varnel ? proto::COMMAND_PORT : proto::SEARCH_PORT;
    const auto rule =
        varnel ? bare_discovery::BufferRule::Capped : bare_discovery::BufferRule::Forced;
    for (int i = 0; i < runs; ++i) {
        const bare_discovery::Result r =
            bare_discovery::search(to, from, readers, proto::RECEIVE_BUFFER_BYTES, rule);
        if (!r.bound) {
            std::fprintf(stderr, "port %u is taken\n", unsigned(from));
            return 1;
        }
        std::printf("bare client: %d of %d readers, %d lost, search to last name %.1f ms "
                    "(receive buffer %d bytes)\n",
                    r.names, readers, readers - r.names, r.msToLast, r.bufferBytes);
    }
    return 0;
}
