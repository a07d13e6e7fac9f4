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
        int failing_gets = 0;      // this many reads fail before the store answers again
        std::size_t capacity = 0;  // total characters it takes; 0 is no limit
    };

    explicit MemoryStore(std::shared_ptr<Contents> contents) : contents_(std::move(contents)) {}

    std::optional<std::string> get_item(const std::string& key) override {
        ++contents_->get_calls;
        if (contents_->unreachable) throw std::runtime_error("storage unreachable");
        if (contents_->failing_gets > 0) {
            --contents_->failing_gets;
            throw std::runtime_error("UnknownError: storage not ready");
        }
        const auto it = contents_->items.find(key);
        if (it == contents_->items.end()) return std::nullopt;
        return it->second;
    }
    void set_item(const std::string& key, const std::string& value) override {
        if (contents_->unreachable) throw std::runtime_error("storage unreachable");
        if (contents_->capacity != 0 && size_with(key, value) > contents_->capacity) {
            throw std::runtime_error("QuotaExceededError: the quota has been exceeded");
        }
        contents_->set_calls.push_back(key);
        contents_->items[key] = value;
    }
    void remove_item(const std::string& key) override {
        if (contents_->unreachable) throw std::runtime_error("storage unreachable");
        contents_->items.erase(key);
    }
    std::vector<std::string> keys() override {
        if (contents_->unreachable) throw std::runtime_error("storage unreachable");
        std::vector<std::string> out;
        for (const auto& item : contents_->items) out.push_back(item.first);
        return out;
    }

  private:
    std::shared_ptr<Contents> contents_;

    // What the store would hold with the value under the key, counted as the browser does.
    std::size_t size_with(const std::string& key, const std::string& value) const {
        std::size_t total = key.size() + value.size();
        for (const auto& item : contents_->items) {
            if (item.first != key) total += item.first.size() + item.second.size();
        }
        return total;
    }
};
