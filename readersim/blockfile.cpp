/*
 * Moves one parameter block between memory and a file, reporting failure as false plus a message
 * that starts with the path concerned.
 */
#include "readersim/blockfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace readersim
{

bool loadBlockFile(const std::string &path, proto::ParameterBlock &block, std::string &error)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // One byte more than a block, so a longer file reads as 721 bytes and is refused instead of
    // passing as a full block.
    std::vector<uint8_t> buf(proto::PARAMETER_BLOCK_LEN + 1);
    const size_t n = std::fread(buf.data(), 1, buf.size(), f);
    // Asked before fclose, which ends the stream's life; the count alone cannot tell a read error
    // from a short file.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": read error";
        return false;
    }
    if (n != proto::PARAMETER_BLOCK_LEN) {
        error = path + ": a parameter block file holds exactly 720 bytes, this one " +
                (n > proto::PARAMETER_BLOCK_LEN ? std::string("more") : std::to_string(n));
        return false;
    }
    block = proto::ParameterBlock::fromBytes(buf.data(), n);
    return true;
}

bool saveBlockFile(const std::string &path, const proto::ParameterBlock &block, std::string &error)
{
    const std::string tmp = path + ".tmp";
    std::FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = tmp + ": " + std::strerror(errno);
        return false;
    }
    const size_t n = std::fwrite(block.data(), 1, block.size(), f);
    // Closing flushes buffered bytes, so a write failure may show only here; the rename below runs
    // only after a full write and a good close.
    const bool closed = std::fclose(f) == 0;
    if (n != block.size() || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace readersim
