#include "platform/support/png_writer.h"
