#include "game.h"
#include "platform/web/web_backend.h"
