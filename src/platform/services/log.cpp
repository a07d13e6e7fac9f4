/*
 * One shared receiver, empty at first, decides where each line goes.
 */
#include "platform/services/log.h"

#include <iostream>
#include <utility>

namespace fw {
namespace {
// Built on first use, so logging works even during static initialization.
LogReceiver& receiver() {
    static LogReceiver instance;
    return instance;
}
}  // namespace

void log_line(const std::string& text) {
    if (const LogReceiver& to = receiver()) return to(text);
    std::cout << text << std::endl;
}

LogReceiver set_log_receiver(LogReceiver next) {
    return std::exchange(receiver(), std::move(next));
}

}  // namespace fw
