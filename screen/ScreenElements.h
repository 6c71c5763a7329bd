#pragma once

#include "platform/display/Surface.h"
#include "screen/ElementId.h"

#include <memory>
#include <span>

// The interface is a table of 100 numbered elements plus the background, composed into
// the back buffer on every tick. This header holds the record, the fixed layout and the
// geometry of the screen; the Screen object owns the table.

namespace screen {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// --- Geometry of the screen --------------------------------------------------------------

// The window's client area, the back buffer and the background picture.
constexpr Size kScreenSize{700, 560};
// The status text's rectangle at the bottom of every frame.
constexpr Rect kStatusRect{47, 438, 654, 560};
// The picture area, where the pictures, the renderer's painting and the tip box are shown.
constexpr Point kPictureAreaOrigin{40, 17};
constexpr Size kPictureAreaSize{615, 405};
// First positions of the elements loaded at run time.
constexpr Point kPictureLoadPosition{286, 150};  // the user's picture, before it is centred
constexpr Point kCropFrameLoadPosition{104, 213};
constexpr Point kStylePreviewPosition{309, 59};
constexpr Point kTipBoxLoadPosition{0, 0};

// --- The element record and the layout ---------------------------------------------------

struct ScreenElement {
    int x = 0, y = 0;
    int width = 0, height = 0;  // size of the surface; also the size asked of the next load
    std::unique_ptr<platform::Surface> surface;
    bool transparent = false;  // black is the source colour key
    Rect clip;                 // always the back buffer
    Rect source, destination;  // working values of the last draw
    bool visible = false;
};

// One row of the fixed layout; sizes are those of the shipped bitmaps.
struct LayoutRow {
    ElementId id;
    const char* bitmap;
    int width, height;
    int x, y;
    const char* label;  // null: no label
};
std::span<const LayoutRow> LayoutTable();

// Where a button's label goes on its surface of w by h; pressed images put it 2 pixels lower.
Rect LabelRect(ElementId id, int w, int h);
bool IsPressedImage(ElementId id);

}  // namespace screen
