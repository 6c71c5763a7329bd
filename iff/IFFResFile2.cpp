/*
 * Implements the 2.x layout, where each chunk header carries its own label and a variant in the
 * high byte of its flags. At open, a 2.5 file whose header points at a valid `rsmp` map chunk
 * takes its index of types and entries from that map; otherwise every chunk is scanned. At close,
 * a writable file whose space has changed writes its unwritten entries and compacts only if no map
 * offset is set. It then serialises the index into a new map chunk and points the header at it.
 * Suspend closes the file and keeps its path so that Resume can reopen it.
 */
#include <algorithm>
#include <array>

#include "foundation/NoCase.h"
#include "iff/ChunkSpace.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/ResNames.h"

namespace iff {

namespace {

constexpr Layout kLayout = Layout::V2;

}  // namespace

IFFResFile2::~IFFResFile2()
{
    if (FlatIsOpen())
        Close();
}

// ---- finding ----

IFFResEntry* IFFResFile2::FindVariant(IFFTypeEntry& type, std::int32_t id, std::uint8_t variant)
{
    // A nonzero variant is looked for first, with variant 0 of the same id as the fallback.
    // Example: id 5 variant 2 with only variant 0 present returns variant 0.
    if (variant != 0)
        for (IFFResEntry& entry : type.entries)
            if (entry.id == id && entry.Variant() == variant)
                return &entry;
    for (IFFResEntry& entry : type.entries)
        if (entry.id == id && entry.Variant() == 0)
            return &entry;
    return nullptr;
}

// ---- opening ----

std::int32_t IFFResFile2::Create(std::string_view path) { return CreateWithHeader(path, FileHeader25(0)); }

std::int32_t IFFResFile2::ReadChunkList()
{
    m_map = {};
    m_space = {};
    std::array<std::uint8_t, kFileHeaderSize> bytes;
    if (FlatSeek(0) || FlatRead(bytes.data(), kFileHeaderSize))
        return kErrNotIFF;
    auto header = ParseFileHeader2(bytes);
    if (!header)
        return kErrNotIFF;
    m_version = header->version;
    m_mapOffset = header->mapOffset;
    // When ReadMap fails, the code falls through to a full scan.
    if (m_version == kVersion25 && m_mapOffset != 0 && ReadMap())
        return kNoError;

    m_map = {};
    // Unlike the 1.0 scan, types and entries are appended, so the index keeps file order.
    ScanChunks([&](const ChunkHeader& chunk, std::int32_t offset) {
        IFFTypeEntry* type = FindType(chunk.type);
        if (!type)
            type = &m_map.types.emplace_back(IFFTypeEntry{chunk.type, {}});
        IFFResEntry& entry = type->entries.emplace_back();
        entry.offset = offset;
        entry.id = chunk.id;
        entry.flags = entry.diskFlags = chunk.flags;
        entry.label = chunk.label;
    });
    return kNoError;
}

bool IFFResFile2::ReadMap()
{
    // An offset above INT32_MAX cannot be a position here.
    if (m_mapOffset > static_cast<std::uint32_t>(INT32_MAX))
        return false;
    auto offset = static_cast<std::int32_t>(m_mapOffset);
    ChunkHeader chunk;
    // The map is refused if its header cannot be read, or if the chunk is free or not `rsmp`.
    if (ReadChunkHeaderAt(*this, kLayout, offset, chunk) || (chunk.flags & kFlagFree) || chunk.type != kTypeMap)
        return false;
    // A temporary type entry lets Load read the map payload without adding it to the index.
    IFFTypeEntry mapType{kTypeMap, {}};
    IFFResEntry& mapEntry = mapType.entries.emplace_back();
    mapEntry.offset = offset;
    mapEntry.flags = mapEntry.diskFlags = chunk.flags;
    Handle handle = Load(mapType, mapEntry, nullptr);
    // The error from Load is cleared, because a bad map only means falling back to a scan.
    SetError(kNoError);
    if (!handle)
        return false;
    IFFResMap loaded;
    SimpleReconObject<IFFResMap> recon(loaded, kTypeMap);
    std::int32_t error = DeserialiseObject(recon, handle);
    DisposeHandle(handle);
    if (error)
        return false;
    // A map that lists an `rsmp` entry with id 0 and variant 0 is rejected whole. Other `rsmp`
    // types are removed, so the index never holds a map type.
    auto listsMap = [](const IFFTypeEntry& type) {
        return type.type == kTypeMap && std::any_of(type.entries.begin(), type.entries.end(), [](const IFFResEntry& e) {
                   return e.id == 0 && e.Variant() == 0;
               });
    };
    if (std::any_of(loaded.types.begin(), loaded.types.end(), listsMap))
        return false;
    std::erase_if(loaded.types, [](const IFFTypeEntry& type) { return type.type == kTypeMap; });
    m_map = std::move(loaded);
    // The free byte count comes from the map, since no scan counted it.
    m_space.freeBytes = m_map.freeBytes;
    return true;
}

std::int32_t IFFResFile2::Suspend()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    // The path is copied before Close and saved even when Close fails, so Resume can still reopen
    // the file.
    std::string path = m_openPath;
    std::int32_t error = Close();
    m_savedPath = path;
    return Fail(error);
}

std::int32_t IFFResFile2::Resume()
{
    SetError(kNoError);
    if (m_savedPath.empty())
        return Fail(kErrOpenFailed);
    // The saved path is moved out and cleared, so a second Resume fails with kErrOpenFailed.
    std::string path = std::move(m_savedPath);
    m_savedPath.clear();
    if (std::int32_t error = Open(path))
        return error;
    // The next-fit search starts again just past the file header.
    m_space.nextFit = kFileHeaderSize;
    return kNoError;
}

// ---- closing ----

std::int32_t IFFResFile2::InvalidateMap()
{
    if (m_mapOffset == 0)
        return kNoError;
    // Only a real map chunk is freed: a header pointing elsewhere must not cost a resource.
    ChunkHeader chunk;
    // The header is rewritten with offset 0 either way, so the next open scans the chunks.
    if (m_mapOffset <= static_cast<std::uint32_t>(INT32_MAX)
        && ReadChunkHeaderAt(*this, kLayout, m_mapOffset, chunk) == kNoError && chunk.type == kTypeMap
        && !(chunk.flags & kFlagFree)) {
        if (std::int32_t error = FreeChunkAt(*this, kLayout, m_space, static_cast<std::int32_t>(m_mapOffset)))
            return error;
    }
    auto header = FileHeader25(0);
    std::int32_t error = FlatSeek(0);
    if (!error)
        error = FlatWrite(header.data(), kFileHeaderSize);
    if (error)
        return error;
    // Marking the space changed makes Close write a new map.
    m_space.changed = true;
    m_mapOffset = 0;
    return kNoError;
}

std::int32_t IFFResFile2::WritePending()
{
    // Types and entries are walked from last to first, and the walk stops at the first error.
    for (auto type = m_map.types.rbegin(); type != m_map.types.rend(); ++type)
        for (auto entry = type->entries.rbegin(); entry != type->entries.rend(); ++entry)
            if (entry->offset < 0 && entry->handle)
                if (std::int32_t error = WriteEntry(type->type, *entry))
                    return error;
    return kNoError;
}

std::int32_t IFFResFile2::Update()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (std::int32_t error = WritePending())
        return Fail(error);
    // Unlike the 1.0 Update, the file is not reopened.
    return Fail(FlatFlush());
}

std::int32_t IFFResFile2::WriteMap()
{
    // Any `rsmp` type left in the index, such as the entry this function adds, is dropped with its
    // handles.
    auto mapType = std::find_if(m_map.types.begin(), m_map.types.end(),
                                [](const IFFTypeEntry& type) { return type.type == kTypeMap; });
    if (mapType != m_map.types.end()) {
        for (IFFResEntry& entry : mapType->entries)
            if (entry.handle)
                DisposeHandle(entry.handle);
        m_map.types.erase(mapType);
    }
    // The free count is stored in the map so that ReadMap can restore it.
    m_map.freeBytes = m_space.freeBytes;
    SimpleReconObject<IFFResMap> recon(m_map, kTypeMap);
    // The index is serialised before the map's own entry is added, so the map does not list
    // itself.
    Handle handle = SerialiseObject(recon, 0);
    if (!handle)
        return kErrOutOfMemory;
    // If the add fails, the handle is disposed here.
    if (std::int32_t error = AddResourceVariant(handle, kTypeMap, 0, "", 0, true)) {
        DisposeHandle(handle);
        return error;
    }
    if (std::int32_t error = WriteResource(handle))
        return error;
    // WriteResource has placed the chunk, and its offset is read back from the entry found through
    // the handle.
    IFFResEntry* entry = FindByHandle(handle).entry;
    auto header = FileHeader25(static_cast<std::uint32_t>(entry->offset));
    std::int32_t error = FlatSeek(0);
    if (!error)
        error = FlatWrite(header.data(), kFileHeaderSize);
    if (!error) {
        // m_mapOffset changes only after the header write succeeds.
        m_mapOffset = static_cast<std::uint32_t>(entry->offset);
        error = FlatFlush();
    }
    return error;
}

void IFFResFile2::DisposeAll()
{
    DisposeHandles(m_map.types);
    m_map = {};
}

std::int32_t IFFResFile2::Close()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    std::int32_t error = kNoError;
    // A read-only or unchanged file is closed as it is, and its existing map stays valid.
    if (FlatIsWritable() && m_space.changed) {
        error = Update();
        // Compaction runs only when no map offset is set; a file that still has one goes straight
        // to WriteMap.
        if (!error && m_mapOffset == 0)
            error = CompactIfWorthIt(true, {&m_map.types});
        if (!error)
            error = WriteMap();
    }
    // Offset and version are reset whether or not the close succeeds.
    m_mapOffset = 0;
    m_version = 0;
    return FinishClose(error);
}

// ---- queries ----

std::uint32_t IFFResFile2::GetIndType(std::int32_t index)
{
    if (!OpenForQuery())
        return 0;
    // Unlike the 1.0 file, indices below 1 fail rather than being clamped.
    if (index < 1 || static_cast<std::size_t>(index) > m_map.types.size()) {
        Fail(kErrTypeIndex);
        return 0;
    }
    return m_map.types[static_cast<std::size_t>(index) - 1].type;
}

Handle IFFResFile2::GetResource(std::uint32_t type, std::int16_t id, Converter converter)
{
    // A plain lookup asks for variant 0.
    return GetResourceVariant(type, id, 0, converter);
}

Handle IFFResFile2::GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant, Converter converter)
{
    if (!OpenForQuery())
        return nullptr;
    IFFTypeEntry* typeEntry = FindType(type);
    IFFResEntry* entry = typeEntry ? FindVariant(*typeEntry, id, variant) : nullptr;
    if (!entry) {
        Fail(kErrNotFound);
        return nullptr;
    }
    return Load(*typeEntry, *entry, converter);
}

Handle IFFResFile2::GetNamedResource(std::uint32_t type, std::string_view name, Converter converter)
{
    if (!OpenForQuery())
        return nullptr;
    IFFTypeEntry* typeEntry = FindType(type);
    // Labels are cut when stored, so the name asked for is cut alike.
    const std::string wanted = CutName(name);
    // Only variant 0 entries are searched by name, ignoring case, in index order; an empty name
    // always fails.
    if (typeEntry && !wanted.empty())
        for (IFFResEntry& entry : typeEntry->entries)
            if (entry.Variant() == 0 && foundation::EqualNoCase(entry.label, wanted))
                return Load(*typeEntry, entry, converter);
    Fail(kErrNameNotFound);
    return nullptr;
}

std::uint8_t IFFResFile2::GetResVariant(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    // An unknown handle returns 0, the same as variant 0, so callers must check the error.
    if (!found.entry) {
        Fail(kErrNotFound);
        return 0;
    }
    return found.entry->Variant();
}

void IFFResFile2::MakeUniqueName(std::uint32_t type, foundation::FixedString& name)
{
    SetError(kNoError);
    IFFTypeEntry* typeEntry = FindType(type);
    auto taken = [&](std::string_view candidate) {
        // Only variant 0 labels take part in the uniqueness check.
        return typeEntry
            && std::any_of(typeEntry->entries.begin(), typeEntry->entries.end(), [&](const IFFResEntry& e) {
                   return e.Variant() == 0 && foundation::EqualNoCase(e.label, candidate);
               });
    };
    NumberUntilFree(name, taken);
}

// ---- changing ----

std::int32_t IFFResFile2::AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                      bool native)
{
    return AddResourceVariant(handle, type, id, name, 0, native);
}

std::int32_t IFFResFile2::AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                             std::uint8_t variant, bool native)
{
    SetError(kNoError);
    if (std::int32_t error = CheckWritable())
        return Fail(error);
    if (!IsLiveHandle(handle))
        return Fail(kErrHandleNotLive);

    IFFTypeEntry* typeEntry = FindType(type);
    IFFResEntry* entry = typeEntry ? FindVariant(*typeEntry, id, variant) : nullptr;
    if (entry) {
        if (std::int32_t error = EmptyEntry(type, *entry, handle))
            return Fail(error);
    } else {
        if (!typeEntry)
            typeEntry = &m_map.types.emplace_back(IFFTypeEntry{type, {}});
        entry = &typeEntry->entries.emplace_back();
    }
    entry->id = id;
    // The variant fills the high byte. Example: variant 3, native, gives 0x0300 | 0x10 = 0x0310.
    entry->flags = static_cast<std::uint16_t>((native ? kFlagNative : 0) | (variant << 8));
    entry->diskFlags = 0;
    entry->handle = handle;
    entry->label = CutName(name);
    entry->offset = -1;
    return kNoError;
}

// The variant parameter is ignored, so SetResInfo cannot change it.
std::int32_t IFFResFile2::SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t)
{
    SetError(kNoError);
    Found found;
    if (std::int32_t error = FindForChange(handle, found))
        return Fail(error);
    IFFResEntry& entry = *found.entry;
    std::string label = CutName(name);
    bool changed = false;
    if (entry.id != id) {
        entry.id = id;
        changed = true;
    }
    // Labels are compared case-sensitively, so a change of case alone counts as a change.
    if (entry.label != label) {
        entry.label = label;
        changed = true;
    }
    // Unwritten entries get their header when written; only written entries have it rewritten in
    // place.
    if (!changed || entry.offset < 0)
        return kNoError;
    return Fail(RewriteHeader(entry));
}

}  // namespace iff
