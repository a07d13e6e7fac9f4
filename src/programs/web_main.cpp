// The browser program: installs the browser backend and runs the game. The frame loop goes on
// from the page's animation frames after main has handed control back to the browser.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>

#include "game.h"
#include "platform/framework/framework.h"
#include "platform/web/web_backend.h"
#include "save_offer.h"

extern "C" {
// Implemented in web_glue.js: a mark on the page's performance timeline.
void purrholm_mark(const char* name);

// Called by the page before it stores a save file the player opened: 1 when the game would
// restore the document, 0 when it would start a new game over it.
EMSCRIPTEN_KEEPALIVE int purrholm_restorable_save(const char* text) {
    return SaveOffer::restorable(text) ? 1 : 0;
}
}

int main() {
    purrholm_mark("purrholm-main");
    try {
        fw::set_backend(std::make_unique<fw::WebBackend>());
        return run_game();
    } catch (const std::exception& e) {  // fw::AssetError names the file
        std::cerr << "purrholm: " << e.what() << std::endl;
        emscripten_force_exit(1);  // ends the program for real, so the page can say so
        return 1;
    }
}
