// A framework file that reaches up into the scene.
#include "platform/framework/framework.h"
#include "room.h"
