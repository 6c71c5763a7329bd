/*
 * Edits existing object files. Every change except the export runs as a callback through
 * ChangeCopy: the file is copied beside the target, the callback changes the copy, and the copy is
 * closed and only then placed at the target. SetTitle, SetDescription and SetPrice each fill one
 * field of a CatalogChange for SetCatalog. SetCatalog and ImportSpriteFrames edit in place through
 * ChangeObject, while ClonePainting places its copy at a different path. EditDefinition fetches
 * the object definition, hands it to an edit and writes it back. ExportSpriteFrames only reads, so
 * it opens the original directly.
 */
#include "saved/PaintingEdits.h"

#include "export/core/ObjectDefinition.h"
#include "foundation/FileSystem.h"
#include "foundation/FixedString.h"
#include "foundation/WorkingFile.h"
#include "iff/MemoryHandle.h"
#include "iff/StringSet.h"
#include "saved/ObjectAccess.h"
#include "saved/SpriteFrames.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace saved {

namespace {

// Appends the library's text for `error` to `what`, ending with a full stop.
std::string WithError(const std::string& what, int32_t error)
{
    return what + ": " + iff::ResErrorText(error) + ".";
}

// Replace puts the copy over the target under the target's lock; New puts it there only if nothing
// is at the target yet.
enum class Placing { Replace, New };

// Runs `change` on a copy of the object at `source`, and puts the copy at `target` once it
// is closed: in place of it (under its lock, taken before `source` is read, so a writer at
// the same time takes its turn after us and reads our result), or only while `target` is
// still free. The copy is removed on any refusal.
Done ChangeCopy(const std::string& source, const std::string& target, Placing placing,
                const std::function<Done(iff::iResFile&)>& change)
{
    // Working file for `target`; the copy's path comes from working.Path().
    foundation::WorkingFile working(target);
    // Only Replace takes the lock. New relies on PlaceAsNew refusing a target that already exists.
    if (placing == Placing::Replace
        && working.LockChosen(target) == foundation::FileLock::Outcome::Busy)
        return Done::Refuse("Another program kept the file busy, so nothing was changed. Please try again.");
    {
        // Refused before anything is written: a file that is not an object stays as it is.
        OpenedObject probe = OpenObject(source, Access::Read);
        // A refusal here happens before any copy is made, with OpenObject's wording.
        if (!probe)
            return Done::Refuse(probe.Reason().text);
        (*probe)->Close();
    }
    // The source's size goes to DiskFullReason so it can judge whether the disk lacks room; if the
    // size cannot be read, 0 is passed.
    std::error_code sizeError;
    const std::uint64_t needed = std::filesystem::file_size(source, sizeError);
    // diskOr gives the disk-full reason when WorkingFile reports one, else the caller's text.
    const auto diskOr = [&](const std::string& otherwise) {
        return Done::Refuse(working.DiskFullReason(sizeError ? 0 : needed).value_or(otherwise));
    };
    std::error_code copyError;
    // Any file already at the working path is overwritten.
    std::filesystem::copy_file(source, working.Path(), std::filesystem::copy_options::overwrite_existing, copyError);
    if (copyError)
        return diskOr("The file could not be copied beside itself: " + copyError.message() + ".");
    OpenedObject opened = OpenObject(working.Path(), Access::WorkingCopy);
    if (!opened)
        return Done::Refuse(opened.Reason().text);
    iff::iResFile& file = **opened;
    // A copy that opened without write access is closed and refused before `change` runs.
    if (!file.IsWritable()) {
        file.Close();
        return Done::Refuse("The copy could not be opened for writing.");
    }
    // Close always runs after `change`, whether or not it succeeded, so the copy is never left
    // open.
    Done changed = change(file);
    const int32_t closed = file.Close();
    // If a refused change came with a file-system write error, the disk-full reason is preferred
    // over the change's own reason.
    if (!changed)
        return foundation::FileSystem::LastWriteError() ? diskOr(changed.Reason()) : changed;
    // A change that succeeded can still fail when the copy is flushed on close; that failure is
    // refused here.
    if (closed != iff::kNoError)
        return diskOr(WithError("The object file could not be written", closed));
    // EEXIST here means another program created `target` after the caller checked for it; anything
    // else is treated as a possible full disk.
    if (placing == Placing::New) {
        if (!working.PlaceAsNew(target))
            return foundation::FileSystem::LastWriteError() == EEXIST
                ? Done::Refuse(target + " was made by another program meanwhile; it was left as it is.")
                : diskOr("The new object could not be put at " + target + ".");
    } else if (!working.PlaceAs(target)) {
        return diskOr("The changed object could not be put in place of " + target + ".");
    }
    // The default Done is success.
    return {};
}

// The object definition as stored (no converter, so its flags stay as they are), changed by
// `edit` and written back in place.
Done EditDefinition(iff::iResFile& file, const std::function<Done(iff::iResFile&, iff::Handle)>& edit)
{
    // The first object definition, by index 1.
    iff::Handle objd = file.GetIndResource(exporter::kTypeObjectDefinition, 1);
    if (!objd)
        return Done::Refuse("The file holds no object definition.");
    Done edited = edit(file, objd);
    // The definition is written back only when the edit succeeded; the release below always runs,
    // so the handle is freed even on a refusal.
    int32_t error = edited ? file.WriteResource(objd) : iff::kNoError;
    int32_t released = file.ReleaseAndDispose(objd);
    if (!edited)
        return edited;
    // A write error is reported ahead of a release error.
    if (error || released)
        return Done::Refuse(WithError("The object definition could not be stored", error ? error : released));
    return {};
}

}  // namespace

Done ChangeObject(const std::string& path, const std::function<Done(iff::iResFile&)>& change)
{
    // Source and target are the same path, so the copy replaces the original under its lock.
    return ChangeCopy(path, path, Placing::Replace, change);
}

Done SetTitle(const std::string& path, const std::string& title)
{
    // Only the title is set; the other fields stay empty, so SetCatalog keeps their stored values.
    CatalogChange change;
    change.title = title;
    return SetCatalog(path, change);
}

Done SetDescription(const std::string& path, const std::string& description)
{
    // Only the description is set; the other fields stay as stored.
    CatalogChange change;
    change.description = description;
    return SetCatalog(path, change);
}

Done SetPrice(const std::string& path, int price)
{
    // Only the price is set; the other fields stay as stored.
    CatalogChange change;
    change.price = price;
    return SetCatalog(path, change);
}

Done SetCatalog(const std::string& path, const CatalogChange& change)
{
    // The price is checked against kHighestPrice and zero before any copy is made.
    if (change.price && *change.price > kHighestPrice)
        return Done::Refuse(kTooExpensive);
    if (change.price && *change.price < 0)
        return Done::Refuse(kNegative);
    return ChangeObject(path, [&](iff::iResFile& file) -> Done {
        // The catalog strings are read, and written back, only when a text changes; a field that
        // is not given keeps the value just read.
        if (change.title || change.description) {
            iff::CatalogStrings catalog;
            iff::ReadCatalogStrings(file, iff::kCatalogStringsId, true, catalog);
            if (change.title)
                catalog.name = change.title->substr(0, painting::kTitleCharacters);
            if (change.description) {
                catalog.description = change.description->substr(0, painting::kDescriptionCharacters);
                // Carriage returns are dropped after the cut, so the stored description can be
                // shorter than the limit.
                std::erase(catalog.description, '\r');
            }
            if (int32_t error = iff::WriteCatalogStrings(file, iff::kCatalogStringsId, catalog))
                return Done::Refuse(WithError("The catalog text could not be stored", error));
        }
        // Without a price the object definition is not touched.
        if (!change.price)
            return {};
        return EditDefinition(file, [&](iff::iResFile&, iff::Handle objd) -> Done {
            // SetObjectPrice returning false is reported as a definition too short to hold the
            // price.
            if (!exporter::SetObjectPrice(iff::HandleBytes(objd), *change.price))
                return Done::Refuse("The object definition is too short.");
            return {};
        });
    });
}

Done ClonePainting(const std::string& source, const std::string& destination,
                   const std::function<std::uint32_t()>& identifiers, bool replace)
{
    namespace fs = std::filesystem;
    // The checks below run on the real paths before anything is copied.
    std::error_code error;
    const fs::path folder = fs::path(destination).parent_path();
    // A folder at the destination is refused, and a destination whose folder is missing is
    // refused; an empty parent path is let through.
    if (fs::is_directory(destination, error))
        return Done::Refuse(destination + " is a folder; the copy needs a file name in it.");
    if (!folder.empty() && !fs::is_directory(folder, error))
        return Done::Refuse("The folder " + folder.string() + " does not exist.");
    // is_symlink also catches a link whose target is missing, which exists reports as absent.
    if (!replace && (fs::exists(destination, error) || fs::is_symlink(destination, error)))
        return Done::Refuse(destination + " already exists; it was left as it is.");
    return ChangeCopy(source, destination, replace ? Placing::Replace : Placing::New, [&](iff::iResFile& file) {
            return EditDefinition(file, [&](iff::iResFile& file, iff::Handle objd) -> Done {
                std::span<std::uint8_t> bytes = iff::HandleBytes(objd);
                // The definition must reach four bytes past the template id offset before any
                // bytes are read or written.
                if (bytes.size() < exporter::kObjdTemplateIdOffset + 4)
                    return Done::Refuse("The object definition is too short.");
                // Reads a little-endian 32-bit value: bytes 01 02 03 04 give 0x04030201.
                const auto at = [&](size_t offset) {
                    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8
                        | uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
                };
                const uint32_t old = at(exporter::kObjdUniqueIdOffset);
                uint32_t fresh = identifiers();
                // Up to eight more draws, nine in all, are made for an identifier that differs
                // from the source's.
                for (int attempt = 0; fresh == old && attempt < 8; ++attempt)
                    fresh = identifiers();
                if (fresh == old)
                    return Done::Refuse("No new identifier could be drawn.");
                exporter::SetObjectIdentifier(bytes, fresh);
                // As the save names the object definition: after its file.
                int16_t id = 0;
                // The id is read so that SetResInfo keeps it while the name changes.
                file.GetResId(objd, id);
                foundation::NameString name;
                // The definition is named after the destination's file name, including its
                // extension: "a/Sunset.iff" gives "Sunset.iff".
                name.Assign(std::filesystem::path(destination).filename().string().c_str());
                if (int32_t renamed = file.SetResInfo(objd, id, name.View(), 0))
                    return Done::Refuse(WithError("The object definition could not be renamed", renamed));
                return {};
            });
    });
}

Done ImportSpriteFrames(const std::string& path, std::int16_t id, const std::string& folder, std::size_t* approximated)
{
    return ChangeObject(path, [&](iff::iResFile& file) -> Done {
        iff::Handle sprite = file.GetResource(kTypeSprite2, id);
        if (!sprite)
            return Done::Refuse("The object has no sprite " + std::to_string(id) + ".");
        std::span<const std::uint8_t> stored = iff::HandleBytes(sprite);
        std::optional<std::vector<Colour>> palette;
        // The palette is read only if the sprite header parses; otherwise an empty palette is
        // passed on.
        if (auto header = exporter::ReadSprite2Header(stored))
            palette = ReadPaletteColours(file, header->paletteId);
        foundation::Refusable<std::vector<std::uint8_t>> payload =
            RetouchedSprite(stored, palette.value_or(std::vector<Colour>{}), folder, approximated);
        if (!payload) {
            // On a refusal the sprite handle is released here, since nothing below runs.
            file.ReleaseAndDispose(sprite);
            return Done::Refuse(payload.Reason());
        }
        // When the size is unchanged, the bytes are overwritten inside the existing handle, so the
        // resource keeps its place and attributes.
        if (payload->size() == stored.size()) {
            // Same size: rewritten where it stands.
            std::copy(payload->begin(), payload->end(), iff::HandleBytes(sprite).begin());
            int32_t error = file.WriteResource(sprite);
            int32_t released = file.ReleaseAndDispose(sprite);
            if (error || released)
                return Done::Refuse(WithError("The sprite could not be stored", error ? error : released));
            return {};
        }
        // When the size differs, the name, native flag and variant are read before the old handle
        // is released, so that the new resource takes them over under the same id.
        foundation::NameString name;
        file.GetResName(sprite, name);
        const std::string label(name.View());
        const bool native = file.IsNative(sprite);
        const std::uint8_t variant = file.GetResVariant(sprite);
        file.ReleaseAndDispose(sprite);
        iff::Handle handle = iff::NewHandle(static_cast<std::uint32_t>(payload->size()));
        if (!handle)
            return Done::Refuse("There is not enough memory for the sprite.");
        std::copy(payload->begin(), payload->end(), iff::HandleBytes(handle).begin());
        // If the file does not take the new handle, it is disposed of here.
        if (int32_t error = file.AddResourceVariant(handle, kTypeSprite2, id, label, variant, native)) {
            iff::DisposeHandle(handle);
            return Done::Refuse(WithError("The sprite could not be stored", error));
        }
        int32_t error = file.WriteResource(handle);
        int32_t released = file.ReleaseAndDispose(handle);
        if (error || released)
            return Done::Refuse(WithError("The sprite could not be stored", error ? error : released));
        return {};
    });
}

Done ExportSpriteFrames(const std::string& path, std::int16_t id, const std::string& folder)
{
    // The export only reads, so it opens the original rather than a copy.
    OpenedObject opened = OpenObject(path, Access::Read);
    if (!opened)
        return Done::Refuse(opened.Reason().text);
    iff::iResFile& file = **opened;
    std::optional<std::vector<std::uint8_t>> payload = ReadPayload(file, kTypeSprite2, id);
    std::optional<std::vector<Colour>> palette;
    if (payload)
        if (auto header = exporter::ReadSprite2Header(*payload))
            palette = ReadPaletteColours(file, header->paletteId);
    // The file is closed before any frames are written; the missing-sprite check comes after Close
    // so that both paths leave it closed.
    file.Close();
    if (!payload)
        return Done::Refuse("The object has no sprite " + std::to_string(id) + ".");
    return WriteSpriteFrames(*payload, palette.value_or(std::vector<Colour>{}), folder);
}

}  // namespace saved
