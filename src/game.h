// The game: opens the window and runs the frame loop until the window is closed.
#pragma once

// Returns the process exit status. Throws fw::AssetError for a missing or malformed asset.
int run_game();
