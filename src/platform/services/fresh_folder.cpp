#include "platform/services/fresh_folder.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace fw {

namespace {

constexpr int kNameLetters = 6;
// Another process that takes every name we draw is no accident.
constexpr int kTries = 100;

std::string random_letters(std::mt19937& random) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string letters;
    for (int i = 0; i < kNameLetters; ++i) letters += kAlphabet[pick(random)];
    return letters;
}

}  // namespace

std::filesystem::path make_fresh_folder(const std::filesystem::path& parent,
                                        const std::string& prefix) {
    std::mt19937 random{std::random_device{}()};
    const std::filesystem::path base = std::filesystem::absolute(parent);
    std::error_code error;
    for (int i = 0; i < kTries; ++i) {
        const std::filesystem::path folder = base / (prefix + random_letters(random));
        // create_directory answers false without an error when the name was already taken.
        if (std::filesystem::create_directory(folder, error)) return folder;
        if (error) break;
    }
    throw std::runtime_error("cannot make a folder under " + base.string() +
                             (error ? ": " + error.message() : ""));
}

}  // namespace fw
