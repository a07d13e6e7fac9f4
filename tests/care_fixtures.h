// Small fixtures shared by the care and save tests: a wall clock the test drives, a predictable
// item quality, a scratch folder and an in-memory key-value store.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "item.h"
#include "platform/key_value_store.h"
#include "platform/wall_clock.h"

// Replaces the wall clock while alive; `now` is what it reports.
class FakeClock {
  public:
    explicit FakeClock(double start) : now(std::make_shared<double>(start)) {
        auto shared = now;
        fw::set_wall_clock([shared] { return *shared; });
    }
    ~FakeClock() { fw::set_wall_clock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void set(double t) { *now = t; }
    void advance(double seconds) { *now += seconds; }

    std::shared_ptr<double> now;
};

// Every quality draw gives `value` while alive.
class FixedQuality {
  public:
    explicit FixedQuality(double value) {
        Item::set_quality_source([value](double, double) { return value; });
    }
    ~FixedQuality() { Item::set_quality_source(nullptr); }
    FixedQuality(const FixedQuality&) = delete;
    FixedQuality& operator=(const FixedQuality&) = delete;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "purrholm-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string folder() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::optional<std::string> read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            out.push_back(entry.path().filename().string());
        }
        return out;
    }

  private:
    std::filesystem::path path_;
};

// The shape of the browser's localStorage, kept in memory; shares its contents and call log
// with the test after being handed to a store.
class MemoryStore : public fw::KeyValueStore {
  public:
    struct Contents {
        std::map<std::string, std::string> items;
        std::vector<std::string> set_calls;  // keys, in call order
        int get_calls = 0;
        bool unreachable = false;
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
