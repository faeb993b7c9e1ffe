// One emulated reader: its name, its 720-byte parameter block and its version
// text, and how it answers a whole request. No sockets here: the simulator
// feeds requests in and sends the replies out.
#pragma once

#include "parameters.h"
#include "requestassembler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace readersim
{

// Version text of readers that predate the extended code options.
constexpr const char *OLD_VERSION_TEXT = "ver_client1_1.0";

class ReaderModel
{
public:
    enum class Status {
        Replied,        // `reply` holds the reply datagram
        UnknownCommand, // an id no reader answers
        WrongLength,    // a known command with a data length it does not have
    };

    struct Handled {
        Status status = Status::UnknownCommand;
        // Header and data in one datagram, as readers send replies.
        std::vector<uint8_t> reply;
        bool blockChanged = false;
    };

    ReaderModel(std::string name, const proto::ParameterBlock &block);

    // A plausible factory block for a reader at `ip` with `netmask` (host order).
    static proto::ParameterBlock factoryBlock(uint32_t ip, uint32_t netmask);

    const std::string &name() const { return name_; }
    const proto::ParameterBlock &block() const { return block_; }
    void setBlock(const proto::ParameterBlock &b) { block_ = b; }
    // The reader's address and netmask are those of its block's network group,
    // so a set-network request moves the reader.
    uint32_t ip() const { return block_.u32(proto::field::ip); }
    uint32_t netmask() const { return block_.u32(proto::field::netmask); }

    const std::string &versionText() const { return version_; }
    // Texts longer than the record holds are cut so that a NUL still ends them.
    void setVersionText(const std::string &text);

    // A search reaches this reader when it is sent to the reader's own address,
    // to the directed broadcast address of the reader's network, or to the
    // limited broadcast address 255.255.255.255.
    bool answersSearch(uint32_t destination) const;

    Handled handle(const Request &request);

    // The 64-byte version record and the 96-byte search record of this reader.
    std::vector<uint8_t> versionRecord() const;
    std::vector<uint8_t> searchRecord() const;
    // What a header-only request is answered with: the version record, the
    // search record or the whole block.
    std::vector<uint8_t> recordFor(uint32_t requestId) const;

private:
    std::string name_;
    proto::ParameterBlock block_;
    std::string version_;
};

} // namespace readersim
