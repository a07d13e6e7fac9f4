// Windows takes the program's icons from its resources (packaging/purrholm.rc.in), every size.
#include "platform/sdl/window_icon.h"

namespace fw {

void set_every_icon_size(SDL_Window*, const std::vector<IconPicture>&) {}

}  // namespace fw
