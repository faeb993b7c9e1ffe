/*
 * Loads and saves a parameter block as a raw file, checking the exact size on loading before the
 * caller's block is touched.
 */
#include "protocol/blockfile.h"

#include <vector>

namespace proto
{

FileResult loadBlockFile(const std::string &path, ParameterBlock &block)
{
    std::vector<uint8_t> bytes;
    FileResult r = readFileBounded(path, PARAMETER_BLOCK_LEN, bytes);
    if (r.status == FileStatus::TooLarge)
        r.error = path + ": a parameter block file holds exactly 720 bytes, this one more";
    if (!r.ok())
        return r;
    // The read bound stops only longer files; a short one, say 719 bytes, reads successfully and
    // is refused here, before fromBytes.
    if (bytes.size() != PARAMETER_BLOCK_LEN)
        return FileResult{FileStatus::Failed,
                          path + ": a parameter block file holds exactly 720 bytes, this one " +
                              std::to_string(bytes.size())};
    block = ParameterBlock::fromBytes(bytes.data(), bytes.size());
    return r;
}

FileResult saveBlockFile(const std::string &path, const ParameterBlock &block, bool replace)
{
    WriteOptions options;
    options.replace = replace;
    options.newMode = 0600;
    return writeFileSafely(path, block.data(), block.size(), options);
}

} // namespace proto
