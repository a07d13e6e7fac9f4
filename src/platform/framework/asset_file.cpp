/*
 * Leaves the size-limited read to read_whole_file and turns whatever problem it reports into a
 * single AssetError message, so a caller gets either the bytes or an exception.
 */
#include "platform/framework/asset_file.h"

#include <cstring>

#include "platform/framework/framework.h"
#include "platform/services/whole_file.h"

namespace fw {

std::string read_asset_file(const std::string& path, const std::string& kind,
                            std::size_t max_size) {
    WholeFileRead file = read_whole_file(path, max_size);
    using Problem = WholeFileRead::Problem;
    // A member of a local is not moved by a plain return, which would copy the whole file.
    if (file.problem == Problem::None) return std::move(file.bytes);
    // Whatever the system refused (opening, reading, closing) says why in its own words.
    const std::string reason = file.problem == Problem::NotRegular ? "not a regular file"
                               : file.problem == Problem::TooLarge
                                   ? "larger than " + std::to_string(max_size) + " bytes"
                                   : std::strerror(file.error);
    throw AssetError("cannot read " + kind + " " + path + ": " + reason);
}

}  // namespace fw
