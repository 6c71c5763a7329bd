#pragma once

#include "platform/display/Surface.h"
#include "screen/ScreenElements.h"

#include <string>

class QFont;

// Composing the interface into the back buffer and showing it: layout, drawing, the
// run-time pictures and the painting's picture texture. User-interface thread only.

namespace screen {

// The font of every text on the screen. The main window creates it when it opens and
// clears it when it is destroyed; without it texts use the application's default font.
QFont CreateInterfaceFont();
void SetInterfaceFont(const QFont* font);
const QFont* InterfaceFont();

// Loads the background and every element of the layout table, draws the button labels.
// Needs the back buffer (its size is every element's clip rectangle).
void LayOutScreen();
// Releases every element surface and the background's.
void ReleaseScreen();

// Where a button's label goes on its surface of w by h; pressed images put it 2 pixels lower.
Rect LabelRect(int id, int w, int h);
bool IsPressedImage(int id);

// One frame: black, background, the renderer's view, the cursor highlights of the style
// arrows and Exit, the visible elements in id order (black transparent, clipped), the status text.
void DrawScreen();
void PresentScreen();
void ClearBackBuffer();

// Run-time pictures: the element's old surface is released and the bitmap (resource name
// or file path) loaded at natural size or stretched to width by height; the visible flag
// stays as it was. A missing bitmap leaves the element without a surface.
void LoadElement(int id, const std::string& bitmap, int x, int y);
void LoadElementScaled(int id, const std::string& bitmap, int x, int y, int width, int height);

// Text onto the element's surface in the interface font with its shadow, wrapped and centred.
void DrawElementText(int id, const std::string& text, int length, Rect rect);

// The painting's picture: the crop (x, y, width, height) of the element's picture copied
// unscaled into the top-left corner of a texture of textureWidth by textureHeight, mirrored
// left to right when asked. The rest of the texture repeats the crop's last column and
// row, so filtering at the picture's border never pulls in stray texels.
platform::Surface BuildPictureTexture(const platform::Surface& picture, int x, int y, int width, int height,
                                      int textureWidth, int textureHeight, bool mirror);
// Builds it from element id and hands it to the renderer.
void MakePictureTexture(int id, int x, int y, int width, int height, int textureWidth, int textureHeight,
                        bool mirror);

}  // namespace screen
