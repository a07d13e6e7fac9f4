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

    std::optional<std::string> read() override { return text_; }
    // Judging a document never writes it: both refuse.
    void write(const std::string& text) override;
    KeptCopies set_aside_stored() override;

  private:
    std::string text_;
};

}  // namespace fw
