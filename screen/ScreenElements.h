#pragma once

#include "platform/display/Surface.h"

#include <memory>
#include <span>
#include <string>

// The interface is a table of 100 numbered elements plus the background, composed into
// the back buffer on every tick. Element ids are shared by the whole wizard.

namespace screen {

constexpr int kElementCount = 100;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenElement {
    int x = 0, y = 0;
    int width = 0, height = 0;      // size of the surface; also the size asked of the next load
    std::unique_ptr<platform::Surface> surface;
    bool transparent = false;       // black is the source colour key
    Rect clip;                      // always the back buffer
    Rect source, destination;       // working values of the last draw
    bool visible = false;
};

ScreenElement& Element(int id);
ScreenElement& Background();

// One row of the fixed layout; sizes are those of the shipped bitmaps.
struct LayoutRow {
    int id;
    const char* bitmap;
    int width, height;
    int x, y;
    const char* label;   // null: no label
};
std::span<const LayoutRow> LayoutTable();

// Clears surfaces and visibility of every record (the display device does this when it is set up).
void ResetElements();

// Positions and sizes from the layout table without surfaces, so hit tests work before
// the artwork is loaded.
void PlaceLayoutRectangles();

void SetElementVisible(int id, bool on);
bool IsElementVisible(int id);

// Cursor test against the element's rectangle, visibility not considered. The cursor is
// the last position the main window saw.
bool HitElement(int id);
bool HitElementAt(int id, int cx, int cy);

void GetElementSize(int id, int& width, int& height);   // 0 by 0 without a surface
void SetElementPos(int id, int x, int y);
void GetElementPos(int id, int& x, int& y);

void SetStatusText(const std::string& text);
const std::string& StatusText();

}  // namespace screen
