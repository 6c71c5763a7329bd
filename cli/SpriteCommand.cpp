// pictoria-cli sprite export|import FILE ID DIR: the frames of the object file's SPR2
// resource ID as PNG pictures through the file's palette, and retouched pictures taken back.
// The plain form "sprite FILE ID DIR" is export, as scripts have always called it.

#include "Arguments.h"
#include "Commands.h"
#include "ObjectFile.h"

#include "saved/PaintingEdits.h"
#include "saved/SpriteFrames.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace cli {

namespace {

// Binds --replace to `replace`; takes three or four operands, the fourth being the leading export
// or import word.
CommandLine SpriteLine(bool& replace)
{
    return {"sprite",
            {"export FILE ID DIR", "import FILE ID DIR", "FILE ID DIR"},
            "export decodes the SPR2 sprite ID of the object in FILE (IFF 2.x or 1.0) and writes every frame into "
            "the folder DIR, which is made if needed: DIR/frame_NN.png through the palette the sprite names, "
            "undrawn pixels transparent, and DIR/frame_NN_depth.png, the depth bytes as grey. One line per frame "
            "tells its size, offset and transparent colour; a frame that shares another's bytes is written once. "
            "Without a word before FILE, sprite exports.\n\n"
            "import reads DIR/frame_NN.png back into the sprite, each of its frame's size: every drawn pixel takes "
            "the nearest colour of the object's palette, the depth bytes and the transparent colours stay the "
            "object's, and the sprite is encoded as Pictoria saves it. A missing frame, a picture of the wrong "
            "size or one that is not a PNG is refused, and so is a sprite laid out other than as Pictoria lays it "
            "out; the object then stays as it was. Every other resource keeps its bytes.\n\n"
            "export leaves frame pictures already in DIR as they are (retouched ones, say) and refuses, unless "
            "--replace is given.",
            {Switch("--replace", "export: replace the frame pictures already in DIR", replace)},
            3,
            4};
}

// "frame 3: 64 x 64, ..." per frame; the pictures of every painted frame not written before.
// The number of frames that could not be decoded, or nothing when a picture cannot be written.
std::optional<int> WriteFrames(const ObjectSprite& sprite, const std::string& folder)
{
    // Each frame gets exactly one line: malformed, empty, a repeat of an earlier frame, or its
    // size and file.
    int malformed = 0;
    for (std::size_t k = 0; k < sprite.decoded.FrameCount(); ++k) {
        const exporter::DecodedSprite2Frame* frame = sprite.decoded.Frame(k);
        // A frame sharing another's bytes names the first frame that has them; only that frame is
        // written, so a repeat costs no file.
        const std::size_t first = sprite.decoded.FirstSharing(k);
        if (!frame) {
            std::printf("frame %zu: malformed\n", k);
            ++malformed;
        } else if (frame->width == 0 || frame->height == 0) {
            std::printf("frame %zu: empty\n", k);
        } else if (first != k) {
            std::printf("frame %zu: the same as frame %zu\n", k, first);
        } else if (foundation::Done written = saved::WriteFramePictures(*frame, sprite.palette, folder, k);
                   !written) {
            // Prints the reason and abandons the remaining frames; nullopt tells the caller a
            // write failed, as distinct from a count of malformed frames.
            Fail("sprite", written.Reason());
            return std::nullopt;
        } else {
            std::printf("frame %zu: %d x %d, offset (%d, %d), transparent colour %u -> %s\n", k, frame->width,
                        frame->height, frame->xOffset, frame->yOffset, frame->transparentColour,
                        (std::filesystem::path(folder) / saved::FrameFileName(k)).c_str());
        }
    }
    // Zero means every frame was written, empty or shared.
    return malformed;
}

// The first frame picture the export would replace in `folder`; empty when there is none.
std::string FramePictureIn(const std::string& folder, std::size_t frames)
{
    std::error_code error;
    for (std::size_t k = 0; k < frames; ++k) {
        const std::filesystem::path colour = std::filesystem::path(folder) / saved::FrameFileName(k);
        std::filesystem::path depth = colour;
        // replace_extension drops .png and concat appends, so a colour picture named like
        // frame_03.png pairs with frame_03_depth.png.
        depth.replace_extension().concat("_depth.png");
        // Checks each frame's colour and depth picture, including frames export would skip, and
        // stops at the first one found.
        for (const std::filesystem::path& picture : {colour, depth})
            if (std::filesystem::exists(picture, error))
                return picture.string();
    }
    return {};
}

// Runs in order: open read-only, read sprite `id`, close, check DIR for old pictures, make DIR,
// then write the frames.
int ExportFrames(const std::string& path, std::int16_t id, const std::string& folder, bool replace)
{
    std::unique_ptr<iff::iResFile> file = OpenObject("sprite", path, true);
    if (!file)
        return 1;
    foundation::Refusable<ObjectSprite> sprite = ReadObjectSprite(*file, id);
    file->Close();
    if (!sprite)
        return Fail("sprite", path + ": " + sprite.Reason());
    // Checked before the folder is made, so a refused export creates nothing.
    if (const std::string existing = FramePictureIn(folder, sprite->decoded.FrameCount()); !replace && !existing.empty())
        return Fail("sprite", existing + " already exists; it was left as it is. Give another folder, or --replace "
                              "to replace the frame pictures there.");
    // A missing palette only warns; the frames are still written.
    if (!sprite->hasPalette)
        std::fprintf(stderr, "pictoria-cli sprite: no PALT %u, colours shown black\n", sprite->decoded.header.paletteId);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return Fail("sprite", "cannot make folder " + folder + ": " + error.message());

    const exporter::Sprite2Header& header = sprite->decoded.header;
    std::printf("SPR2 %d: version %u, %u frames, palette %u\n", id, header.version, header.frameCount,
                header.paletteId);
    const std::optional<int> malformed = WriteFrames(*sprite, folder);
    // Status is 0 only when no frame was malformed and every picture was written.
    return malformed && *malformed == 0 ? 0 : 1;
}

int ImportFrames(const std::string& path, std::int16_t id, const std::string& folder)
{
    // Counts pixels whose colour the palette lacks; ImportSpriteFrames fills it through the
    // pointer.
    std::size_t approximated = 0;
    if (foundation::Done imported = saved::ImportSpriteFrames(path, id, folder, &approximated); !imported)
        return Fail("sprite", path + ": " + imported.Reason());
    // Approximation only warns: the import has already succeeded and the status stays 0.
    if (approximated)
        std::fprintf(stderr,
                     "pictoria-cli sprite: %zu %s the object's palette lacks; each took the nearest colour of the "
                     "palette\n",
                     approximated, approximated == 1 ? "pixel had a colour" : "pixels had colours");
    std::printf("SPR2 %d of %s: frames taken from %s\n", id, path.c_str(), folder.c_str());
    return 0;
}

}  // namespace

int RunSprite(int argc, char** argv)
{
    bool replace = false;
    const CommandLine line = SpriteLine(replace);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    std::vector<std::string> operands = arguments.operands;
    std::string action = "export";
    // A file of that name is still reached as ./export.
    if (operands.size() == 3 && (operands.front() == "export" || operands.front() == "import"))
        return Refuse(line, operands.front() + " takes FILE ID DIR");
    if (operands.size() == 4) {
        action = operands.front();
        if (action != "export" && action != "import")
            return Refuse(line, "the first word is export or import, not " + action);
        // Once the word is dropped, both forms are FILE ID DIR.
        operands.erase(operands.begin());
    }
    // The ID must lie between kLowestId and kHighestId; the cast to int16_t comes only after that
    // check.
    const std::optional<long long> id = ParseInteger(operands[1], kLowestId, kHighestId);
    if (!id)
        return Refuse(line, NotAWholeNumber("ID", kLowestId, kHighestId, operands[1]));
    const auto sprite = static_cast<std::int16_t>(*id);
    // Anything but import, including the plain three-operand form, exports; --replace matters only
    // to export.
    return action == "import" ? ImportFrames(operands[0], sprite, operands[2])
                              : ExportFrames(operands[0], sprite, operands[2], replace);
}

}  // namespace cli
