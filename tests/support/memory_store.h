// The shape of the browser's localStorage, kept in memory. The contents, with a log of the
// calls, stay shared with the test after the store is handed over.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/key_value_store.h"

class MemoryStore : public fw::KeyValueStore {
  public:
    struct Contents {
        std::map<std::string, std::string> items;
        std::vector<std::string> set_calls;  // keys, in call order
        int get_calls = 0;
        bool unreachable = false;  // every call fails, as a storage the browser refuses
    };

    explicit MemoryStore(std::shared_ptr<Contents> contents) : contents_(std::move(contents)) {}

    std::optional<std::string> get_item(const std::string& key) override {
        ++contents_->get_calls;
        if (contents_->unreachable) throw std::runtime_error("storage unreachable");
        const auto it = contents_->items.find(key);
        if (it == contents_->items.end()) return std::nullopt;
        return it->second;
    }
    void set_item(const std::string& key, const std::string& value) override {
        if (contents_->unreachable) throw std::runtime_error("storage unreachable");
        contents_->set_calls.push_back(key);
        contents_->items[key] = value;
    }

  private:
    std::shared_ptr<Contents> contents_;
};
