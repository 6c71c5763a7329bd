#pragma once

// The names of the screen elements. The numbers are the element table's slots: the wizard,
// the layout, the assistant and the picture loader all speak of elements by these names.

namespace screen {

constexpr int kElementCount = 100;

enum class ElementId : int {
    Exit = 0,
    ExitLit = 1,
    AboutUp = 2,
    AboutDown = 3,
    StartUp = 4,
    StartDown = 5,
    NextUp = 6,
    NextDown = 7,
    BackUp = 8,
    BackDown = 9,
    CentreWell = 10,  // recess behind the lower centre button
    LoadPictureUp = 11,
    LoadPictureDown = 12,
    StyleLeft = 13,
    StyleLeftLit = 14,
    StyleRight = 15,
    StyleRightLit = 16,
    SelectArtPicture = 17,  // the user's picture in step 2
    LeftWell = 19,          // recesses of the step-3 buttons
    MiddleWell = 20,
    RightWell = 21,
    AutoresizeUp = 22,
    AutoresizeDown = 23,
    BiggerUp = 24,
    BiggerDown = 25,
    SmallerUp = 26,
    SmallerDown = 27,
    ResizeArtPicture = 28,  // the user's picture in step 3
    CropFrame = 29,
    CatalogUp = 30,
    CatalogDown = 31,
    SaveUp = 32,
    SaveDown = 33,
    ColorUp = 34,
    ColorDown = 35,
    TextureUp = 36,
    TextureDown = 37,
    MyPaintingsUp = 38,  // start screen, in the centre well
    MyPaintingsDown = 39,
    StylePreview = 40,
    PreferencesUp = 41,  // start screen, above My Paintings
    PreferencesDown = 42,
    EaselStart = 46,   // step 0
    EaselChoose = 47,  // steps 1 and 2
    EaselResize = 48,  // steps 3 and 4
    EaselFinish = 49,  // steps 5 and 6
    GiloIdea1 = 50,    // the assistant's frames, waving with the idea balloon
    GiloIdea2 = 51,
    GiloIdea3 = 52,
    GiloHey1 = 53,  // waving
    GiloHey2 = 54,
    GiloHey3 = 55,
    GiloHey4 = 56,
    GiloGetPaint = 57,  // painting
    GiloPaintReach = 58,
    GiloPaintUp = 59,
    GiloPaintMid = 60,
    GiloPaintDown = 61,
    ColourSwatch = 96,   // step 4: the frame's colour
    TextureSwatch = 97,  // step 4: a piece of the frame's texture
    TipBox = 98,
    TipBoxOk = 99,
};

// The assistant's frames are one run of ids: every frame is one of them.
constexpr ElementId kFirstAssistantFrame = ElementId::GiloIdea1;
constexpr ElementId kLastAssistantFrame = ElementId::GiloPaintDown;

// The user's picture in steps 2 and 3: a photo, where black is a colour and not a hole, so
// it is drawn without the colour key that every other element has.
constexpr bool IsUserPicture(ElementId id)
{
    return id == ElementId::SelectArtPicture || id == ElementId::ResizeArtPicture;
}

constexpr int Index(ElementId id) { return static_cast<int>(id); }

// Elements draw in id order within their layer. The user's pictures and the crop frame lie
// above every decoration: a crop moved low would otherwise vanish behind Gilo or the easel.
// The tip box stays above them all.
constexpr int kDrawLayers = 3;
constexpr int DrawLayer(ElementId id)
{
    if (id == ElementId::TipBox || id == ElementId::TipBoxOk)
        return 2;
    return IsUserPicture(id) || id == ElementId::CropFrame ? 1 : 0;
}
constexpr ElementId IdAt(int index) { return static_cast<ElementId>(index); }

constexpr bool IsAssistantFrame(ElementId id)
{
    return Index(kFirstAssistantFrame) <= Index(id) && Index(id) <= Index(kLastAssistantFrame);
}

}  // namespace screen
