#include "PaintingOptions.h"

#include "export/pipeline/ExportJob.h"
#include "painting/DefaultPainting.h"
#include "painting/PaintingScene.h"
#include "painting/PaintingStyles.h"
#include "picture/PictureFormat.h"
#include "platform/system/UserProgramFolder.h"

#include <QImage>

#include <charconv>

namespace cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCodecLibrary = "libpixlode.so";

// Names for the help; the numbers are the frame colour table's, which the wizard's Color
// button steps through.
constexpr const char* kColourNames =
    "0 black, 1 light grey, 2 white, 3 dark grey, 4 red, 5 gold, 6 brown, 7 blue, 8 green";

// Make Bigger's limit keeps the wizard's zoom lower; beyond four times, a picture's pixels
// are only stretched further.
constexpr float kMostZoom = 4.0f;

std::optional<float> ParseZoom(std::string_view text)
{
    float zoom = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zoom);
    if (error != std::errc() || end != text.data() + text.size() || !(zoom >= 1.0f && zoom <= kMostZoom))
        return std::nullopt;
    return zoom;
}

std::optional<screen::Point> ParseCorner(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<long long> x = ParseInteger(text.substr(0, comma), 0, INT16_MAX);
    const std::optional<long long> y = ParseInteger(text.substr(comma + 1), 0, INT16_MAX);
    if (!x || !y)
        return std::nullopt;
    return screen::Point{static_cast<int>(*x), static_cast<int>(*y)};
}

}  // namespace

ProgramFolders FindProgramFolders()
{
    const fs::path self = platform::RunningProgramFolder();
    std::optional<platform::Installation> installation = platform::FindInstallation(self);
    if (!installation) {
        const fs::path data = self.empty() ? fs::current_path() : self;
        return {data.string(), (data / kCodecLibrary).string()};
    }
    ProgramFolders folders;
    std::error_code error;
    for (const fs::path& folder : installation->sourceFolders) {
        if (folders.data.empty() && fs::exists(folder / exporter::kTemplateFileName, error))
            folders.data = folder.string();
        if (folders.codec.empty() && fs::exists(folder / kCodecLibrary, error))
            folders.codec = (folder / kCodecLibrary).string();
    }
    if (folders.data.empty())
        folders.data = installation->sourceFolders.back().string();
    if (folders.codec.empty())
        folders.codec = (fs::path(folders.data) / kCodecLibrary).string();
    return folders;
}

PaintingChoices FindPaintingChoices(const std::string& programFolder)
{
    PaintingChoices choices;
    painting::StyleList styles;
    painting::ScanStyles(programFolder, styles);
    for (const painting::StyleEntry& entry : styles.entries)
        choices.styles.push_back(entry.name);
    painting::TextureList textures;
    painting::ScanTextures(programFolder, textures);
    choices.textures = textures.names;
    choices.start = painting::DefaultPainting(programFolder, styles, textures);
    return choices;
}

std::vector<Option> LookOptions(painting::PaintingSpec& design, const std::string& programFolder,
                                const PaintingChoices& choices)
{
    Option style = Choice("--style", "NAME", "the painting style", design.style.name, "style", choices.styles)
                       .Default("the one Preferences sets, else the first");
    style.take = [take = std::move(style.take), &design, programFolder](std::string_view value) {
        foundation::Done taken = take(value);
        if (taken)
            painting::ApplyStyle(design.style, programFolder, design.style.name);
        return taken;
    };
    return {std::move(style),
            Integer("--colour", "N", "the frame colour", design.colourIndex, 0, painting::kFrameColourCount - 1)
                .Values(kColourNames)
                .Default("the one Preferences sets, else the style's own"),
            Choice("--texture", "NAME", "the frame texture", design.texture, "texture", choices.textures)};
}

std::vector<Option> CatalogOptions(painting::Catalog& catalog)
{
    return {GameText("--title", "TEXT", "the catalog title", catalog.title, painting::kTitleCharacters),
            Price("--price", "the catalog price", catalog.price),
            GameText("--description", "TEXT", "the catalog description", catalog.description,
                     painting::kDescriptionCharacters)};
}

std::vector<Option> PictureOptions(painting::Orientation& orientation, painting::Framing& framing)
{
    Option turn{"--turn", "DEGREES", "turn the picture clockwise", "0, 90, 180 or 270", "0",
                [&orientation](std::string_view value) -> foundation::Done {
                    const std::optional<long long> degrees = ParseInteger(value, 0, 270);
                    if (!degrees || *degrees % 90 != 0)
                        return foundation::Done::Refuse("--turn takes 0, 90, 180 or 270, not " + std::string(value));
                    orientation.turn = static_cast<int>(*degrees);
                    return {};
                }};
    Option zoom{"--zoom",
                "FACTOR",
                "the picture this many times the size Autoresize gives it, as the mouse wheel and Make Bigger "
                "zoom it in the wizard (1.1 is one step)",
                "1 to 4",
                "1",
                [&framing](std::string_view value) -> foundation::Done {
                    const std::optional<float> factor = ParseZoom(value);
                    if (!factor)
                        return foundation::Done::Refuse("--zoom takes a number from 1 to 4, not " + std::string(value));
                    framing.zoom = *factor;
                    return {};
                }};
    Option crop{"--crop",
                "X,Y",
                "the crop's top-left corner in the turned and zoomed picture, in pixels; kept on the picture",
                "",
                "centred",
                [&framing](std::string_view value) -> foundation::Done {
                    framing.crop = ParseCorner(value);
                    if (!framing.crop)
                        return foundation::Done::Refuse("--crop takes two whole numbers X,Y from 0 to 32767, not " + std::string(value));
                    return {};
                }};
    return {std::move(turn),
            Switch("--mirror", "mirror the picture left to right (after turning it)", orientation.mirror),
            std::move(zoom), std::move(crop)};
}

}  // namespace cli
