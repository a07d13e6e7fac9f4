// Windows has no X connection to watch: the unseen sleep stays a plain timed one.
#include "platform/sdl/connection_watch.h"

namespace fw {

ConnectionWatch::~ConnectionWatch() = default;

bool ConnectionWatch::watch(int) { return false; }

bool ConnectionWatch::wait(int) const { return false; }

}  // namespace fw
