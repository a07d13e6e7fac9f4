// The browser program: installs the browser backend and runs the game. The frame loop goes on
// from the page's animation frames after main has handed control back to the browser.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <optional>

#include "game.h"
#include "platform/framework/framework.h"
#include "platform/web/local_storage.h"
#include "platform/web/web_backend.h"
#include "save_offer.h"

extern "C" {
// Implemented in web_glue.js: a mark on the page's performance timeline.
void purrholm_mark(const char* name);

// Called by the page with a save file the player opened: 1 when it took the stored save's
// place (that one kept beside it), 0 when the game would start a new game over it, -1 when the
// storage took nothing.
EMSCRIPTEN_KEEPALIVE int purrholm_open_save(const char* text) {
    const std::optional<SaveOffer> offer = SaveOffer::from_text(text);
    if (!offer) return 0;
    try {
        offer->replace_stored(*Savedata::browser_storage(std::make_unique<fw::LocalStorage>()));
        return 1;
    } catch (const std::exception&) {  // the page words the refusal
        return -1;
    }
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
