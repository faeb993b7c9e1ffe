/*
 * Answers requests out of a parameter block. handle looks up the command, checks the data length,
 * then either builds a record or writes the data into the block and echoes it. The address and
 * netmask are read from the block each time, so a stored network group changes which searches the
 * reader answers from then on. The name and version text live outside the block, and set commands
 * leave them alone.
 */
#include "readermodel.h"

#include "commands.h"
#include "discovery.h"

namespace readersim
{

using namespace proto;

ReaderModel::ReaderModel(std::string name, const ParameterBlock &block)
    : name_(std::move(name)), block_(block), version_(CLIENT_VERSION_TEXT)
{
    // Longer names are cut to what the protocol's name field holds.
    if (name_.size() > DEVICE_NAME_LEN)
        name_.resize(DEVICE_NAME_LEN);
}

ParameterBlock ReaderModel::factoryBlock(uint32_t ip, uint32_t netmask)
{
    ParameterBlock b;
    const uint32_t gateway = (ip & netmask) | 1;
    b.setU32(field::dhcp, 0);
    b.setU32(field::ip, ip);
    b.setU32(field::netmask, netmask);
    b.setU32(field::gateway, gateway);
    b.setU32(field::dns1, gateway);
    b.setU32(field::dns2, 0);
    b.setText(field::server_addr, "192.168.1.10");
    b.setU32(field::server_port, 80);
    b.setU32(field::http_language, 0);      // PHP
    b.setSlot(field::output_type, 1);       // USB virtual keyboard
    b.setSlot(field::card_input_format, 2); // 8H
    b.setU8(field::usbhid_last_add_enter, 1);
    b.setU8(field::usbhid_last_add_newline, 0);
    b.setU32(field::tavrin_prefix_type, 1); // text
    b.setU32(field::tavrin_suffix_type, 1);
    b.setSlot(field::scan_code_fill_light, 1);
    b.setSlot(field::work_mode, 0); // Normal
    b.setSlot(field::buzzer, 1);
    b.setU32(field::wg_high_pulse, 16); // 1.6 ms
    b.setU32(field::wg_low_pulse, 1);   // 100 us
    b.setU32(field::uart_baudrate, 9600);
    b.setU32(field::uart_databits, 8);
    b.setU32(field::uart_stopbits, 1);
    b.setU32(field::uart_parity, 2);        // None
    b.setU32(field::uart_tavrin_format, 4); // ASCII
    b.setU32(field::restart_interval, 0);
    b.setText(field::ntp_addr, "pool.ntp.org");
    b.setU32(field::uart_card_format, 0); // HEX
    b.setU32(field::card_prefix_suffix_type, 1);
    return b;
}

void ReaderModel::setVersionText(const std::string &text)
{
    // One byte is held back for the closing NUL.
    const size_t room = VERSION_REPLY_LEN - VERSION_TEXT_OFFSET - 1;
    version_ = text.substr(0, room);
}

bool ReaderModel::answersSearch(uint32_t destination) const
{
    const uint32_t mine = ip();
    return destination == 0xFFFFFFFFu || destination == mine ||
           (mine != 0 && destination == (mine | ~netmask()));
}

std::vector<uint8_t> ReaderModel::versionRecord() const
{
    // The zero fill supplies the NUL after the text. The copy relies on version_ fitting, which
    // setVersionText sees to for the texts it stores.
    std::vector<uint8_t> rec(VERSION_REPLY_LEN, 0);
    for (size_t i = 0; i < version_.size(); ++i)
        rec[VERSION_TEXT_OFFSET + i] = uint8_t(version_[i]);
    return rec;
}

std::vector<uint8_t> ReaderModel::recordFor(uint32_t requestId) const
{
    switch (requestId) {
    case CMD_GET_VERSION:
        return versionRecord();
    case CMD_SEARCH:
        return searchRecord();
    // Any other id gets the whole block, so handle calls this only for known commands without
    // data.
    default:
        return std::vector<uint8_t>(block_.data(), block_.data() + block_.size());
    }
}

std::vector<uint8_t> ReaderModel::searchRecord() const
{
    const DISCOVER_DEV_T d = DISCOVER_DEV_T::make(name_, block_);
    return std::vector<uint8_t>(d.bytes.begin(), d.bytes.end());
}

ReaderModel::Handled ReaderModel::handle(const Request &request)
{
    Handled out;
    const uint32_t id = request.header.cmdId;
    const std::vector<uint8_t> &data = request.data;
    auto reply = [&](const std::vector<uint8_t> &payload) {
        out.status = Status::Replied;
        out.reply = frameReply(replyId(id), payload.data(), payload.size());
    };
    auto wrongLength = [&] { out.status = Status::WrongLength; };

    const CommandInfo *command = findCommand(id);
    // `out` starts as UnknownCommand with an empty reply, so it can be returned as it is.
    if (!command)
        return out;
    // The length must match exactly, and a mismatch returns before the block is touched.
    if (data.size() != command->dataLen()) {
        wrongLength();
        return out;
    }
    switch (command->data) {
    case Payload::None:
        reply(recordFor(id));
        return out;
    case Payload::NameAndSlice:
        // The name in front of the network group only says which reader was
        // meant; the reader was already chosen by its address and keeps its name.
        [[fallthrough]];
    case Payload::Slice:
        block_.applySlice(id, data.data(), data.size());
        // Set for every stored command, even when the new bytes equal the old ones.
        out.blockChanged = true;
        // The echo is the data as received, including the name where the command carries one.
        reply(data);
        return out;
    }
    return out;
}

} // namespace readersim
