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

std::vector<std::uint8_t> TakePayload(iff::iResFile& file, iff::Handle handle)
{
    std::span<const std::uint8_t> bytes = iff::HandleBytes(handle);
    std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
    file.ReleaseAndDispose(handle);
    return payload;
}

std::optional<std::array<QRgb, 256>> ReadPalette(iff::iResFile& file, std::uint32_t id)
{
    iff::Handle handle = file.GetResource(iff::kTypePalette, static_cast<std::int16_t>(id));
    if (!handle)
        return std::nullopt;
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    std::vector<std::uint8_t> payload = TakePayload(file, handle);
    std::uint32_t count = iff::PALTColourCount(payload).value_or(0);
    for (std::uint32_t i = 0; i < count && i < 256; ++i) {
        std::size_t at = iff::kPALTHeaderSize + 3 * std::size_t(i);
        if (at + 3 > payload.size())
            break;
        colours[i] = qRgb(payload[at], payload[at + 1], payload[at + 2]);
    }
    return colours;
}

}  // namespace cli
