/*
 * Manages the interface screen's element table, a background and 100 slots named by ElementId,
 * each with a surface, a position, a clip rectangle and a colour-key flag. Loading methods build
 * surfaces through m_bitmaps and place them; DrawScreen composes the background, the renderer's
 * view, the visible elements layer by layer, then the status text and captions into the display's
 * frame. Every change to a picture bumps m_pictureRevision. CurrentFrameKey records what is shown,
 * so DrawChangedScreen redraws only when something differs. PresentScreen then hands the frame to
 * the display, and ClearBackBuffer forces the next full redraw.
 */
#include "screen/Screen.h"

#include "platform/display/Blit.h"
#include "platform/input/InputState.h"
#include "screen/ScreenDisplay.h"

#include <algorithm>

namespace screen {

namespace {

using enum ElementId;

constexpr uint32_t kShadow = 0x191919;  // RGB(25, 25, 25)
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kShadowOffset = 2;

platform::PixelRect ToPixelRect(Rect r) { return {r.left, r.top, r.right, r.bottom}; }

bool CursorIn(Point cursor, Point at, Size size)
{
    // The rectangle includes its left and top edges but not its right and bottom ones: at x 10
    // with width 5, columns 10 to 14 hit.
    return at.x <= cursor.x && cursor.x < at.x + size.width && at.y <= cursor.y && cursor.y < at.y + size.height;
}

}  // namespace

QFont CreateInterfaceFont()
{
    QFont font(QStringLiteral("Comic Sans MS"));
    // The style hint lets Qt pick some sans-serif face when this family is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(17);
    font.setWeight(QFont::Normal);
    return font;
}

Screen::Screen(Display& display, const platform::InputState& input)
    : m_display(display)
    , m_input(input)
{
}

platform::Surface* Screen::BackBuffer() const { return m_display.BackBuffer(); }

// --- Elements --------------------------------------------------------------------------------

void Screen::ResetElements()
{
    // The revision is bumped so that a cached frame key can no longer match after the reset.
    ++m_pictureRevision;
    for (ScreenElement& element : m_elements)
        element = ScreenElement{};
    m_background = ScreenElement{};
}

void Screen::PlaceLayoutRectangles()
{
    // Only rectangles are set here, with no pictures, so hit tests work before any bitmap is
    // loaded.
    for (const LayoutRow& row : LayoutTable()) {
        ScreenElement& element = Element(row.id);
        element.x = row.x;
        element.y = row.y;
        element.width = row.width;
        element.height = row.height;
        element.transparent = true;
    }
}

bool Screen::HitElementAt(ElementId id, Point cursor) const
{
    const ScreenElement& e = Element(id);
    return CursorIn(cursor, {e.x, e.y}, {e.width, e.height});
}

bool Screen::HitElement(ElementId id) const { return HitElementAt(id, {m_input.cursorX, m_input.cursorY}); }

Size Screen::ElementSize(ElementId id) const
{
    const ScreenElement& e = Element(id);
    // An element with no surface reports zero size, though its rectangle still takes hits.
    return e.surface ? Size{e.width, e.height} : Size{};
}

Point Screen::ElementPos(ElementId id) const { return {Element(id).x, Element(id).y}; }

void Screen::SetElementPos(ElementId id, Point pos)
{
    Element(id).x = pos.x;
    Element(id).y = pos.y;
}

// --- Layout ----------------------------------------------------------------------------------

Rect Screen::ClipRectangle() const
{
    const platform::Surface* back = BackBuffer();
    return back ? Rect{0, 0, back->Width(), back->Height()} : Rect{};
}

void Screen::PrepareElement(ScreenElement& element, std::unique_ptr<platform::Surface> surface, Size size)
{
    element.surface = std::move(surface);
    if (element.surface) {
        // Black becomes the colour key of every prepared surface; whether it is honoured at
        // drawing time depends on the element's transparent flag.
        SetColorKeyBlack(element.surface.get());
        // The size is taken only when there is a surface, so a failed load keeps the element's
        // earlier rectangle.
        element.width = size.width;
        element.height = size.height;
    }
    // The clip is always reset to the back buffer's bounds; with no back buffer it becomes an
    // empty rectangle.
    element.clip = ClipRectangle();
}

void Screen::Load(ElementId id, const std::string& bitmap, Point at)
{
    ++m_pictureRevision;
    ScreenElement& element = Element(id);
    // The element's current width and height are passed to the loader as the size.
    // LoadElementScaled sets them beforehand, and LoadElement zeroes them when it replaces a
    // picture.
    Size size{element.width, element.height};
    std::unique_ptr<platform::Surface> surface = m_bitmaps.CreateSurfaceFromBitmap(bitmap, size.width, size.height);
    PrepareElement(element, std::move(surface), size);
    element.x = at.x;
    element.y = at.y;
    // User pictures are drawn without the colour key, so their black pixels stay visible; every
    // other element keys black out.
    element.transparent = !IsUserPicture(id);
}

void Screen::LayOutScreen()
{
    ++m_pictureRevision;
    m_background.surface.reset();
    Size size = kScreenSize;
    // The background is loaded at the fixed screen size and drawn opaque, so DrawScreen can skip
    // clearing the frame.
    std::unique_ptr<platform::Surface> picture = m_bitmaps.CreateSurfaceFromBitmap("INT_BKG", size.width, size.height);
    PrepareElement(m_background, std::move(picture), size);
    m_background.x = m_background.y = 0;
    m_background.transparent = false;

    for (const LayoutRow& row : LayoutTable()) {
        ScreenElement& element = Element(row.id);
        element.surface.reset();
        Size natural;  // a missing bitmap keeps the element's rectangle for hit tests
        std::unique_ptr<platform::Surface> picture =
            m_bitmaps.CreateSurfaceFromBitmap(row.bitmap, natural.width, natural.height);
        PrepareElement(element, std::move(picture), natural);
        element.x = row.x;
        element.y = row.y;
        element.transparent = true;
        // The label is drawn into the element's own surface once, at load time, and stays there
        // until the picture is loaded again.
        if (row.label && element.surface)
            DrawShadowedText(*element.surface, row.label, LabelRect(row.id, element.width, element.height));
    }
    Show(AboutUp);
}

void Screen::ReleaseScreen()
{
    ++m_pictureRevision;
    // Only the surfaces are freed; positions, sizes and visibility stay, so hit tests still work
    // after the release.
    for (ScreenElement& element : m_elements)
        element.surface.reset();
    m_background.surface.reset();
}

void Screen::LoadElement(ElementId id, const std::string& bitmap, Point at)
{
    ScreenElement& element = Element(id);
    if (element.surface) {
        element.surface.reset();
        element.width = element.height = 0;
    }
    Load(id, bitmap, at);
}

void Screen::PlaceSurface(ElementId id, platform::Surface surface, Point at)
{
    ++m_pictureRevision;
    ScreenElement& element = Element(id);
    const Size size{surface.Width(), surface.Height()};
    // An empty surface leaves the element without a picture; since PrepareElement then skips the
    // size, the old rectangle stays.
    PrepareElement(element, surface.IsEmpty() ? nullptr : std::make_unique<platform::Surface>(std::move(surface)), size);
    element.x = at.x;
    element.y = at.y;
    element.transparent = true;
}

void Screen::LoadElementScaled(ElementId id, const std::string& bitmap, Point at, Size size)
{
    ScreenElement& element = Element(id);
    element.surface.reset();
    element.width = size.width;
    element.height = size.height;
    Load(id, bitmap, at);
}

// --- Drawing ---------------------------------------------------------------------------------

// Shadow first, 2 pixels right and down (right and bottom kept), then the text in white.
// On a frame `factor` times the screen's size the rectangle, the offset and the font grow
// with it, so the text is drawn at the size it is shown.
void Screen::DrawShadowedText(platform::Surface& surface, std::string_view text, Rect rect, int factor) const
{
    const unsigned flags = platform::kTextCentre | platform::kTextWordWrap;
    // For example, with factor 2 the rectangle {10,20,110,40} is shown at {20,40,220,80}, and its
    // shadow at {24,44,220,80}.
    const Rect shown{rect.left * factor, rect.top * factor, rect.right * factor, rect.bottom * factor};
    const Rect shadow{shown.left + kShadowOffset * factor, shown.top + kShadowOffset * factor, shown.right,
                      shown.bottom};
    const QFont* font = InterfaceFont();
    std::optional<QFont> scaled;
    if (font && factor != 1) {
        scaled = *font;
        // Scaling keeps whichever unit the font was built with: a font with a pixel size scales in
        // pixels, any other in points.
        if (font->pixelSize() > 0)
            scaled->setPixelSize(font->pixelSize() * factor);
        else
            scaled->setPointSizeF(font->pointSizeF() * factor);
        font = &*scaled;
    }
    platform::DrawText(surface, text, ToPixelRect(shadow), kShadow, font, flags);
    platform::DrawText(surface, text, ToPixelRect(shown), kWhite, font, flags);
}

void Screen::DrawElementText(ElementId id, std::string_view text, Rect rect)
{
    // The revision is bumped because the text changes the surface's pixels while the surface
    // pointer and the position stay the same.
    ++m_pictureRevision;
    ScreenElement& element = Element(id);
    if (element.surface)
        DrawShadowedText(*element.surface, text, rect);
}

// The element's surface goes to its position, narrowed to its clip rectangle; the rectangles
// used are kept in the element, in screen pixels whatever the factor.
void Screen::DrawElement(ScreenElement& element, platform::Surface& target, int factor)
{
    if (!element.surface)
        return;
    const platform::Surface& surface = *element.surface;
    Rect source{0, 0, surface.Width(), surface.Height()};
    int x = element.x, y = element.y;
    const Rect& clip = element.clip;
    // Clipping on the left or top shifts the source rectangle: with clip left 0, an element at x
    // -10 draws from source column 10 at x 0.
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
    // The rectangles are stored before the emptiness check, so an element clipped away completely
    // still records an empty source.
    element.source = source;
    element.destination = {x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
    if (source.right <= source.left || source.bottom <= source.top)
        return;
    if (factor == 1)
        platform::Blit(target, x, y, surface, ToPixelRect(source), element.transparent);
    else
        platform::BlitWhole(target, x * factor, y * factor, surface, ToPixelRect(source), factor, element.transparent);
}

// A normal picture and its highlighted twin share one place; the cursor picks which shows.
// The left arrow's rectangle takes the right arrow's width.
void Screen::HighlightUnderCursor()
{
    const Point cursor{m_input.cursorX, m_input.cursorY};
    auto highlight = [&](ElementId normal, ElementId lit, Size size) {
        const bool over = CursorIn(cursor, ElementPos(normal), size);
        SetElementVisible(lit, over);
        SetElementVisible(normal, !over);
    };
    if (IsElementVisible(StyleLeft) || IsElementVisible(StyleLeftLit))
        highlight(StyleLeft, StyleLeftLit, {Element(StyleRight).width, Element(StyleLeft).height});
    if (IsElementVisible(StyleRight) || IsElementVisible(StyleRightLit))
        highlight(StyleRight, StyleRightLit, {Element(StyleRight).width, Element(StyleRight).height});
    // Exit is highlighted whatever its visibility, so on every draw one of Exit and ExitLit is
    // shown.
    highlight(Exit, ExitLit, {Element(Exit).width, Element(Exit).height});
}

void Screen::DrawScreen()
{
    const Display::FrameTarget frame = m_display.Frame();
    if (!frame.surface)
        return;
    platform::Surface& target = *frame.surface;
    // An opaque background over the whole screen leaves no black to show.
    const ScreenElement& background = m_background;
    // Positions and sizes are in screen pixels, so the frame's size is divided by the factor
    // before it is compared.
    const bool covered = background.surface && !background.transparent && background.x <= 0 && background.y <= 0
        && background.x + background.surface->Width() >= target.Width() / frame.factor
        && background.y + background.surface->Height() >= target.Height() / frame.factor;
    if (!covered)
        target.Fill(0);
    DrawElement(m_background, target, frame.factor);
    // The renderer's view lies above the background and below every element.
    m_display.DrawRendererView();
    // Highlighting runs before the loops, so the visible flags it sets decide what is drawn in
    // this frame.
    HighlightUnderCursor();
    // Layer 0 is drawn fully before layer 1, and so on; within a layer lower ids are drawn first,
    // so a higher id covers a lower one.
    for (int layer = 0; layer < kDrawLayers; ++layer)
        for (int index = 0; index < kElementCount; ++index)
            if (m_elements[index].visible && DrawLayer(IdAt(index)) == layer)
                DrawElement(m_elements[index], target, frame.factor);
    DrawShadowedText(target, m_statusText, kStatusRect, frame.factor);
    for (const Caption& caption : m_captions)
        DrawShadowedText(target, caption.text, caption.rect, frame.factor);
    m_drawn = CurrentFrameKey();
}

Screen::FrameKey Screen::CurrentFrameKey()
{
    FrameKey key;
    // Only elements that are both visible and loaded enter the key; a hidden element can change
    // without forcing a redraw.
    for (int index = 0; index < kElementCount; ++index) {
        const ScreenElement& e = m_elements[index];
        if (e.visible && e.surface)
            key.shown[index] = {e.surface.get(), e.x, e.y, e.transparent};
    }
    key.background = m_background.surface.get();
    key.status = m_statusText;
    key.captions = m_captions;
    // The surface pointer cannot show changes drawn inside the same surface, so the picture
    // revision stands for them.
    key.pictures = m_pictureRevision;
    key.view = m_display.ViewRevision();
    const Display::FrameTarget frame = m_display.Frame();
    key.target = frame.surface;
    key.factor = frame.factor;
    return key;
}

bool Screen::DrawChangedScreen()
{
    if (!m_display.Frame().surface)
        return false;
    // Highlighting first lets a cursor move across a button change the visible flags, and so the
    // key, before the comparison.
    HighlightUnderCursor();
    // Without a drawn key, as after ClearBackBuffer, the screen is always redrawn.
    if (m_drawn && *m_drawn == CurrentFrameKey())
        return false;
    DrawScreen();
    return true;
}

void Screen::PresentScreen()
{
    if (const platform::Surface* frame = m_display.Frame().surface)
        m_display.Present(*frame);
}

void Screen::ClearBackBuffer()
{
    // Dropping the saved key makes the next DrawChangedScreen draw in full, over the cleared
    // buffers.
    m_drawn.reset();
    if (platform::Surface* back = BackBuffer())
        back->Fill(0);
    if (platform::Surface* frame = m_display.Frame().surface)
        frame->Fill(0);
}

// --- The picture texture ---------------------------------------------------------------------

platform::Surface BuildPictureTexture(const platform::Surface& picture, int x, int y, int width, int height,
                                      int textureWidth, int textureHeight, bool mirror)
{
    platform::Surface texture(textureWidth, textureHeight);
    if (texture.IsEmpty())
        return texture;
    // Copy sizes are clamped to the texture, so a crop larger than the texture is cut and a
    // negative size copies nothing.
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
            // With the mirror, for example x 10 and width 4, texel 0 reads column 13 and texel 3
            // reads column 10.
            const int sx = mirror ? x + width - 1 - tx : x + tx;
            const bool inside = sx >= 0 && sx < picture.Width() && sy >= 0 && sy < picture.Height();
            out[tx] = inside ? picture.At(sx, sy) : 0;
        }
        // Texels right of the copied width repeat the row's last copied texel, so the crop's edge
        // is stretched to fill the texture's width.
        std::fill(out + copyWidth, out + texture.Width(), out[copyWidth - 1]);
    }
    // Rows below the copied height repeat the last copied row.
    for (int ty = copyHeight; ty < texture.Height(); ++ty)
        std::copy_n(texture.Row(copyHeight - 1), texture.Width(), texture.Row(ty));
    return texture;
}

void Screen::MakePictureTexture(ElementId id, Rect crop, Size textureSize, bool mirror)
{
    const ScreenElement& element = Element(id);
    if (!element.surface)
        return;
    platform::Surface texture =
        BuildPictureTexture(*element.surface, crop.left, crop.top, crop.right - crop.left, crop.bottom - crop.top,
                            textureSize.width, textureSize.height, mirror);
    // The texture goes to the display only when one could be made; for an element with no picture
    // nothing is handed over.
    if (!texture.IsEmpty())
        m_display.TakePictureTexture(texture);
}

}  // namespace screen
