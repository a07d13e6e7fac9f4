// A folder nobody else has made, for scratch data: the headless backend's data folder and the
// tests' own. mkdtemp is POSIX only, so this one makes random names until one is new.
#pragma once

#include <filesystem>
#include <string>

namespace fw {

// Makes <parent>/<prefix><six random letters or digits> and gives its absolute path. Throws
// std::runtime_error when the parent is not writable or no new name turned up.
std::filesystem::path make_fresh_folder(const std::filesystem::path& parent,
                                        const std::string& prefix);

}  // namespace fw
