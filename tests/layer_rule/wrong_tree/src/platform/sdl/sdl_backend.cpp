#include "platform/support/png_writer.h"
#include "platform/web/web_backend.h"
