#include "screen/Screen.h"

#include "platform/display/Blit.h"
#include "platform/ui/InputState.h"
#include "screen/ScreenDisplay.h"
#include "screen/SurfaceLoading.h"

#include <QFont>

#include <algorithm>
#include <optional>

namespace screen {

namespace {

constexpr uint32_t kShadow = 0x191919;   // RGB(25, 25, 25)
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr Rect kStatusRect{47, 438, 654, 560};

std::optional<QFont>& FontSlot()
{
    static std::optional<QFont> font;
    return font;
}

platform::PixelRect ToPixelRect(Rect r) { return {r.left, r.top, r.right, r.bottom}; }

Rect ClipRectangle()
{
    const platform::Surface* back = BackBuffer();
    return back ? Rect{0, 0, back->Width(), back->Height()} : Rect{};
}

// Shadow first, 2 pixels right and down (right and bottom kept), then the text in white.
void DrawShadowedText(platform::Surface& surface, std::string_view text, Rect rect)
{
    const unsigned flags = platform::kTextCentre | platform::kTextWordWrap;
    platform::DrawText(surface, text, {rect.left + 2, rect.top + 2, rect.right, rect.bottom}, kShadow,
                       InterfaceFont(), flags);
    platform::DrawText(surface, text, ToPixelRect(rect), kWhite, InterfaceFont(), flags);
}

// The element's surface goes to its position, narrowed to its clip rectangle; the rectangles
// used are kept in the element.
void DrawElement(ScreenElement& element, platform::Surface& back)
{
    if (!element.surface)
        return;
    const platform::Surface& surface = *element.surface;
    Rect source{0, 0, surface.Width(), surface.Height()};
    int x = element.x, y = element.y;
    const Rect& clip = element.clip;
    if (x < clip.left) {
        source.left += clip.left - x;
        x = clip.left;
    }
    if (element.x + surface.Width() > clip.right)
        source.right = clip.right - element.x;
    if (y < clip.top) {
        source.top += clip.top - y;
        y = clip.top;
    }
    if (element.y + surface.Height() > clip.bottom)
        source.bottom = clip.bottom - element.y;
    element.source = source;
    element.destination = {x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
    if (source.right <= source.left || source.bottom <= source.top)
        return;
    platform::Blit(back, x, y, surface, ToPixelRect(source), element.transparent);
}

bool CursorIn(int cx, int cy, int x, int y, int w, int h)
{
    return x <= cx && cx < x + w && y <= cy && cy < y + h;
}

// A normal picture and its highlighted twin share one place; the cursor picks which shows.
void Highlight(int normal, int highlighted, bool over)
{
    SetElementVisible(highlighted, over);
    SetElementVisible(normal, !over);
}

void PrepareElement(ScreenElement& element, std::unique_ptr<platform::Surface> surface, int w, int h)
{
    element.surface = std::move(surface);
    if (element.surface) {
        SetColorKeyBlack(element.surface.get());
        element.width = w;
        element.height = h;
    }
    element.clip = ClipRectangle();
}

void Load(int id, const std::string& bitmap, int x, int y)
{
    ScreenElement& element = Element(id);
    int w = element.width, h = element.height;
    std::unique_ptr<platform::Surface> surface = CreateSurfaceFromBitmap(bitmap, w, h);
    PrepareElement(element, std::move(surface), w, h);
    element.x = x;
    element.y = y;
    element.transparent = true;
}

}  // namespace

QFont CreateInterfaceFont()
{
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(17);
    font.setWeight(QFont::Normal);
    return font;
}

void SetInterfaceFont(const QFont* font)
{
    if (font)
        FontSlot() = *font;
    else
        FontSlot().reset();
}

const QFont* InterfaceFont() { return FontSlot() ? &*FontSlot() : nullptr; }

bool IsPressedImage(int id)
{
    switch (id) {
    case 3: case 5: case 7: case 9: case 12: case 23: case 25: case 27: case 31: case 33: case 35: case 37:
        return true;
    default:
        return false;
    }
}

Rect LabelRect(int id, int w, int h)
{
    const bool side = (id >= 2 && id <= 9) || id == 32 || id == 33;
    const bool pressed = IsPressedImage(id);
    if (side)
        return pressed ? Rect{17, 9, w - 17, h - 9} : Rect{15, 7, w - 15, h - 7};
    return pressed ? Rect{3, 9, w, h - 9} : Rect{3, 7, w, h - 7};
}

void LayOutScreen()
{
    ScreenElement& background = Background();
    background.surface.reset();
    int w = 700, h = 560;
    std::unique_ptr<platform::Surface> picture = CreateSurfaceFromBitmap("INT_BKG", w, h);
    PrepareElement(background, std::move(picture), w, h);
    background.x = background.y = 0;
    background.transparent = false;

    for (const LayoutRow& row : LayoutTable()) {
        ScreenElement& element = Element(row.id);
        element.surface.reset();
        int width = 0, height = 0;
        std::unique_ptr<platform::Surface> picture = CreateSurfaceFromBitmap(row.bitmap, width, height);
        PrepareElement(element, std::move(picture), width, height);
        element.x = row.x;
        element.y = row.y;
        element.transparent = true;
        if (row.label && element.surface) {
            std::string_view label(row.label);
            DrawShadowedText(*element.surface, label, LabelRect(row.id, element.width, element.height));
        }
    }
    SetElementVisible(2, true);
}

void ReleaseScreen()
{
    for (int id = 0; id < kElementCount; ++id)
        Element(id).surface.reset();
    Background().surface.reset();
}

void ClearBackBuffer()
{
    if (platform::Surface* back = BackBuffer())
        back->Fill(0);
}

void DrawScreen()
{
    platform::Surface* back = BackBuffer();
    if (!back)
        return;
    const platform::InputState& input = platform::Input();
    const int cx = input.cursorX, cy = input.cursorY;

    back->Fill(0);
    DrawElement(Background(), *back);
    RunRendererDrawStep();

    if (IsElementVisible(13) || IsElementVisible(14)) {
        const ScreenElement& left = Element(13);
        Highlight(13, 14, CursorIn(cx, cy, left.x, left.y, Element(15).width, left.height));
    }
    if (IsElementVisible(15) || IsElementVisible(16)) {
        const ScreenElement& right = Element(15);
        Highlight(15, 16, CursorIn(cx, cy, right.x, right.y, right.width, right.height));
    }
    const ScreenElement& exit = Element(0);
    Highlight(0, 1, CursorIn(cx, cy, exit.x, exit.y, exit.width, exit.height));

    for (int id = 0; id < kElementCount; ++id) {
        ScreenElement& element = Element(id);
        if (element.visible)
            DrawElement(element, *back);
    }

    DrawShadowedText(*back, StatusText(), kStatusRect);
}

void PresentScreen()
{
    if (const platform::Surface* back = BackBuffer())
        RunPresenter(*back);
}

void LoadElement(int id, const std::string& bitmap, int x, int y)
{
    ScreenElement& element = Element(id);
    if (element.surface) {
        element.surface.reset();
        element.width = element.height = 0;
    }
    Load(id, bitmap, x, y);
}

void LoadElementScaled(int id, const std::string& bitmap, int x, int y, int width, int height)
{
    ScreenElement& element = Element(id);
    element.surface.reset();
    element.width = width;
    element.height = height;
    Load(id, bitmap, x, y);
}

void DrawElementText(int id, const std::string& text, int length, Rect rect)
{
    ScreenElement& element = Element(id);
    if (!element.surface)
        return;
    std::string_view shown(text);
    if (length >= 0 && static_cast<size_t>(length) < shown.size())
        shown = shown.substr(0, static_cast<size_t>(length));
    DrawShadowedText(*element.surface, shown, rect);
}

platform::Surface BuildPictureTexture(const platform::Surface& picture, int x, int y, int width, int height,
                                      int textureWidth, int textureHeight, bool mirror)
{
    platform::Surface texture(textureWidth, textureHeight);
    if (texture.IsEmpty())
        return texture;
    const int copyWidth = std::clamp(width, 0, texture.Width());
    const int copyHeight = std::clamp(height, 0, texture.Height());
    if (copyWidth == 0 || copyHeight == 0)
        return texture;
    // Texel (tx, ty) of the crop shows picture pixel (x + tx, y + ty), or with the mirror
    // (x + width - 1 - tx, y + ty); parts of the crop outside the picture stay black.
    for (int ty = 0; ty < copyHeight; ++ty) {
        const int sy = y + ty;
        uint16_t* out = texture.Row(ty);
        for (int tx = 0; tx < copyWidth; ++tx) {
            const int sx = mirror ? x + width - 1 - tx : x + tx;
            const bool inside = sx >= 0 && sx < picture.Width() && sy >= 0 && sy < picture.Height();
            out[tx] = inside ? picture.At(sx, sy) : 0;
        }
        std::fill(out + copyWidth, out + texture.Width(), out[copyWidth - 1]);
    }
    for (int ty = copyHeight; ty < texture.Height(); ++ty)
        std::copy_n(texture.Row(copyHeight - 1), texture.Width(), texture.Row(ty));
    return texture;
}

void MakePictureTexture(int id, int x, int y, int width, int height, int textureWidth, int textureHeight,
                        bool mirror)
{
    const ScreenElement& element = Element(id);
    if (!element.surface)
        return;
    platform::Surface texture =
        BuildPictureTexture(*element.surface, x, y, width, height, textureWidth, textureHeight, mirror);
    if (!texture.IsEmpty())
        GiveRendererPictureTexture(texture);
}

}  // namespace screen
