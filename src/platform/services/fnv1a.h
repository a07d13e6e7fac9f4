// 64-bit FNV-1a: short, fast enough for the few kilobytes it is given, and the same on every
// system, so that a value computed at build time matches one computed at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

class Fnv1a {
  public:
    void add(const std::string& bytes) {
        for (const char c : bytes) value_ = (value_ ^ static_cast<unsigned char>(c)) * Prime;
    }
    std::uint64_t value() const { return value_; }

  private:
    static constexpr std::uint64_t Prime = 0x100000001B3ULL;
    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

}  // namespace fw
