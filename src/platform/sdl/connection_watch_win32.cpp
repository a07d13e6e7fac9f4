// On Windows the connections are event handles, waited on together.
#include <windows.h>

#include "platform/sdl/connection_watch.h"

namespace fw {

// The event handles are not closed here.
ConnectionWatch::~ConnectionWatch() = default;

unsigned ConnectionWatch::watch(std::intptr_t connection) {
    if (connection == -1 || connections_.size() >= MostConnections) return 0;
    connections_.push_back(connection);
    return 1u << (connections_.size() - 1);
}

unsigned ConnectionWatch::wait(int milliseconds) const {
    // Without connections this returns at once, not after the timeout.
    if (connections_.empty()) return 0;
    HANDLE handles[MostConnections] = {};
    const DWORD count = static_cast<DWORD>(connections_.size());
    for (DWORD i = 0; i < count; ++i) handles[i] = reinterpret_cast<HANDLE>(connections_[i]);
    // Names only the lowest signalled handle; another one signalled at the same time is left for a
    // later call.
    const DWORD first =
        WaitForMultipleObjects(count, handles, FALSE, static_cast<DWORD>(milliseconds)) -
        WAIT_OBJECT_0;
    // A timeout or a failure gives a number beyond the count, and so 0.
    return first < count ? 1u << first : 0;
}

}  // namespace fw
