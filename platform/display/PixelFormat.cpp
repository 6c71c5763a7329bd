/*
 * Reports the same RGB565 format for every surface, ignoring its argument.
 */
#include "platform/display/PixelFormat.h"

#include "platform/display/Surface.h"

namespace platform {

SurfaceFormat DescribeSurface(const Surface&) { return {16, 0xF800, 0x07E0, 0x001F}; }

}  // namespace platform
