/*
 * Opens object files in whichever layout they have and copies resources out of them, handing each
 * fetched handle back to its file before returning. OpenObject turns a failed open into a refusal
 * worded for the player. TakePayload, ReadPayload and ReadPaletteColours build on one another,
 * each returning an owned copy of the bytes. ShownSpriteId picks which sprite is shown for a file.
 */
#include "saved/ObjectAccess.h"

#include "iff/MemoryHandle.h"
#include "iff/OpenAnyLayout.h"
#include "iff/Recon.h"
#include "saved/PaintingList.h"

#include <filesystem>
#include <system_error>

namespace saved {

OpenedObject OpenObject(const std::string& path, Access access)
{
    // Only Read asks for a read-only open; Write and WorkingCopy both open for writing.
    iff::OpenedObject any = iff::OpenAnyLayout(path, access == Access::Read);
    if (!any.file) {
        std::error_code error;
        OpenRefusal refusal{any.error, {}};
        // The library's not-IFF verdict is checked first, then the path's kind; a filesystem error
        // counts as "not a folder" and as "does not exist".
        if (any.error == iff::kErrNotIFF)
            refusal.text = "Not an object file.";
        else if (std::filesystem::is_directory(path, error))
            refusal.text = "It is a folder, not an object file.";
        else if (!std::filesystem::exists(path, error))
            refusal.text = "There is no such file.";
        else
            refusal.text = "The file could not be opened: " + std::string(iff::ResErrorText(any.error)) + ".";
        return refusal;
    }
    // Per-flush syncing is turned off only for a working copy in the flat layout; other layouts
    // open unchanged.
    if (access == Access::WorkingCopy)
        if (auto* flat = dynamic_cast<iff::FlatFile*>(any.file.get()))
            flat->SetSyncOnFlush(false);
    return std::move(any.file);
}

std::vector<std::uint8_t> TakePayload(iff::iResFile& file, iff::Handle handle)
{
    std::span<const std::uint8_t> bytes = iff::HandleBytes(handle);
    std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
    // The bytes are copied before the handle is disposed, so the returned vector holds its own
    // copy of them.
    file.ReleaseAndDispose(handle);
    return payload;
}

std::optional<std::vector<std::uint8_t>> ReadPayload(iff::iResFile& file, std::uint32_t type, std::int16_t id)
{
    iff::Handle handle = file.GetResource(type, id);
    if (!handle)
        return std::nullopt;
    return TakePayload(file, handle);
}

std::optional<std::vector<Colour>> ReadPaletteColours(iff::iResFile& file, std::uint32_t id)
{
    // Resource ids are int16_t, so an id above 0x7FFF gives none rather than becoming a negative
    // id.
    if (id > 0x7FFF)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> payload = ReadPayload(file, iff::kTypePalette, static_cast<int16_t>(id));
    if (!payload)
        return std::nullopt;
    // The count is the least of what the PALT states, what its bytes hold and 256: room for 10
    // colours with 300 stated gives 10, and 5 stated gives 5. No stated count, or a payload no
    // longer than its header, gives an empty list rather than none.
    const size_t room = payload->size() > iff::kPALTHeaderSize ? (payload->size() - iff::kPALTHeaderSize) / 3 : 0;
    const size_t count = std::min<size_t>({iff::PALTColourCount(*payload).value_or(0), room, 256});
    std::vector<Colour> colours(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = iff::kPALTHeaderSize + 3 * i;
        colours[i] = {(*payload)[at], (*payload)[at + 1], (*payload)[at + 2]};
    }
    return colours;
}

std::optional<std::int16_t> ShownSpriteId(iff::iResFile& file)
{
    // This handle is fetched only to test that the painting's own sprite exists, and it is
    // released at once.
    if (iff::Handle own = file.GetResource(kTypeSprite2, kPaintingSpriteId)) {
        file.ReleaseAndDispose(own);
        return kPaintingSpriteId;
    }
    // Otherwise the sprite at index 1 is taken, and only its id is kept.
    iff::Handle first = file.GetIndResource(kTypeSprite2, 1);
    if (!first)
        return std::nullopt;
    int16_t id = 0;
    file.GetResId(first, id);
    file.ReleaseAndDispose(first);
    return id;
}

}  // namespace saved
