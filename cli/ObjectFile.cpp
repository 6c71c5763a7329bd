#include "ObjectFile.h"

#include "iff/MemoryHandle.h"
#include "iff/Recon.h"

#include "Arguments.h"
#include "foundation/FileSystem.h"
#include "foundation/HostPath.h"

#include <string>

namespace cli {

int FailWithError(std::string_view command, std::string_view file, std::string_view what, std::int32_t error)
{
    return Fail(command, std::string(file) + ": " + std::string(what) + ": " + iff::ResErrorText(error));
}

// Whether anything an open could read is there: the file, or the files of an object kept
// as several.
static bool AnythingAt(const std::string& path)
{
    using foundation::FileSystem;
    return FileSystem::Exists(path) || foundation::DirectoryExists(path) || FileSystem::Exists(path + ".iff")
        || FileSystem::Exists(path + ".spf") || foundation::DirectoryExists(path + ".dir");
}

int FailToOpen(std::string_view command, std::string_view path, std::int32_t error)
{
    const std::string name(path);
    if (!AnythingAt(name))
        return Fail(command, name + " does not exist");
    return FailWithError(command, name, "cannot open it as an object file", error);
}

std::unique_ptr<iff::iResFile> OpenObject(std::string_view command, std::string_view path, bool readOnly)
{
    saved::OpenedObject opened =
        saved::OpenObject(std::string(path), readOnly ? saved::Access::Read : saved::Access::Write);
    if (opened)
        return std::move(*opened);
    FailToOpen(command, path, opened.Reason().error);
    return nullptr;
}

foundation::Refusable<ObjectSprite> ReadObjectSprite(iff::iResFile& file, std::optional<std::int16_t> id)
{
    using Result = foundation::Refusable<ObjectSprite>;
    iff::Handle handle = id ? file.GetResource(kTypeSprite2, *id) : file.GetIndResource(kTypeSprite2, 1);
    if (!handle)
        return Result::Refuse(id ? "no SPR2 " + std::to_string(*id) + " (" + iff::ResErrorText(file.GetError()) + ")"
                                 : std::string("the file holds no SPR2 sprite"));
    ObjectSprite sprite;
    file.GetResId(handle, sprite.id);
    const std::vector<std::uint8_t> payload = saved::TakePayload(file, handle);
    auto decoded = exporter::DecodeSprite2(payload);
    if (!decoded)
        return Result::Refuse("SPR2 " + std::to_string(sprite.id) + ": " + decoded.Reason());
    sprite.decoded = std::move(*decoded);
    if (auto palette = saved::ReadPaletteColours(file, sprite.decoded.header.paletteId)) {
        sprite.palette = std::move(*palette);
        sprite.hasPalette = true;
    }
    return sprite;
}

std::array<QRgb, 256> ObjectSprite::Rgb() const
{
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i)
        colours[i] = qRgb(palette[i][0], palette[i][1], palette[i][2]);
    return colours;
}

}  // namespace cli
