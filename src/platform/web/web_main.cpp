// Entry of the browser build: the same game as on the desktop, on the browser backend.
#include <memory>

#include "game.h"
#include "platform/framework.h"
#include "platform/web/web_backend.h"

int main() {
    fw::set_backend(std::make_unique<fw::WebBackend>());
    return run_game();
}
