#include "world.h"
#include <vector>
#include "platform/framework/framework.h"
