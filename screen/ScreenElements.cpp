/*
 * Holds the fixed layout of the interface elements and the rules for placing button labels. Each
 * table row gives an element's bitmap name, its size, its place and an optional label. LayoutTable
 * exposes the rows read-only. LabelRect combines IsPressedImage with the side-button test to
 * choose a label's margins on a button surface.
 */
#include "screen/ScreenElements.h"

namespace screen {

namespace {

using enum ElementId;

// Rows are id, bitmap, width, height, x, y, label. Each Up/Down pair shares a place and a label,
// and the Down image is one pixel narrower (124 against 125). Several buttons occupy the same
// spot: Start, Next and Save are all at (442, 512), and About and Back are both at (129, 512).
constexpr LayoutRow kLayout[] = {
    {Exit, "EXIT1", 50, 50, 621, 489, nullptr},
    {ExitLit, "EXIT2", 50, 50, 621, 489, nullptr},
    {AboutUp, "BUTTONUP", 125, 41, 129, 512, "About..."},
    {AboutDown, "BUTTONDOWN", 124, 41, 129, 512, "About..."},
    {StartUp, "BUTTONUP", 125, 41, 442, 512, "Start"},
    {StartDown, "BUTTONDOWN", 124, 41, 442, 512, "Start"},
    {NextUp, "BUTTONUP", 125, 41, 442, 512, "Next"},
    {NextDown, "BUTTONDOWN", 124, 41, 442, 512, "Next"},
    {BackUp, "BUTTONUP", 125, 41, 129, 512, "Back"},
    {BackDown, "BUTTONDOWN", 124, 41, 129, 512, "Back"},
    {CentreWell, "WELL", 133, 43, 284, 509, nullptr},
    {LoadPictureUp, "BUTTONUP", 125, 41, 287, 512, "Load Picture"},
    {LoadPictureDown, "BUTTONDOWN", 124, 41, 287, 512, "Load Picture"},
    {StyleLeft, "SCROLLLEFT1", 8, 49, 257, 94, nullptr},
    {StyleLeftLit, "SCROLLLEFT2", 8, 49, 257, 94, nullptr},
    {StyleRight, "SCROLLRIGHT1", 8, 49, 422, 94, nullptr},
    {StyleRightLit, "SCROLLRIGHT2", 8, 49, 422, 94, nullptr},
    {LeftWell, "WELL", 133, 43, 128, 467, nullptr},
    {MiddleWell, "WELL", 133, 43, 284, 467, nullptr},
    {RightWell, "WELL", 133, 43, 440, 467, nullptr},
    {AutoresizeUp, "BUTTONUP", 125, 41, 287, 470, "Autoresize"},
    {AutoresizeDown, "BUTTONDOWN", 124, 41, 287, 470, "Autoresize"},
    {BiggerUp, "BUTTONUP", 125, 41, 443, 470, "Make Bigger"},
    {BiggerDown, "BUTTONDOWN", 124, 41, 443, 470, "Make Bigger"},
    {SmallerUp, "BUTTONUP", 125, 41, 131, 470, "Make Smaller"},
    {SmallerDown, "BUTTONDOWN", 124, 41, 131, 470, "Make Smaller"},
    {CatalogUp, "BUTTONUP", 125, 41, 287, 512, "Catalog Info"},
    {CatalogDown, "BUTTONDOWN", 124, 41, 287, 512, "Catalog Info"},
    {SaveUp, "BUTTONUP", 125, 41, 442, 512, "Save"},
    {SaveDown, "BUTTONDOWN", 124, 41, 442, 512, "Save"},
    {ColorUp, "BUTTONUP", 125, 41, 287, 512, "Color"},
    {ColorDown, "BUTTONDOWN", 124, 41, 287, 512, "Color"},
    {TextureUp, "BUTTONUP", 125, 41, 287, 470, "Texture"},
    {TextureDown, "BUTTONDOWN", 124, 41, 287, 470, "Texture"},
    {MyPaintingsUp, "BUTTONUP", 125, 41, 287, 512, "My Paintings"},
    {MyPaintingsDown, "BUTTONDOWN", 124, 41, 287, 512, "My Paintings"},
    {PreferencesUp, "BUTTONUP", 125, 41, 287, 470, "Preferences"},
    {PreferencesDown, "BUTTONDOWN", 124, 41, 287, 470, "Preferences"},
    {EaselStart, "EASEL1", 110, 192, 104, 213, nullptr},
    {EaselChoose, "EASEL2", 110, 192, 104, 213, nullptr},
    {EaselResize, "EASEL3", 110, 192, 104, 213, nullptr},
    {EaselFinish, "EASEL4", 110, 192, 104, 213, nullptr},
    {GiloIdea1, "GILOHEYT1", 150, 262, 54, 173, nullptr},
    {GiloIdea2, "GILOHEYT2", 150, 262, 54, 173, nullptr},
    {GiloIdea3, "GILOHEYT3", 150, 262, 54, 173, nullptr},
    {GiloHey1, "GILOHEY1", 150, 262, 54, 173, nullptr},
    {GiloHey2, "GILOHEY2", 150, 262, 54, 173, nullptr},
    {GiloHey3, "GILOHEY3", 150, 262, 54, 173, nullptr},
    {GiloHey4, "GILOHEY4", 150, 262, 54, 173, nullptr},
    {GiloGetPaint, "GILOGETPAINT", 119, 176, 64, 233, nullptr},
    {GiloPaintReach, "GILOPAINTREACH", 119, 176, 64, 233, nullptr},
    {GiloPaintUp, "GILOPAINTUP", 119, 176, 64, 233, nullptr},
    {GiloPaintMid, "GILOPAINTMID", 119, 176, 64, 233, nullptr},
    {GiloPaintDown, "GILOPAINTDOWN", 119, 176, 64, 233, nullptr},
};

// Side buttons sit left and right of the centre well; their labels keep wider margins.
bool IsSideButton(ElementId id)
{
    // The range test depends on the declaration order of ElementId: About, Start, Next and Back
    // up/down must stay contiguous between AboutUp and BackDown. Reordering the enum silently
    // changes which labels get the wide margins.
    return (Index(AboutUp) <= Index(id) && Index(id) <= Index(BackDown)) || id == SaveUp || id == SaveDown;
}

}  // namespace

// The span views the static constexpr array, so it stays valid for the whole run.
std::span<const LayoutRow> LayoutTable() { return kLayout; }

// Only the Down images of the labelled buttons count as pressed. Exit, the lit arrows, the wells
// and the pictures fall to false.
bool IsPressedImage(ElementId id)
{
    switch (id) {
    case AboutDown:
    case StartDown:
    case NextDown:
    case BackDown:
    case LoadPictureDown:
    case AutoresizeDown:
    case BiggerDown:
    case SmallerDown:
    case CatalogDown:
    case SaveDown:
    case ColorDown:
    case TextureDown:
    case MyPaintingsDown:
    case PreferencesDown: return true;
    default: return false;
    }
}

// Rect holds edge coordinates, not a width and height. Worked example for a side button: AboutUp
// at 125 by 41 gives {15, 7, 110, 34}, and AboutDown at 124 by 41 gives {17, 9, 107, 32}. Any
// other button, for example StartUp, gives {3, 7, 125, 34} up and {3, 9, 124, 32} pressed.
Rect LabelRect(ElementId id, int w, int h)
{
    const bool pressed = IsPressedImage(id);
    if (IsSideButton(id))
        return pressed ? Rect{17, 9, w - 17, h - 9} : Rect{15, 7, w - 15, h - 7};
    return pressed ? Rect{3, 9, w, h - 9} : Rect{3, 7, w, h - 7};
}

}  // namespace screen
