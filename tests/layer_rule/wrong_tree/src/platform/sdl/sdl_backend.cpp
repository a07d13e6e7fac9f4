#include "platform/support/png_writer.h"
#include "platform/web/web_backend.h"
#include "game.h"
#include "programs/process_setup.h"
