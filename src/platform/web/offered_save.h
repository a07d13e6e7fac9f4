// A save document offered from outside the browser's storage (a file the player opened), held
// as a read-only storage so that the save store judges it by the same rules as a stored one.
#pragma once

#include <optional>
#include <string>

#include "platform/services/save_storage.h"

namespace fw {

class OfferedSave : public SaveStorage {
  public:
    explicit OfferedSave(std::string text) : text_(std::move(text)) {}

    // The file is the main copy; it has no twin to fall back on.
    std::optional<std::string> read(Copy copy) override;
    std::string name(Copy copy) override;
    // Judging a document never writes it.
    void write(const std::string& text) override;
    // Nor keeps it aside: a refused file simply stays where the player has it.
    std::optional<std::string> set_aside(Copy copy,
                                         const std::optional<std::string>& text) override;
    // It has no twin to restore, so none to move.
    void put_twin_in_place(const std::string&) override {}

  private:
    std::string text_;
};

}  // namespace fw
