// HeadlessDevice is defined in its header; this unit keeps the header
// compiled on its own.
#include "platform/headless/device.h"
