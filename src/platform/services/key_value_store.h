// A string key-value store, the shape of the browser's localStorage. The save store keeps its
// document in one when the program runs inside a web browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // The text stored under the key, or nothing. Throws std::runtime_error when the store
    // cannot be reached.
    virtual std::optional<std::string> get_item(const std::string& key) = 0;
    // Throws std::runtime_error when the store cannot be reached or is full.
    virtual void set_item(const std::string& key, const std::string& value) = 0;
    // Throws std::runtime_error when the store cannot be reached.
    virtual void remove_item(const std::string& key) = 0;
    // Every key stored, in no particular order. Throws std::runtime_error when the store
    // cannot be reached.
    virtual std::vector<std::string> keys() = 0;
};

}  // namespace fw
