#include "screen/ScreenElements.h"

#include "platform/ui/InputState.h"

#include <array>

namespace screen {

namespace {

std::array<ScreenElement, kElementCount>& Table()
{
    static std::array<ScreenElement, kElementCount> table;
    return table;
}

std::string& StatusBuffer()
{
    static std::string text;
    return text;
}

constexpr LayoutRow kLayout[] = {
    {0, "EXIT1", 50, 50, 621, 489, nullptr},
    {1, "EXIT2", 50, 50, 621, 489, nullptr},
    {2, "BUTTONUP", 125, 41, 129, 512, "About..."},
    {3, "BUTTONDOWN", 124, 41, 129, 512, "About..."},
    {4, "BUTTONUP", 125, 41, 442, 512, "Start"},
    {5, "BUTTONDOWN", 124, 41, 442, 512, "Start"},
    {6, "BUTTONUP", 125, 41, 442, 512, "Next"},
    {7, "BUTTONDOWN", 124, 41, 442, 512, "Next"},
    {8, "BUTTONUP", 125, 41, 129, 512, "Back"},
    {9, "BUTTONDOWN", 124, 41, 129, 512, "Back"},
    {10, "WELL", 133, 43, 284, 509, nullptr},
    {11, "BUTTONUP", 125, 41, 287, 512, "Load Picture"},
    {12, "BUTTONDOWN", 124, 41, 287, 512, "Load Picture"},
    {13, "SCROLLLEFT1", 8, 49, 257, 94, nullptr},
    {14, "SCROLLLEFT2", 8, 49, 257, 94, nullptr},
    {15, "SCROLLRIGHT1", 8, 49, 422, 94, nullptr},
    {16, "SCROLLRIGHT2", 8, 49, 422, 94, nullptr},
    {19, "WELL", 133, 43, 128, 467, nullptr},
    {20, "WELL", 133, 43, 284, 467, nullptr},
    {21, "WELL", 133, 43, 440, 467, nullptr},
    {22, "BUTTONUP", 125, 41, 287, 470, "Autoresize"},
    {23, "BUTTONDOWN", 124, 41, 287, 470, "Autoresize"},
    {24, "BUTTONUP", 125, 41, 443, 470, "Make Bigger"},
    {25, "BUTTONDOWN", 124, 41, 443, 470, "Make Bigger"},
    {26, "BUTTONUP", 125, 41, 131, 470, "Make Smaller"},
    {27, "BUTTONDOWN", 124, 41, 131, 470, "Make Smaller"},
    {30, "BUTTONUP", 125, 41, 287, 512, "Catalog Info"},
    {31, "BUTTONDOWN", 124, 41, 287, 512, "Catalog Info"},
    {32, "BUTTONUP", 125, 41, 442, 512, "Save"},
    {33, "BUTTONDOWN", 124, 41, 442, 512, "Save"},
    {34, "BUTTONUP", 125, 41, 287, 512, "Color"},
    {35, "BUTTONDOWN", 124, 41, 287, 512, "Color"},
    {36, "BUTTONUP", 125, 41, 287, 470, "Texture"},
    {37, "BUTTONDOWN", 124, 41, 287, 470, "Texture"},
    {46, "EASEL1", 110, 192, 104, 213, nullptr},
    {47, "EASEL2", 110, 192, 104, 213, nullptr},
    {48, "EASEL3", 110, 192, 104, 213, nullptr},
    {49, "EASEL4", 110, 192, 104, 213, nullptr},
    {50, "GILOHEYT1", 150, 262, 54, 173, nullptr},
    {51, "GILOHEYT2", 150, 262, 54, 173, nullptr},
    {52, "GILOHEYT3", 150, 262, 54, 173, nullptr},
    {53, "GILOHEY1", 150, 262, 54, 173, nullptr},
    {54, "GILOHEY2", 150, 262, 54, 173, nullptr},
    {55, "GILOHEY3", 150, 262, 54, 173, nullptr},
    {56, "GILOHEY4", 150, 262, 54, 173, nullptr},
    {57, "GILOGETPAINT", 119, 176, 64, 233, nullptr},
    {58, "GILOPAINTREACH", 119, 176, 64, 233, nullptr},
    {59, "GILOPAINTUP", 119, 176, 64, 233, nullptr},
    {60, "GILOPAINTMID", 119, 176, 64, 233, nullptr},
    {61, "GILOPAINTDOWN", 119, 176, 64, 233, nullptr},
};

}  // namespace

ScreenElement& Element(int id) { return Table()[static_cast<size_t>(id)]; }

ScreenElement& Background()
{
    static ScreenElement background;
    return background;
}

std::span<const LayoutRow> LayoutTable() { return kLayout; }

void ResetElements()
{
    for (ScreenElement& element : Table())
        element = ScreenElement{};
    Background() = ScreenElement{};
}

void PlaceLayoutRectangles()
{
    for (const LayoutRow& row : kLayout) {
        ScreenElement& element = Element(row.id);
        element.x = row.x;
        element.y = row.y;
        element.width = row.width;
        element.height = row.height;
        element.transparent = true;
    }
}

void SetElementVisible(int id, bool on) { Element(id).visible = on; }

bool IsElementVisible(int id) { return Element(id).visible; }

bool HitElementAt(int id, int cx, int cy)
{
    const ScreenElement& e = Element(id);
    return e.x <= cx && cx < e.x + e.width && e.y <= cy && cy < e.y + e.height;
}

bool HitElement(int id)
{
    const platform::InputState& input = platform::Input();
    return HitElementAt(id, input.cursorX, input.cursorY);
}

void GetElementSize(int id, int& width, int& height)
{
    const ScreenElement& e = Element(id);
    if (!e.surface) {
        width = height = 0;
        return;
    }
    width = e.width;
    height = e.height;
}

void SetElementPos(int id, int x, int y)
{
    Element(id).x = x;
    Element(id).y = y;
}

void GetElementPos(int id, int& x, int& y)
{
    x = Element(id).x;
    y = Element(id).y;
}

void SetStatusText(const std::string& text) { StatusBuffer() = text; }

const std::string& StatusText() { return StatusBuffer(); }

}  // namespace screen
