#pragma once

#include "platform/display/Surface.h"
#include "screen/ElementId.h"
#include "screen/ScreenElements.h"
#include "screen/SurfaceLoading.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct InputState;
}

// The wizard's screen: the element table and the background, the status text, the
// interface font and the decoded bitmaps, composed into the display's back buffer and
// shown in its window. The main window owns one; user-interface thread only.

namespace screen {

class Display;

// The font of every text on the screen; without one, texts use the application's default font.
QFont CreateInterfaceFont();

class Screen {
public:
    // The display gives the back buffer and the window; the input record gives the cursor
    // for hit tests and highlights. Both outlive the screen.
    Screen(Display& display, const platform::InputState& input);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Display& GetDisplay() { return m_display; }
    platform::Surface* BackBuffer() const;

    void SetInterfaceFont(const QFont& font) { m_font = font; }
    const QFont* InterfaceFont() const { return m_font ? &*m_font : nullptr; }

    // --- Elements ---------------------------------------------------------------------------
    ScreenElement& Element(ElementId id) { return m_elements[static_cast<size_t>(Index(id))]; }
    const ScreenElement& Element(ElementId id) const { return m_elements[static_cast<size_t>(Index(id))]; }
    ScreenElement& Background() { return m_background; }

    // Clears surfaces and visibility of every record (the display device does this when it
    // is set up).
    void ResetElements();
    // Positions and sizes from the layout table without surfaces, so hit tests work before
    // the artwork is loaded.
    void PlaceLayoutRectangles();

    void SetElementVisible(ElementId id, bool on) { Element(id).visible = on; }
    void Show(ElementId id) { SetElementVisible(id, true); }
    void Hide(ElementId id) { SetElementVisible(id, false); }
    bool IsElementVisible(ElementId id) const { return Element(id).visible; }

    // Cursor test against the element's rectangle, visibility not considered.
    bool HitElement(ElementId id) const;
    bool HitElementAt(ElementId id, Point cursor) const;

    Size ElementSize(ElementId id) const;  // 0 by 0 without a surface
    Point ElementPos(ElementId id) const;
    void SetElementPos(ElementId id, Point pos);

    void SetStatusText(std::string_view text) { m_statusText = text; }
    const std::string& StatusText() const { return m_statusText; }

    // Texts of the step in the status text's look (what the user chose, under the choice),
    // drawn over the elements; the step sets them on every application and the window
    // clears them when the step changes.
    struct Caption {
        std::string text;
        Rect rect;
        bool operator==(const Caption&) const = default;
    };
    void SetCaptions(std::vector<Caption> captions) { m_captions = std::move(captions); }
    const std::vector<Caption>& Captions() const { return m_captions; }

    // A picture made at run time placed as the element (the visible flag stays as it was).
    void PlaceSurface(ElementId id, platform::Surface surface, Point at);

    // --- Layout and drawing -----------------------------------------------------------------
    // Loads the background and every element of the layout table, draws the button labels.
    // Needs the back buffer (its size is every element's clip rectangle).
    void LayOutScreen();
    // Releases every element surface and the background's.
    void ReleaseScreen();

    // One frame: black, background, the renderer's view, the cursor highlights of the style
    // arrows and Exit, the visible elements by layer, in id order within one (clipped; black
    // is transparent in all but the user's picture), the status text.
    // Composed into the display's frame target at its factor: the artwork scaled by whole
    // pixels, the renderer's view and the texts drawn at that size.
    void DrawScreen();
    // DrawScreen only when the frame would differ from the last one composed (the visible
    // elements, their pictures and places, the status text, the renderer's view, the frame
    // target); true when it drew. An idle wizard composes and presents nothing.
    bool DrawChangedScreen();
    // The next DrawChangedScreen draws: the back buffer was used for something else.
    void Invalidate() { m_drawn.reset(); }
    // Shows the frame target in the window.
    void PresentScreen();
    void ClearBackBuffer();

    // Run-time pictures: the element's old surface is released and the bitmap (resource name
    // or file path) loaded at natural size or stretched to the given size; the visible flag
    // stays as it was. A missing bitmap leaves the element without a surface. The user's
    // picture is drawn opaque, every other element with black as its colour key.
    void LoadElement(ElementId id, const std::string& bitmap, Point at);
    void LoadElementScaled(ElementId id, const std::string& bitmap, Point at, Size size);

    // Text onto the element's surface in the interface font with its shadow, wrapped and centred.
    void DrawElementText(ElementId id, std::string_view text, Rect rect);

    // Builds the picture texture from the crop of the element's picture (BuildPictureTexture)
    // and hands it to the display's renderer.
    void MakePictureTexture(ElementId id, Rect crop, Size texture, bool mirror);

    BitmapCache& Bitmaps() { return m_bitmaps; }

private:
    // What a composed frame depends on; equal keys give equal frames.
    struct ShownElement {
        const platform::Surface* surface = nullptr;
        int x = 0, y = 0;
        bool transparent = false;
        bool operator==(const ShownElement&) const = default;
    };
    struct FrameKey {
        std::array<ShownElement, kElementCount> shown{};  // zero for hidden elements
        const platform::Surface* background = nullptr;
        std::string status;
        std::vector<Caption> captions;
        uint64_t pictures = 0;  // m_pictureRevision
        uint64_t view = 0;
        const platform::Surface* target = nullptr;
        int factor = 1;
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey CurrentFrameKey();

    void DrawShadowedText(platform::Surface& surface, std::string_view text, Rect rect, int factor = 1) const;
    void DrawElement(ScreenElement& element, platform::Surface& target, int factor);
    void HighlightUnderCursor();
    void PrepareElement(ScreenElement& element, std::unique_ptr<platform::Surface> surface, Size size);
    void Load(ElementId id, const std::string& bitmap, Point at);
    Rect ClipRectangle() const;

    Display& m_display;
    const platform::InputState& m_input;
    std::array<ScreenElement, kElementCount> m_elements;
    ScreenElement m_background;
    std::string m_statusText;
    std::vector<Caption> m_captions;
    std::optional<QFont> m_font;
    BitmapCache m_bitmaps;
    // Counts loads and texts drawn onto surfaces: a picture reloaded may reuse its address.
    uint64_t m_pictureRevision = 0;
    std::optional<FrameKey> m_drawn;  // the last frame composed
};

// The painting's picture: the crop (x, y, width, height) of the picture copied unscaled
// into the top-left corner of a texture of textureWidth by textureHeight, mirrored left to
// right when asked. The rest of the texture repeats the crop's last column and row, so
// filtering at the picture's border never pulls in stray texels.
platform::Surface BuildPictureTexture(const platform::Surface& picture, int x, int y, int width, int height,
                                      int textureWidth, int textureHeight, bool mirror);

}  // namespace screen
