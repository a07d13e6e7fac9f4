// The single save document: a JSON object loaded from storage at its first use and written
// whole at every save. No failure leaves this class: each prints one "Exception " line.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/save_storage.h"

class Savedata {
  public:
    static constexpr const char* Version = "0";
    static constexpr int MaxDepth = 64;  // deeper nesting is no save document of ours

    // Storage is chosen at the first load: browser storage inside a browser, else a file in
    // the user's data folder.
    Savedata();
    explicit Savedata(std::unique_ptr<fw::SaveStorage> storage);

    // The two storages under the game's own file name and key.
    static std::unique_ptr<fw::SaveStorage> file_storage(std::function<std::string()> folder);
    static std::unique_ptr<fw::SaveStorage> browser_storage(
        std::unique_ptr<fw::KeyValueStore> store);

    void load();
    void save();
    void set_saved_time();

    // Reading loads the document first while it is empty; so does writing.
    std::optional<double> start_time();  // only a finite positive time counts
    void set_start_time(double value);
    double elapsed_time();  // as stored, negative too; 0 when absent or not a finite number
    void set_elapsed_time(const nlohmann::ordered_json& value);
    std::optional<nlohmann::ordered_json> state_params();  // only an object counts
    void set_state_params(nlohmann::ordered_json value);

    const nlohmann::ordered_json& data() const { return data_; }

  private:
    nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
    std::unique_ptr<fw::SaveStorage> storage_;
    bool last_load_failed_ = false;

    void ensure_loaded();
    fw::SaveStorage& storage();
    void set_aside_unusable_copy();
    const nlohmann::ordered_json* find(const char* key);
};
