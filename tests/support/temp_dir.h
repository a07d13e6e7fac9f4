// A fresh folder for one test, removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/fresh_folder.h"

class TempDir {
  public:
    // Under the system's temporary folder, or under `parent`: a test of real disk writes wants
    // the disk of the current folder, not a temporary folder held in memory.
    explicit TempDir(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : path_(fw::make_fresh_folder(parent, "purrholm-test-").string()) {}
    ~TempDir() {
        std::error_code ignored;
        // A test may have taken our own rights on the folder away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string folder() const { return path_ + "/"; }  // as a data folder is handed out
    std::string file(const std::string& name) const { return folder() + name; }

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
    std::string path_;
};
