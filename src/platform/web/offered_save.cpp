#include "platform/web/offered_save.h"

#include <stdexcept>

namespace fw {

void OfferedSave::write(const std::string&) {
    throw std::logic_error("an offered save is only read");
}

SaveStorage::KeptCopies OfferedSave::set_aside_stored() {
    throw std::logic_error("an offered save is only read");
}

}  // namespace fw
