// pictoria-cli render: the painting model rendered as the wizard shows it (step 4) or as
// the export captures one of its four rotations, written as a PNG of the back buffer and
// a 16-bit PGM of the depth buffer.

#include "Arguments.h"
#include "Commands.h"

#include "painting/PaintingSpec.h"
#include "render/CD3DGraphics.h"
#include "render/CaptureRotation.h"
#include "render/PictureTexture.h"
#include "render/Scene.h"

#include <QImage>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cli {

namespace {

struct RenderOptions {
    std::string pictureMesh, frameMesh, picture, texture, out, depth;
    int cropWidth = 128, cropHeight = 86, textureWidth = 128, textureHeight = 128;
    bool mirror = false;
    float colour[3] = {0.95f, 0.95f, 0.95f};
    std::string view = "interactive";
    int width = 700, height = 560;
};

// W,H: two whole numbers from 1 to 4096.
Option Size(std::string name, std::string help, int& width, int& height)
{
    return {name,
            "W,H",
            std::move(help),
            "1 to 4096 each",
            std::to_string(width) + "," + std::to_string(height),
            [name, &width, &height](std::string_view value) -> std::optional<std::string> {
                const std::size_t comma = value.find(',');
                const auto w = ParseInteger(value.substr(0, comma), 1, 4096);
                const auto h =
                    comma == std::string_view::npos ? std::nullopt : ParseInteger(value.substr(comma + 1), 1, 4096);
                if (!w || !h)
                    return name + " takes W,H, two whole numbers from 1 to 4096, not " + std::string(value);
                width = static_cast<int>(*w), height = static_cast<int>(*h);
                return std::nullopt;
            }};
}

// R,G,B: three channels from 0 to 1.
Option Colour(std::string name, std::string help, float (&colour)[3])
{
    return {name,
            "R,G,B",
            std::move(help),
            "0 to 1 each",
            "0.95,0.95,0.95",
            [name, &colour](std::string_view value) -> std::optional<std::string> {
                float channels[3];
                const char* at = value.data();
                const char* end = value.data() + value.size();
                for (int i = 0; i < 3; ++i) {
                    const auto [stop, error] = std::from_chars(at, end, channels[i]);
                    const bool last = i == 2;
                    if (error != std::errc() || !(channels[i] >= 0.0f && channels[i] <= 1.0f)
                        || (last ? stop != end : stop == end || *stop != ','))
                        return name + " takes R,G,B, three numbers from 0 to 1, not " + std::string(value);
                    at = stop + 1;
                }
                std::copy(std::begin(channels), std::end(channels), colour);
                return std::nullopt;
            }};
}

CommandLine RenderLine(RenderOptions& o)
{
    return {"render",
            {"--picture-mesh PATH --frame-mesh PATH --picture FILE.bmp --out FILE.png [OPTIONS]"},
            "Renders the painting model as the wizard's preview shows it, or as the export captures one of its "
            "rotations, and writes the back buffer as a PNG. Mesh and texture paths are given without their "
            "extension.",
            {Text("--picture-mesh", "PATH", "the picture's mesh, a .x file", o.pictureMesh).Required(),
             Text("--frame-mesh", "PATH", "the frame's mesh, a .x file", o.frameMesh).Required(),
             Text("--picture", "FILE.bmp", "the picture shown in the frame", o.picture).Required(),
             Text("--texture", "PATH", "the frame texture, a .bmp file", o.texture).Default("none"),
             Size("--crop", "the part of the picture that is used", o.cropWidth, o.cropHeight),
             Size("--texture-size", "the picture texture's size", o.textureWidth, o.textureHeight),
             Switch("--mirror", "mirrors the picture texture", o.mirror),
             Colour("--colour", "the frame colour", o.colour),
             Choice("--view", "V", "interactive: the wizard's preview; 0 to 3: an export rotation", o.view, "view",
                    {"interactive", "0", "1", "2", "3"}),
             Size("--size", "the back buffer's size", o.width, o.height),
             Text("--out", "FILE.png", "where the picture goes", o.out).Required(),
             Text("--depth", "FILE.pgm", "also the depth buffer, as a 16-bit PGM", o.depth)},
            0,
            0};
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

}  // namespace

int RunRender(int argc, char** argv)
{
    RenderOptions o;
    const CommandLine line = RenderLine(o);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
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
    if (o.view != "interactive") {
        render::EnterCaptureScale(graphics);
        render::ShowCaptureRotation(graphics, o.view[0] - '0');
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

}  // namespace cli
