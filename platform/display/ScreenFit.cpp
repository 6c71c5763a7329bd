/*
 * Computes where a fixed-size screen shows in a window, keeping its proportions and centring it,
 * and maps window positions back to screen pixels.
 */
#include "platform/display/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kWholeTolerance = 1.03;

}  // namespace

ScreenFit FitScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    ScreenFit fit;
    // Any non-positive size returns the default fit: scale 1 and an empty rectangle.
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return fit;
    double scale = std::min(double(windowWidth) / screenWidth, double(windowHeight) / screenHeight);
    const double whole = std::floor(scale);
    // For a 640x480 screen in a 1300x980 window, scale is min(2.031, 2.042) = 2.031, which is at
    // most 2 * 1.03, so it becomes 2.
    if (whole >= 1 && scale <= whole * kWholeTolerance)
        scale = whole;
    fit.scale = scale;
    fit.factor = std::max(1, int(std::ceil(scale)));
    // The rounded size is clamped to the window, so it never exceeds it and is at least 1.
    fit.width = std::clamp(int(std::lround(screenWidth * scale)), 1, windowWidth);
    fit.height = std::clamp(int(std::lround(screenHeight * scale)), 1, windowHeight);
    fit.left = (windowWidth - fit.width) / 2;
    fit.top = (windowHeight - fit.height) / 2;
    return fit;
}

ScreenPoint ToScreen(const ScreenFit& fit, double x, double y)
{
    return {int(std::floor((x - fit.left) / fit.scale)), int(std::floor((y - fit.top) / fit.scale))};
}

}  // namespace platform
