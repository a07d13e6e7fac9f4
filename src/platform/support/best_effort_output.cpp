#include "platform/support/best_effort_output.h"

namespace fw {

// Every operation reports success, so the stream using this buffer never turns bad; the C
// stream's error flag is cleared so that its own next write is tried too.

BestEffortOutput::int_type BestEffortOutput::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) std::fputc(c, file_);
    std::clearerr(file_);
    return traits_type::not_eof(c);
}

std::streamsize BestEffortOutput::xsputn(const char* text, std::streamsize count) {
    std::fwrite(text, 1, static_cast<std::size_t>(count), file_);
    std::clearerr(file_);
    return count;
}

int BestEffortOutput::sync() {
    std::fflush(file_);
    std::clearerr(file_);
    return 0;
}

}  // namespace fw
