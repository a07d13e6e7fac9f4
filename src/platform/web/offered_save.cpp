/*
 * Answers reads from one text held in memory: the main copy is that text, the twin reads as
 * absent, and writing throws.
 */
#include "platform/web/offered_save.h"

#include <stdexcept>

namespace fw {

std::optional<std::string> OfferedSave::read(Copy copy) {
    if (copy == Copy::Twin) return std::nullopt;
    return text_;
}

std::string OfferedSave::name(Copy copy) {
    return copy == Copy::Main ? "the opened file" : "the opened file's twin";
}

void OfferedSave::write(const std::string&) {
    throw std::logic_error("an offered save is only read");
}

// nullopt reports that nothing was kept.
std::optional<std::string> OfferedSave::set_aside(Copy, const std::optional<std::string>&) {
    return std::nullopt;
}

}  // namespace fw
