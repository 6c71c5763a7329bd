/*
 * Reports the primary screen's logical size, scale and depth, or a stored override that replaces
 * all of them until it is cleared with nullopt.
 */
#include "platform/display/Metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
std::optional<DisplayMetrics>& Override()
{
    static std::optional<DisplayMetrics> metrics;
    return metrics;
}
}  // namespace

DisplayMetrics GetDisplayMetrics()
{
    if (Override())
        return *Override();
    DisplayMetrics metrics;
    // Without a primary screen the struct's defaults stand, including width and height 0;
    // bitsPerPixel and surfaceLevel always keep their defaults.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.width = screen->geometry().width();
        metrics.height = screen->geometry().height();
        metrics.scale = screen->devicePixelRatio();
        metrics.desktopDepth = screen->depth();
    }
    return metrics;
}

void SetDisplayMetricsOverride(std::optional<DisplayMetrics> metrics) { Override() = metrics; }

}  // namespace platform
