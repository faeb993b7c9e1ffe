// Feeds sequences of datagrams from a few senders into the simulator's request
// pairing and reader model, and checks what a reader answers: a well-formed
// reply with the request's id plus one, and a block changed only where the
// request's command writes.
//
// Input: records of [sender byte][length low][length high][bytes...]; the
// sender byte picks one of four senders (bits 0-1), the port (bit 2), and
// advances the clock (bits 3-7, in 200 ms steps, so pending headers expire).
#include "protocol/commands.h"
#include "protocol/packet.h"
#include "readersim/faults.h"
#include "readersim/readermodel.h"
#include "readersim/requestassembler.h"

#include <cstdlib>

using namespace readersim;

static void check(bool ok)
{
    if (!ok)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RequestAssembler assembler;
    ReaderModel reader("FUZZ", ReaderModel::factoryBlock(0x7F00000Bu, 0xFF000000u));
    Faults faults;
    faults.answerTwice = true;
    faults.corruptChecksum = true;
    faults.commands = {proto::CMD_SET_BUZZER};
    int64_t now = 0;

    size_t i = 0;
    while (i + 3 <= size) {
        const uint8_t sender = data[i];
        size_t len = size_t(data[i + 1]) | (size_t(data[i + 2]) << 8);
        i += 3;
        if (len > size - i)
            len = size - i;
        now += int64_t(sender >> 3) * 200;
        const PeerKey key{0x7F000001u, uint16_t(40000 + (sender & 3)), reader.ip(),
                          uint16_t(sender & 4 ? proto::SEARCH_PORT : proto::COMMAND_PORT)};
        const auto r = assembler.feed(key, data + i, len, now);
        i += len;
        check(assembler.pendingCount() <= RequestAssembler::MAX_PENDING);
        if (r.outcome != RequestAssembler::Outcome::Complete)
            continue;
        check(r.request.data.size() == r.request.header.cmdData_len);

        const proto::ParameterBlock before = reader.block();
        const uint32_t id = r.request.header.cmdId;
        const ReaderModel::Handled h = reader.handle(r.request);
        const proto::Field slice = proto::sliceOf(id);
        for (size_t b = 0; b < proto::PARAMETER_BLOCK_LEN; ++b) {
            const bool inSlice = b >= slice.offset && b < slice.end();
            check(inSlice || reader.block().data()[b] == before.data()[b]);
        }
        if (h.status != ReaderModel::Status::Replied) {
            check(reader.block() == before);
            continue;
        }
        const auto v = proto::validateVarnel(h.reply.data(), h.reply.size());
        check(v.status == proto::RecvStatus::Ok);
        check(v.header.cmdId == proto::replyId(id));
        check(h.reply.size() == proto::PACKAGE_HEADER_LEN + v.dataLen);
        for (const ScheduledReply &s : planReplies(faults, id, reader.name(), h.reply))
            check(s.bytes.size() == h.reply.size());
    }
    return 0;
}
