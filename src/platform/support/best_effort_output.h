// Log lines written through a C stream, where a line that cannot be written is dropped and the
// next one is tried as if nothing had happened. Standard output may be a closed pipe or a full
// disk: the game carries on either way, and so do its later lines, which a std::ostream would
// stop writing after its first failure.
#pragma once

#include <cstdio>
#include <streambuf>

namespace fw {

class BestEffortOutput : public std::streambuf {
  public:
    explicit BestEffortOutput(std::FILE* file) : file_(file) {}

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    std::FILE* file_;
};

}  // namespace fw
