// pictoria-cli render: the painting model rendered as the wizard shows it (step 4) or as
// the export captures one of its four rotations, written as a PNG of the back buffer and
// a 16-bit PGM of the depth buffer.

#include "Command.h"

#include "painting/PaintingSpec.h"
#include "render/CD3DGraphics.h"
#include "render/CaptureRotation.h"
#include "render/PictureTexture.h"
#include "render/Scene.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
namespace render_command {

constexpr const char* kUsage =
    "render --picture-mesh PATH --frame-mesh PATH --picture FILE.bmp --texture PATH\n"
    "       [--crop W,H] [--texture-size W,H] [--mirror] [--colour R,G,B] [--view interactive|0|1|2|3]\n"
    "       [--size W,H] --out FILE.png [--depth FILE.pgm]\n"
    "    mesh and texture paths without extension; colour channels 0..1";

struct Options {
    std::string pictureMesh, frameMesh, picture, texture, out, depth;
    int cropWidth = 128, cropHeight = 86, textureWidth = 128, textureHeight = 128;
    bool mirror = false;
    float colour[3] = {0.95f, 0.95f, 0.95f};
    int view = -1;  // -1: interactive
    int width = 700, height = 560;
};

bool ParsePair(const char* text, int& a, int& b) { return std::sscanf(text, "%d,%d", &a, &b) == 2 && a > 0 && b > 0; }

bool Parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--mirror") {
            o.mirror = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (flag == "--picture-mesh")
            o.pictureMesh = value;
        else if (flag == "--frame-mesh")
            o.frameMesh = value;
        else if (flag == "--picture")
            o.picture = value;
        else if (flag == "--texture")
            o.texture = value;
        else if (flag == "--out")
            o.out = value;
        else if (flag == "--depth")
            o.depth = value;
        else if (flag == "--crop") {
            if (!ParsePair(value, o.cropWidth, o.cropHeight))
                return false;
        } else if (flag == "--texture-size") {
            if (!ParsePair(value, o.textureWidth, o.textureHeight))
                return false;
        } else if (flag == "--size") {
            if (!ParsePair(value, o.width, o.height))
                return false;
        } else if (flag == "--colour") {
            if (std::sscanf(value, "%f,%f,%f", &o.colour[0], &o.colour[1], &o.colour[2]) != 3)
                return false;
        } else if (flag == "--view") {
            if (std::strcmp(value, "interactive") == 0)
                o.view = -1;
            else if (value[0] >= '0' && value[0] <= '3' && value[1] == 0)
                o.view = value[0] - '0';
            else
                return false;
        } else {
            return false;
        }
    }
    return !o.pictureMesh.empty() && !o.frameMesh.empty() && !o.picture.empty() && !o.out.empty();
}

bool WritePgm(const std::string& path, const platform::DepthBuffer& depth)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "P5\n" << depth.Width() << ' ' << depth.Height() << "\n65535\n";
    for (int y = 0; y < depth.Height(); ++y)
        for (int x = 0; x < depth.Width(); ++x) {
            uint16_t d = depth.At(x, y);
            char bytes[2] = {static_cast<char>(d >> 8), static_cast<char>(d & 0xFF)};  // big-endian
            file.write(bytes, 2);
        }
    return static_cast<bool>(file);
}

int Run(int argc, char** argv)
{
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: pictoria-cli %s\n", kUsage);
        return 2;
    }
    std::ifstream pictureFile(o.picture, std::ios::binary);
    std::vector<uint8_t> pictureBytes{std::istreambuf_iterator<char>(pictureFile), {}};
    auto pictureTexture = render::PictureTextureFromBitmap(pictureBytes, o.cropWidth, o.cropHeight, o.textureWidth,
                                                           o.textureHeight, o.mirror);
    if (!pictureTexture) {
        std::fprintf(stderr, "render: cannot read the picture %s\n", o.picture.c_str());
        return 1;
    }

    render::Scene scene(o.width, o.height);
    render::CD3DGraphics& graphics = scene.Graphics();
    const painting::ViewAngles view = painting::kDefaultPainting.viewAngles;
    for (const std::string& problem :
         render::LoadPaintingModel(graphics, o.pictureMesh, o.frameMesh, view.elevation, view.azimuth))
        std::fprintf(stderr, "render: %s: %s\n", render::kModelProblemCaption, problem.c_str());
    if (graphics.Mesh(render::kPictureSlot)->IsEmpty() || graphics.Mesh(render::kFrameSlot)->IsEmpty())
        std::fprintf(stderr, "render: a mesh is missing or unreadable\n");
    render::SetPictureTexture(graphics, *pictureTexture);
    if (!o.texture.empty())
        render::SetFrameTexture(graphics, o.texture);
    render::SetFrameColour(graphics, o.colour[0], o.colour[1], o.colour[2]);
    if (o.view >= 0) {
        render::EnterCaptureScale(graphics);
        render::ShowCaptureRotation(graphics, o.view);
    }

    scene.BackBuffer().Fill(0);
    scene.DrawView();

    const platform::Surface& back = scene.BackBuffer();
    QImage image(reinterpret_cast<const uchar*>(back.Pixels()), back.Width(), back.Height(), back.Width() * 2,
                 QImage::Format_RGB16);
    int status = 0;
    if (!image.save(QString::fromStdString(o.out), "PNG")) {
        std::fprintf(stderr, "render: cannot write %s\n", o.out.c_str());
        status = 1;
    }
    if (!o.depth.empty() && !WritePgm(o.depth, scene.DepthBuffer())) {
        std::fprintf(stderr, "render: cannot write %s\n", o.depth.c_str());
        status = 1;
    }
    return status;
}

constexpr const char* kHelp =
    "Renders the painting model as the wizard's preview shows it, or as the export captures\n"
    "one of its rotations, and writes the back buffer as a PNG.\n"
    "\n"
    "  --picture-mesh PATH   the picture's mesh (a .x file, without extension)\n"
    "  --frame-mesh PATH     the frame's mesh (a .x file, without extension)\n"
    "  --picture FILE.bmp    the picture shown in the frame\n"
    "  --texture PATH        the frame texture (a .bmp file, without extension)\n"
    "  --crop W,H            the part of the picture that is used (default 128,86)\n"
    "  --texture-size W,H    the picture texture's size (default 128,128)\n"
    "  --mirror              mirror the picture texture\n"
    "  --colour R,G,B        the frame colour, channels 0..1 (default 0.95,0.95,0.95)\n"
    "  --view V              interactive (default): the wizard's preview; 0..3: an export rotation\n"
    "  --size W,H            the back buffer's size (default 700,560)\n"
    "  --out FILE.png        where the picture goes\n"
    "  --depth FILE.pgm      also the depth buffer, as a 16-bit PGM";

const cli::CommandRegistrar kRegistrar({"render", kUsage, Run, kHelp});

}  // namespace render_command
}  // namespace
