// The browser's window.localStorage as a key-value store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/key_value_store.h"

namespace fw {

// Nothing is cached here: each call goes to the page. A missing item reads as std::nullopt, while
// an error from the storage throws std::runtime_error.
class LocalStorage : public KeyValueStore {
  public:
    std::optional<std::string> get_item(const std::string& key) override;
    void set_item(const std::string& key, const std::string& value) override;
    void remove_item(const std::string& key) override;
    std::vector<std::string> keys() override;
};

}  // namespace fw
