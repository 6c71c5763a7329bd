#pragma once

#include <optional>

namespace platform {

// What start-up checks about the desktop. Our display always offers 16-bit surfaces at
// the DirectX 6 surface level; tests override all values.
struct DisplayMetrics {
    int width = 0;   // logical pixels
    int height = 0;
    int bitsPerPixel = 16;
    int surfaceLevel = 0x600;  // 0x600: the DirectX 6 surface interface, 0x500: DirectX 5, 0: none
    double scale = 1.0;        // device pixels per logical pixel (the desktop's scale, QT_SCALE_FACTOR)
    int desktopDepth = 24;     // the desktop's own colour depth, which our surfaces do not depend on
};

DisplayMetrics GetDisplayMetrics();
void SetDisplayMetricsOverride(std::optional<DisplayMetrics> metrics);

}  // namespace platform
