/*
 * Leaves the reading and its checks to read_whole_file and turns the outcome into either the bytes
 * or one AssetError with a readable reason.
 */
#include "platform/framework/asset_file.h"

#include <cstring>

#include "platform/framework/framework.h"
#include "platform/services/whole_file.h"

namespace fw {

std::string read_asset_file(const std::string& path, const std::string& kind,
                            std::size_t max_size) {
    WholeFileRead file = read_whole_file(path, max_size);
    std::string reason;
    switch (file.problem) {
        case WholeFileRead::Problem::None:
            // A member of a local is not moved implicitly on return; without std::move the bytes
            // would be copied.
            return std::move(file.bytes);
        case WholeFileRead::Problem::NotRegular:
            reason = "not a regular file";
            break;
        case WholeFileRead::Problem::TooLarge:
            reason = "larger than " + std::to_string(max_size) + " bytes";
            break;
        // These three outcomes are explained by the system error number kept in file.error.
        case WholeFileRead::Problem::CannotOpen:
        case WholeFileRead::Problem::CannotRead:
        case WholeFileRead::Problem::CannotClose:
            reason = std::strerror(file.error);
            break;
    }
    throw AssetError("cannot read " + kind + " " + path + ": " + reason);
}

}  // namespace fw
