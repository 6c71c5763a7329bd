// pictoria-cli render: a painting rendered as the wizard shows it (step 4) or as the export
// captures one of its four rotations, written as a PNG of the back buffer and a 16-bit PGM
// of the depth buffer. The painting is chosen as `export` chooses one.

#include "Arguments.h"
#include "Commands.h"
#include "PaintingOptions.h"

#include "painting/PaintingScene.h"
#include "picture/PictureFormat.h"
#include "render/CD3DGraphics.h"
#include "render/CaptureRotation.h"
#include "render/Scene.h"
#include "screen/ScreenElements.h"

#include <QImage>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cli {

namespace {

// Defaults are the interactive view and a back buffer the size of the game's screen; design is
// overwritten with the start painting before the options are bound.
struct RenderOptions {
    painting::PaintingSpec design;
    std::string out, depth;
    std::string view = "interactive";
    int width = screen::kScreenSize.width, height = screen::kScreenSize.height;
};

// W,H: two whole numbers from 1 to 4096.
Option BufferSize(std::string name, std::string help, int& width, int& height)
{
    return {name,
            "W,H",
            std::move(help),
            "1 to 4096 each",
            std::to_string(width) + "," + std::to_string(height),
            [name, &width, &height](std::string_view value) -> foundation::Done {
                // Traced: "800,600" gives 800 and 600; "800" has no comma, so H is missing and the
                // value is refused; "0,600" is out of range and also refused.
                const std::size_t comma = value.find(',');
                const auto w = ParseInteger(value.substr(0, comma), 1, 4096);
                const auto h =
                    comma == std::string_view::npos ? std::nullopt : ParseInteger(value.substr(comma + 1), 1, 4096);
                if (!w || !h)
                    return foundation::Done::Refuse(name + " takes W,H, two whole numbers from 1 to 4096, not "
                                                    + std::string(value));
                width = static_cast<int>(*w), height = static_cast<int>(*h);
                return {};
            }};
}

CommandLine RenderLine(RenderOptions& o, const std::string& programFolder, const PaintingChoices& choices)
{
    // The look options come first and share o.design; --out is required, --depth is optional, and
    // exactly one operand, the picture, is taken.
    std::vector<Option> options = LookOptions(o.design, programFolder, choices);
    options.push_back(Choice("--view", "V", "interactive: the wizard's preview; 0 to 3: an export rotation", o.view,
                             "view", {"interactive", "0", "1", "2", "3"}));
    options.push_back(BufferSize("--size", "the back buffer's size", o.width, o.height));
    options.push_back(Text("--out", "FILE.png", "where the picture goes", o.out).Required());
    options.push_back(Text("--depth", "FILE.pgm", "also the depth buffer, as a 16-bit PGM", o.depth));
    return {"render",
            {"[OPTIONS] --out FILE.png PICTURE"},
            "Renders a painting of the picture (" + picture::FormatNames() + ") as the wizard's preview shows it, or "
            "as the export captures one of its rotations, and writes the back buffer as a PNG. The picture is "
            "fitted and cropped as Autoresize leaves it, framed in the style, colour and texture chosen.",
            std::move(options),
            1,
            1};
}

bool WritePgm(const std::string& path, const platform::DepthBuffer& depth)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Binary PGM with a maximum of 65535, which makes each sample two bytes, most significant
    // first.
    file << "P5\n" << depth.Width() << ' ' << depth.Height() << "\n65535\n";
    for (int y = 0; y < depth.Height(); ++y)
        for (int x = 0; x < depth.Width(); ++x) {
            uint16_t d = depth.At(x, y);
            char bytes[2] = {static_cast<char>(d >> 8), static_cast<char>(d & 0xFF)};  // big-endian
            file.write(bytes, 2);
        }
    // False if any write failed, including opening the file.
    return static_cast<bool>(file);
}

}  // namespace

int RunRender(int argc, char** argv)
{
    // Folders and choices are found before parsing because the allowed styles and textures, and
    // the start painting, come from them.
    const ProgramFolders folders = FindProgramFolders();
    const PaintingChoices choices = FindPaintingChoices(folders.data);
    RenderOptions o;
    o.design = choices.start;
    const CommandLine line = RenderLine(o, folders.data, choices);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    // Checked only after the arguments are parsed, since the parse can end the command on its own
    // through exitStatus.
    if (choices.styles.empty())
        return Fail(line.name, "no painting styles in " + folders.data);
    const std::string& path = arguments.operands.front();
    picture::PictureResult<picture::Picture> loaded = picture::LoadPictureFile(path, folders.codec);
    if (!loaded)
        return Fail(line.name, path + ": " + picture::ProblemText(loaded.Reason().problem));
    // Fitting uses o.design, so it follows the style and options chosen.
    foundation::Refusable<platform::Surface> fitted = FitPicture(*loaded, o.design);
    if (!fitted)
        return Fail(line.name, path + ": " + fitted.Reason());

    render::Scene scene(o.width, o.height);
    render::CD3DGraphics& graphics = scene.Graphics();
    // Problems building the model are printed but do not stop the render or change the exit
    // status.
    for (const std::string& problem : painting::BuildPaintingScene(graphics, o.design, &*fitted, folders.data).problems)
        std::fprintf(stderr, "render: %s: %s\n", render::kModelProblemCaption, problem.c_str());
    if (o.view != "interactive") {
        render::EnterCaptureScale(graphics);
        // --view allows only "0" to "3" here, so its first character minus '0' is the rotation, 0
        // to 3.
        render::ShowCaptureRotation(graphics, o.view[0] - '0');
    }

    // Cleared to 0 before drawing, so pixels the scene does not cover have a known value.
    scene.BackBuffer().Fill(0);
    scene.DrawView();

    const platform::Surface& back = scene.BackBuffer();
    // The image wraps the back buffer's 16-bit pixels without copying, at two bytes per pixel per
    // row, so it must be saved while the scene lives.
    QImage image(reinterpret_cast<const uchar*>(back.Pixels()), back.Width(), back.Height(), back.Width() * 2,
                 QImage::Format_RGB16);
    int status = 0;
    if (!image.save(QString::fromStdString(o.out), "PNG")) {
        std::fprintf(stderr, "render: cannot write %s\n", o.out.c_str());
        status = 1;
    }
    // The depth file is tried even if the PNG failed; either failure makes the status 1.
    if (!o.depth.empty() && !WritePgm(o.depth, scene.DepthBuffer())) {
        std::fprintf(stderr, "render: cannot write %s\n", o.depth.c_str());
        status = 1;
    }
    return status;
}

}  // namespace cli
