// The single save document: a JSON object loaded from storage at its first use and written
// whole at every save. No failure leaves this class: each prints one "Exception " line, and
// what the player must know (a save that failed, a stored cat that could not be read) is also
// posted on the notice board, which the window and the page show.
//
// Recovery: a main copy that can be restored always wins. When it cannot be read or restored
// and the temporary twin can, the twin is restored and the damaged main copy kept aside. A
// stored copy that nothing restores, or whose fields were partly replaced by defaults, is kept
// aside under a new name before the next save replaces it.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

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
    // The document was restored, but some of its fields were read as defaults or dropped: the
    // copy it came from is kept aside before the next save replaces it.
    void keep_read_copy_aside();
    double elapsed_time();  // as stored, negative too; 0 when absent or not a finite number
    void set_elapsed_time(const nlohmann::ordered_json& value);
    std::optional<nlohmann::ordered_json> state_params();  // only an object counts
    void set_state_params(nlohmann::ordered_json value);

    const nlohmann::ordered_json& data() const { return data_; }

  private:
    using Copy = fw::SaveStorage::Copy;

    // One stored copy as the last load found it.
    struct StoredCopy {
        bool present = false;                  // it exists, readable or not
        std::optional<std::string> text;       // what reading it gave
        std::optional<nlohmann::ordered_json> document;  // what parsing that gave
    };
    // Why stored copies must be kept aside before the next write replaces them.
    enum class Why { Unreadable, Unusable, PartlyRead };
    struct ToKeep {
        Copy copy;
        std::optional<std::string> text;
        Why why;
    };

    nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
    std::unique_ptr<fw::SaveStorage> storage_;
    // What the last load read, and from which copy the document came.
    std::optional<StoredCopy> main_;
    std::optional<StoredCopy> twin_;
    std::optional<Copy> restored_from_;
    std::vector<ToKeep> to_keep_;
    // A storage that would not be read is never written: it may still hold the player's cat.
    bool unreachable_ = false;
    // The restored twin's text while the twin is the only good copy and not yet in the main
    // copy's place: no save may begin until it is.
    std::optional<std::string> twin_to_put_in_place_;

    static const char* why_word(Why why);
    void ensure_loaded();
    StoredCopy read_copy(Copy copy);
    void restore_from_twin();
    void put_twin_in_place();
    void note_twin_in_place();
    void keep_unrestorable_copies(Why why);
    void set_aside_kept_copies();
    void report_kept(const std::vector<std::string>& kept, const std::string& failure, Why why);
    const nlohmann::ordered_json* find(const char* key);
};
