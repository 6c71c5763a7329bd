#pragma once

#include "Image.h"

// Procedural artwork: frame textures and the styles' default pictures.

enum class Material { WoodMedium, WoodLight, WoodDark, Plastic, Metal };
Image MakeTexture(Material material, int size);

enum class Scene { Lakeside, Flowers, Composition, Mountains };
Image MakePicture(Scene scene, int width, int height);

// A small picture of the framed painting for the style list: a border in the frame's
// colour around the picture scaled into it.
Image MakePreview(const Image& picture, int width, int height, int border, Rgb frame);

// The crop frame of step 3: a 2-pixel orange border around a black (transparent) inside.
Image MakeCutOut(int cropWidth, int cropHeight);
