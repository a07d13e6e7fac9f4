// Reads the game's image and font files whole. They are opened by relative paths in folders
// that anything may have been put into, so whatever is not a plain file is refused at once:
// a FIFO or a device in place of an asset must not hold the start for ever.
#pragma once

#include <cstddef>
#include <string>

namespace fw {

// The file's bytes. Throws AssetError "cannot read <kind> <path>: <reason>" when the file is
// missing, is not a regular file, holds more than max_size bytes or cannot be read.
std::string read_asset_file(const std::string& path, const std::string& kind, std::size_t max_size);

}  // namespace fw
