// Writes the shipped painting styles and frame textures into the program folder:
//   <Style>.PCS, <Style>/Picture.x, Frame.x, Preview.bmp, Default.bmp, CutOut.bmp
//   Textures/WoodMd.bmp and the other frame textures
// Mesh sizes keep every export view inside the capture's box limits and depth band.

#include "Image.h"
#include "Meshes.h"
#include "Pictures.h"

#include <numbers>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One shipped style: crop, texture and mesh sizes, frame profile, and the parameters of its
// default picture and preview.
struct StyleDefinition {
    const char* name;
    int cropWidth, cropHeight;        // crop rectangle, screen pixels
    int textureWidth, textureHeight;  // picture texture
    double pictureWidth;              // mesh units; the height follows the crop's aspect
    Profile profile;
    int colour;  // index into the frame colour table
    Scene scene;
    int pictureWidthPixels, pictureHeightPixels;  // default picture
    int previewWidth, previewHeight, previewBorder;
    Rgb previewFrame;
};

// Each profile starts at a negative offset, so the lip overlaps the picture edge, just behind the
// picture plane at positive z (the picture faces -z). It dips toward the viewer and ends at
// positive z, where the back panel closes it.
Profile Classic()
{
    return {{-0.04, 0.02}, {-0.04, -0.03}, {0.02, -0.07}, {0.08, -0.09},
            {0.14, -0.08}, {0.19, -0.05},  {0.20, -0.03}, {0.20, 0.08}};
}

Profile Rounded()
{
    Profile p{{-0.04, 0.02}, {-0.04, -0.04}, {0.0, -0.04}};
    // Nine samples of a half-sine bulge from offset 0.02 to 0.18, deepest at t = 0.5 with z =
    // -0.11.
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        p.push_back({0.02 + 0.16 * t, -0.04 - 0.07 * std::sin(std::numbers::pi * t)});
    }
    p.push_back({0.18, 0.08});
    return p;
}

Profile WideFlat()
{
    return {{-0.04, 0.02}, {-0.04, -0.06}, {0.0, -0.06},  {0.03, -0.03},
            {0.24, -0.03}, {0.26, -0.06},  {0.28, -0.06}, {0.28, 0.08}};
}

Profile Slim() { return {{-0.03, 0.02}, {-0.03, -0.05}, {0.10, -0.05}, {0.10, 0.06}}; }

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode leaves the CR LF line endings of style files unchanged.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

std::string StyleFile(const StyleDefinition& s)
{
    // Every line ends in CR LF, and sections are written in this fixed order.
    auto line = [](const std::string& text) { return text + "\r\n"; };
    std::string out;
    out += line("[Picture]");
    out += line("Selection=Preview.bmp");
    out += line("");
    out += line("[Texture]");
    out += line("Default=Default.bmp");
    out += line("LRFlip=0");
    // SizeX and SizeY carry the texture size, Width and Height the crop.
    out += line("SizeX=" + std::to_string(s.textureWidth));
    out += line("SizeY=" + std::to_string(s.textureHeight));
    out += line("Width=" + std::to_string(s.cropWidth));
    out += line("Height=" + std::to_string(s.cropHeight));
    out += line("");
    out += line("[Models]");
    out += line("Picture=Picture");
    out += line("Frame=Frame");
    out += line("");
    out += line("[Frame]");
    out += line("Color=" + std::to_string(s.colour));
    return out;
}

bool WriteStyle(const std::filesystem::path& program, const StyleDefinition& s)
{
    std::filesystem::path folder = program / s.name;
    std::filesystem::create_directories(folder);
    // The mesh height keeps the crop's aspect: Landscape gives 1.80 × 86 / 128 ≈ 1.209.
    double pictureHeight = s.pictureWidth * s.cropHeight / s.cropWidth;
    Image picture = MakePicture(s.scene, s.pictureWidthPixels, s.pictureHeightPixels);
    // The preview shows the middle crop of the default picture, as step 3 first places it.
    int cx = (s.pictureWidthPixels - s.cropWidth) / 2, cy = (s.pictureHeightPixels - s.cropHeight) / 2;
    // The crop must fit inside the default picture, which every entry in main keeps; Landscape
    // starts at (192 - 128) / 2 = 32, (128 - 86) / 2 = 21.
    Image crop(s.cropWidth, s.cropHeight);
    for (int y = 0; y < s.cropHeight; ++y)
        for (int x = 0; x < s.cropWidth; ++x)
            crop.At(x, y) = picture.At(cx + x, cy + y);
    // The && chain stops at the first failed write, leaving the later files unwritten; the
    // picture's texture coordinates are the crop's share of the texture, 1 by 0.671875 for
    // Landscape.
    return WriteText(program / (std::string(s.name) + ".PCS"), StyleFile(s))
        && WriteText(folder / "Picture.x",
                     PictureMesh(s.pictureWidth, pictureHeight, double(s.cropWidth) / s.textureWidth,
                                 double(s.cropHeight) / s.textureHeight))
        && WriteText(folder / "Frame.x", FrameMesh(s.pictureWidth, pictureHeight, s.profile))
        && picture.WriteBmp((folder / "Default.bmp").string())
        && MakePreview(crop, s.previewWidth, s.previewHeight, s.previewBorder, s.previewFrame)
               .WriteBmp((folder / "Preview.bmp").string())
        && MakeCutOut(s.cropWidth, s.cropHeight).WriteBmp((folder / "CutOut.bmp").string());
}

}  // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the program folder, is required; usage errors exit with 2 and write
    // failures with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: stylegen PROGRAM_FOLDER\n");
        return 2;
    }
    const std::filesystem::path program = argv[1];
    // Also creates the program folder itself; this overload without an error code throws on
    // failure.
    std::filesystem::create_directories(program / "Textures");

    // Fields follow StyleDefinition's order: name, crop, texture size, mesh width, profile, colour
    // index, scene, default picture size, preview size and border, preview frame colour.
    const StyleDefinition styles[] = {
        {"Landscape", 128, 86, 128, 128, 1.80, Classic(), 2, Scene::Lakeside, 192, 128, 110, 80, 8, {150, 100, 60}},
        {"Portrait", 86, 128, 128, 128, 1.20, Rounded(), 5, Scene::Flowers, 128, 192, 74, 104, 7, {190, 150, 60}},
        {"Square",
         110,
         110,
         128,
         128,
         1.40,
         WideFlat(),
         1,
         Scene::Composition,
         160,
         160,
         100,
         100,
         12,
         {170, 160, 150}},
        {"Panorama", 128, 48, 128, 64, 2.00, Slim(), 3, Scene::Mountains, 256, 96, 112, 50, 4, {120, 120, 128}},
    };
    for (const StyleDefinition& style : styles)
        if (!WriteStyle(program, style)) {
            std::fprintf(stderr, "stylegen: cannot write style %s\n", style.name);
            return 1;
        }

    const struct {
        const char* name;
        Material material;
    } textures[] = {{"WoodMd", Material::WoodMedium},
                    {"WoodLt", Material::WoodLight},
                    {"WoodDk", Material::WoodDark},
                    {"Plastic", Material::Plastic},
                    {"Metal", Material::Metal}};
    // Every texture is 128 pixels square and is saved as Textures/<name>.bmp.
    for (const auto& t : textures)
        if (!MakeTexture(t.material, 128).WriteBmp((program / "Textures" / (std::string(t.name) + ".bmp")).string())) {
            std::fprintf(stderr, "stylegen: cannot write texture %s\n", t.name);
            return 1;
        }
    return 0;
}
