#include "platform/web/local_storage.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

extern "C" {
// Implemented in web_glue.js, which says what the answer holds. It becomes the caller's.
char* purrholm_storage(const char* call, const char* key, const char* value);
}

namespace fw {
namespace {

// What the call found; nothing for no such item. Throws what the storage threw.
std::optional<std::string> storage(const char* call, const std::string& key = "",
                                   const std::string& value = "") {
    const std::unique_ptr<char, decltype(&std::free)> owned(
        purrholm_storage(call, key.c_str(), value.c_str()), &std::free);
    const std::string answer = owned ? owned.get() : "!no answer";
    if (answer[0] == '!') throw std::runtime_error("localStorage: " + answer.substr(1));
    if (answer[0] == '-') return std::nullopt;
    return answer.substr(1);
}

}  // namespace

std::optional<std::string> LocalStorage::get_item(const std::string& key) {
    return storage("getItem", key);
}

void LocalStorage::set_item(const std::string& key, const std::string& value) {
    storage("setItem", key, value);
}

void LocalStorage::remove_item(const std::string& key) {
    storage("removeItem", key);
}

// Each key is followed by a line feed; no key of ours holds one.
std::vector<std::string> LocalStorage::keys() {
    const std::string text = *storage("keys");
    std::vector<std::string> out;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

}  // namespace fw
