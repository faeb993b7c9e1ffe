// Cost of the wire-format functions on a 720-byte parameter reply (737 bytes on
// the wire) and on framing every set command, against a plain 737-byte memcpy
// measured in the same run. Absolute times drift on shared machines; the
// ratios are the figures to quote.
#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/packet.h"
#include "protocol/parameters.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

using namespace proto;

namespace
{

std::vector<uint8_t> parameterReply()
{
    ParameterBlock b;
    for (size_t i = 0; i < b.size(); ++i)
        b.data()[i] = uint8_t(i * 13 + 7);
    return frameReply(CMD_PARAMETERS_REPLY, b.data(), b.size());
}

void BM_Memcpy737(benchmark::State &state)
{
    const std::vector<uint8_t> src = parameterReply();
    uint8_t dst[737];
    for (auto _ : state) {
        benchmark::DoNotOptimize(src.data());
        std::memcpy(dst, src.data(), sizeof dst);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}

void BM_ValidateTavrin(benchmark::State &state)
{
    const std::vector<uint8_t> dgram = parameterReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dgram.data());
        Received r = validateTavrin(dgram.data(), dgram.size());
        benchmark::DoNotOptimize(r);
    }
}

void BM_ValidateVarnel(benchmark::State &state)
{
    const std::vector<uint8_t> dgram = parameterReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dgram.data());
        Received r = validateVarnel(dgram.data(), dgram.size());
        benchmark::DoNotOptimize(r);
    }
}

// What a parameter reply costs end to end: validation, the block copy, and the
// reads a form makes of a few fields.
void BM_DecodeParameterReply(benchmark::State &state)
{
    const std::vector<uint8_t> dgram = parameterReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dgram.data());
        const Received r = validateTavrin(dgram.data(), dgram.size());
        const ParameterBlock b = ParameterBlock::fromBytes(r.data, r.dataLen);
        uint32_t ip = b.u32(field::ip);
        std::string server = b.text(field::server_addr);
        int8_t output = b.slot(field::output_type);
        uint32_t baud = b.u32(field::uart_baudrate);
        benchmark::DoNotOptimize(ip);
        benchmark::DoNotOptimize(server);
        benchmark::DoNotOptimize(output);
        benchmark::DoNotOptimize(baud);
    }
}

// Every set command framed from its slice of the block (set network from the
// name and the network group): header datagram plus data datagram each.
void BM_EncodeEverySetCommand(benchmark::State &state)
{
    ParameterBlock b;
    for (size_t i = 0; i < b.size(); ++i)
        b.data()[i] = uint8_t(i * 13 + 7);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const Slice &s : setCommandSlices()) {
            const std::vector<uint8_t> data = b.sliceBytes(s.cmdId);
            auto framed = frameRequest(s.cmdId, data.data(), data.size());
            benchmark::DoNotOptimize(framed);
            bytes += PACKAGE_HEADER_LEN + data.size();
        }
        const DISCOVER_DEV_T d = DISCOVER_DEV_T::make("READER-01", b);
        auto framed = frameRequest(CMD_SET_NETWORK, d.bytes.data(), d.bytes.size());
        benchmark::DoNotOptimize(framed);
        bytes += PACKAGE_HEADER_LEN + d.bytes.size();
    }
    state.counters["commands"] = double(setCommandSlices().size() + 1);
    state.SetBytesProcessed(int64_t(bytes));
}

BENCHMARK(BM_Memcpy737);
BENCHMARK(BM_ValidateTavrin);
BENCHMARK(BM_ValidateVarnel);
BENCHMARK(BM_DecodeParameterReply);
BENCHMARK(BM_EncodeEverySetCommand);

// Console output as usual, and the times kept to print ratios afterwards.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    std::string command;
    for (int i = 0; i < argc; ++i)
        command += (i ? " " : "") + std::string(argv[i]);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto base = reporter.times.find("BM_Memcpy737");
    if (base == reporter.times.end() || base->second <= 0)
        return 0;
    std::printf("\nRatios of CPU time against a 737-byte memcpy (same run):\n");
    for (const auto &t : reporter.times)
        if (t.first != base->first)
            std::printf("  %-28s %8.1fx\n", t.first.c_str(), t.second / base->second);
    std::printf("command: %s\n", command.c_str());
    return 0;
}
