/*
 * Finds where the program's data and codec library are, gathers the styles and textures the data
 * folder offers, and builds command-line options that write straight into a painting's
 * description. FindProgramFolders comes first, and its data folder feeds FindPaintingChoices. A
 * command copies the start painting into its own description before binding LookOptions and
 * CatalogOptions to it, so options left unset keep the start values. FitPicture then turns a
 * loaded picture into the surface a painting is built from.
 */
#include "PaintingOptions.h"

#include "export/pipeline/ExportJob.h"
#include "painting/PaintingScene.h"
#include "painting/PaintingStyles.h"
#include "picture/PictureFormat.h"
#include "platform/system/UserProgramFolder.h"

#include <QImage>

namespace cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCodecLibrary = "libpixlode.so";

// Names for the help; the numbers are the frame colour table's, which the wizard's Color
// button steps through.
constexpr const char* kColourNames =
    "0 black, 1 light grey, 2 white, 3 dark grey, 4 red, 5 gold, 6 brown, 7 blue, 8 green";

}  // namespace

ProgramFolders FindProgramFolders()
{
    const fs::path self = platform::RunningProgramFolder();
    std::optional<platform::Installation> installation = platform::FindInstallation(self);
    if (!installation) {
        // With no installation around the program, one folder holds both the data and the codec:
        // the program's own folder or, when that cannot be found, the current one.
        const fs::path data = self.empty() ? fs::current_path() : self;
        return {data.string(), (data / kCodecLibrary).string()};
    }
    ProgramFolders folders;
    std::error_code error;
    // The first source folder holding the template wins for data, and the first holding the codec
    // library wins for the codec; they may be different folders.
    for (const fs::path& folder : installation->sourceFolders) {
        if (folders.data.empty() && fs::exists(folder / exporter::kTemplateFileName, error))
            folders.data = folder.string();
        if (folders.codec.empty() && fs::exists(folder / kCodecLibrary, error))
            folders.codec = (folder / kCodecLibrary).string();
    }
    // When nothing is found, the data falls back on the last source folder and the codec is looked
    // for beside the data.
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
    // With no styles at all, the start style stays as kDefaultPainting has it; RunRender refuses
    // that case after parsing.
    if (!styles.entries.empty())
        painting::ApplyStyle(choices.start.style, programFolder, painting::FirstStyle(styles));
    return choices;
}

std::vector<Option> LookOptions(painting::PaintingSpec& design, const std::string& programFolder,
                                const PaintingChoices& choices)
{
    Option style = Choice("--style", "NAME", "the painting style", design.style.name, "style", choices.styles)
                       .Default("the first");
    // The plain Choice only stores the name; this wrapper then loads that style's settings into
    // design.style from programFolder, which is captured by value. `design` is held by reference,
    // so it must outlive the options.
    style.take = [take = std::move(style.take), &design, programFolder](std::string_view value) {
        std::optional<std::string> refused = take(value);
        if (!refused)
            painting::ApplyStyle(design.style, programFolder, design.style.name);
        return refused;
    };
    return {std::move(style),
            Integer("--colour", "N", "the frame colour", design.colourIndex, 0, painting::kFrameColourCount - 1)
                .Values(kColourNames)
                .Default("the style's own"),
            Choice("--texture", "NAME", "the frame texture", design.texture, "texture", choices.textures)};
}

std::vector<Option> CatalogOptions(painting::Catalog& catalog)
{
    return {GameText("--title", "TEXT", "the catalog title", catalog.title, painting::kTitleCharacters),
            Price("--price", "the catalog price", catalog.price),
            GameText("--description", "TEXT", "the catalog description", catalog.description,
                     painting::kDescriptionCharacters)};
}

FittedPicture FitPicture(const picture::Picture& picture, painting::PaintingSpec& design)
{
    const QImage& image = picture.image;
    if (image.width() <= 0 || image.height() <= 0)
        return {std::nullopt, "the picture has no pixels"};
    // A picture with a working size is laid out at that size rather than at its pixel size.
    const QSize layout = picture.workingSize.isEmpty() ? image.size() : picture.workingSize;
    std::optional<platform::Surface> surface =
        painting::AutoresizedPicture(image, design, {layout.width(), layout.height()});
    // Any failure to fit is reported as the picture being too large.
    if (!surface)
        return {std::nullopt, picture::ProblemText(picture::PictureProblem::TooLarge)};
    return {std::move(surface), {}};
}

}  // namespace cli
