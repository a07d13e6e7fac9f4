// The single save document: a JSON object loaded from storage at its first use and written
// whole at every save. No failure leaves this class: each prints one "Exception " line.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/services/save_storage.h"

class Savedata {
  public:
    static constexpr const char* Version = "0";
    static constexpr int MaxDepth = 64;  // deeper nesting is no save document of ours
    // The reach of a 64-bit time_t on either side of 1970, so every time the clock can give
    // counts, before 1970 and after 2262 too. Further out, game time in a double would
    // overflow.
    static constexpr double StartTimeLimit = 0x1p63;

    // Where the save lives: the data folder of this vendor and application, or the browser's
    // storage. Which of the two is the platform's choice, made by the application shell.
    static constexpr const char* Vendor = "Tovrane";
    static constexpr const char* Application = "Purrholm";

    // Nothing is read until the first access.
    explicit Savedata(std::unique_ptr<fw::SaveStorage> storage);

    // The two storages under the game's own file name and key. The folder is asked for at the
    // first load.
    static std::unique_ptr<fw::SaveStorage> file_storage(std::function<std::string()> folder);
    static std::unique_ptr<fw::SaveStorage> browser_storage(
        std::unique_ptr<fw::KeyValueStore> store);

    void load();
    void save();
    void set_saved_time();

    // Reading loads the document first while it is empty; so does writing.
    // Only a time within StartTimeLimit of 1970 counts; 0 and anything else read as absent.
    std::optional<double> start_time();
    void set_start_time(double value);
    // The first start: the document becomes a new one holding only this start time. Whatever
    // the storage held is kept aside under a new name before the next save replaces it.
    void start_over(double start_time);
    double elapsed_time();  // as stored, negative too; 0 when absent or not a finite number
    void set_elapsed_time(const nlohmann::ordered_json& value);
    std::optional<nlohmann::ordered_json> state_params();  // only an object counts
    void set_state_params(nlohmann::ordered_json value);

    const nlohmann::ordered_json& data() const { return data_; }

  private:
    nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
    std::unique_ptr<fw::SaveStorage> storage_;
    // Why the stored copies must be kept aside before the next write replaces them.
    enum class Keep { Nothing, Unreadable, Unusable };
    Keep keep_stored_ = Keep::Nothing;

    void ensure_loaded();
    void set_aside_stored_copies();
    const nlohmann::ordered_json* find(const char* key);
};
