#include "platform/web/local_storage.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

extern "C" {
// Implemented in web_glue.js. Texts handed back are malloc'd and become the caller's.
int purrholm_storage_get(const char* key, char** value, char** error);
int purrholm_storage_set(const char* key, const char* value, char** error);
int purrholm_storage_remove(const char* key, char** error);
int purrholm_storage_keys(char** keys, char** error);
}

namespace fw {
namespace {

enum StorageResult { Failed = -1, Missing = 0, Found = 1 };

std::string take(char* text) {
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

int checked(int result, char* error) {
    if (result == Failed) throw std::runtime_error("localStorage: " + take(error));
    return result;
}

}  // namespace

std::optional<std::string> LocalStorage::get_item(const std::string& key) {
    char* value = nullptr;
    char* error = nullptr;
    if (checked(purrholm_storage_get(key.c_str(), &value, &error), error) == Missing) {
        return std::nullopt;
    }
    return take(value);
}

void LocalStorage::set_item(const std::string& key, const std::string& value) {
    char* error = nullptr;
    checked(purrholm_storage_set(key.c_str(), value.c_str(), &error), error);
}

void LocalStorage::remove_item(const std::string& key) {
    char* error = nullptr;
    checked(purrholm_storage_remove(key.c_str(), &error), error);
}

// The keys come as one text, each followed by a line feed; no key of ours holds one.
std::vector<std::string> LocalStorage::keys() {
    char* joined = nullptr;
    char* error = nullptr;
    checked(purrholm_storage_keys(&joined, &error), error);
    const std::string text = take(joined);
    std::vector<std::string> out;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

}  // namespace fw
