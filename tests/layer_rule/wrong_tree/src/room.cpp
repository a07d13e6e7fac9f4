#include "room.h"
#include "world.h"
#include "platform/framework/framework.h"
