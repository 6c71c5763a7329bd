#include "ObjectFile.h"

#include "iff/MemoryHandle.h"
#include "iff/OpenAnyLayout.h"
#include "iff/Recon.h"

#include "Arguments.h"
#include "foundation/FileSystem.h"
#include "foundation/HostPath.h"

#include <string>

namespace cli {

const char* ErrorText(std::int32_t error)
{
    using namespace iff;
    switch (error) {
    case kErrBadChunk: return "chunk has the wrong type or an impossible size";
    case kErrDeleteFailed: return "delete failed";
    case kErrNoFileToDelete: return "file does not exist";
    case kErrCreateFailed: return "create failed";
    case kErrFileExists: return "file already exists";
    case kErrReadOnly: return "file is read-only";
    case kErrShortWrite: return "short write";
    case kErrAlreadyOpen: return "already open";
    case kErrShortRead: return "short read or failed seek";
    case kErrNotOpen: return "not open";
    case kErrOpenFailed: return "cannot open the file";
    case kErrNoVariants: return "this layout has no variants";
    case kErrNotIFF: return "not an IFF file of a supported layout";
    case kErrNotSupported: return "not supported";
    case kErrNotFound: return "resource not found";
    case kErrNameNotFound: return "resource not found";
    case kErrTypeIndex: return "type index out of range";
    case kErrHandleLocked: return "memory handle is locked";
    case kErrHandleNotLive: return "not a live memory handle";
    case kErrOutOfMemory: return "out of memory";
    case kErrNoKindApplies: return "no object file of that name";
    default: return "error";
    }
}

int FailWithError(std::string_view command, std::string_view what, std::int32_t error)
{
    return Fail(command, std::string(what) + ": " + ErrorText(error) + " (error " + std::to_string(error) + ")");
}

// Whether anything an open could read is there: the file, or the files of an object kept
// as several.
static bool AnythingAt(const std::string& path)
{
    using foundation::FileSystem;
    return FileSystem::Exists(path) || foundation::DirectoryExists(path) || FileSystem::Exists(path + ".iff")
        || FileSystem::Exists(path + ".spf") || foundation::DirectoryExists(path + ".dir");
}

std::unique_ptr<iff::iResFile> OpenObject(std::string_view command, std::string_view path, bool readOnly)
{
    iff::OpenedObject opened = iff::OpenAnyLayout(path, readOnly);
    if (opened.file)
        return std::move(opened.file);
    const std::string name(path);
    if (!AnythingAt(name))
        Fail(command, name + " does not exist");
    else
        FailWithError(command, "cannot open " + name + " as an object file", opened.error);
    return nullptr;
}

foundation::Refusable<ObjectSprite> ReadObjectSprite(iff::iResFile& file, std::optional<std::int16_t> id)
{
    using Result = foundation::Refusable<ObjectSprite>;
    iff::Handle handle = id ? file.GetResource(kTypeSprite2, *id) : file.GetIndResource(kTypeSprite2, 1);
    if (!handle)
        return Result::Refuse(id ? "no SPR2 " + std::to_string(*id) + " (" + ErrorText(file.GetError()) + ")"
                                 : std::string("the file holds no SPR2 sprite"));
    ObjectSprite sprite;
    file.GetResId(handle, sprite.id);
    const std::vector<std::uint8_t> payload = paintings::TakePayload(file, handle);
    auto decoded = exporter::DecodeSprite2(payload);
    if (!decoded)
        return Result::Refuse("SPR2 " + std::to_string(sprite.id) + ": " + decoded.Reason());
    sprite.decoded = std::move(*decoded);
    if (auto palette = paintings::ReadPaletteColours(file, sprite.decoded.header.paletteId)) {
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
