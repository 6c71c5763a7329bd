/*
 * Shared resource-file logic for both IFF layouts, built here for a vector of IFFTypeEntry and for
 * a list of IFFTypeNode. Lookups walk the in-memory index from Index() linearly, matching on type
 * code or on a loaded handle. Load reads a chunk's payload into a new handle on first use and
 * caches it on the entry. Changes pass through FindForChange, which checks the file is open and
 * writable. WriteEntry, FreeEntryChunk and RewriteHeader call InvalidateMap before touching any
 * chunk, and take or give back disk space through m_space. Public calls clear the error with
 * SetError first and report failures through Fail, returning its result.
 */
#include <algorithm>
#include <vector>

#include "iff/ChunkSpace.h"
#include "iff/ResFile.h"

namespace iff {

namespace {

// The name a chunk header carries: 2.x its label, 1.0 the key of its name-list record.
void NameChunk(ChunkHeader& header, const IFFResEntry& entry) { header.label = entry.label; }
// Overload resolution picks the right field for each instantiation, so WriteEntry and
// RewriteHeader need no layout test.
void NameChunk(ChunkHeader& header, const IFFResNode& node) { header.nameKey = node.nameKey; }

}  // namespace

// ---- finding ----

template <class Types> auto IFFResFileBase<Types>::FindType(std::uint32_t type) -> TypeEntry*
{
    // Linear scan that returns the first entry with a matching code; null means the type has no
    // entries in the index.
    for (TypeEntry& entry : Index())
        if (entry.type == type)
            return &entry;
    return nullptr;
}

template <class Types> auto IFFResFileBase<Types>::FindByHandle(Handle handle) -> Found
{
    // Unloaded entries hold a null handle, so without this check a null handle would match the
    // first unloaded resource.
    if (!handle)
        return {};
    for (TypeEntry& type : Index())
        for (Entry& entry : type.entries)
            if (entry.handle == handle)
                return {&type, &entry};
    return {};
}

// Clears the error on success, so queries that follow start from kNoError; a closed file gives
// false and kErrNotOpen.
template <class Types> bool IFFResFileBase<Types>::OpenForQuery()
{
    SetError(kNoError);
    if (FlatIsOpen())
        return true;
    Fail(kErrNotOpen);
    return false;
}

template <class Types> std::int32_t IFFResFileBase<Types>::CheckWritable()
{
    if (!FlatIsOpen())
        return kErrNotOpen;
    if (!FlatIsWritable())
        return kErrReadOnly;
    return kNoError;
}

// Writability is checked before the lookup, so a read-only file reports kErrReadOnly even for an
// unknown handle.
template <class Types> std::int32_t IFFResFileBase<Types>::FindForChange(Handle handle, Found& found)
{
    if (std::int32_t error = CheckWritable())
        return error;
    found = FindByHandle(handle);
    return found.entry ? kNoError : kErrNameNotFound;
}

// A cached handle is returned as is, so the converter runs at most once per load. Otherwise the
// header is read and checked, the size is checked against the file, and the payload is read into a
// fresh handle. FlatRead takes no offset, so the payload comes from wherever ReadChunkHeaderAt
// left the position.
template <class Types> Handle IFFResFileBase<Types>::Load(const TypeEntry& type, Entry& entry, Converter converter)
{
    if (entry.handle)
        return entry.handle;
    ChunkHeader header;
    if (std::int32_t error = ReadChunkHeaderAt(*this, m_layout, entry.offset, header)) {
        Fail(error);
        return nullptr;
    }
    const auto headerSize = static_cast<std::uint32_t>(ChunkHeaderSize(m_layout));
    // Only 2.x checks the type: its offsets may come from a stored map.
    bool wrongType = m_layout == Layout::V2 && header.type != type.type;
    // The size check comes before the subtraction: a size smaller than the header would wrap the
    // unsigned payload size to a huge value.
    if (wrongType || header.size < headerSize || header.size - headerSize > kMaxPayloadSize) {
        Fail(kErrBadChunk);
        return nullptr;
    }
    std::uint32_t payloadSize = header.size - headerSize;
    // A payload running past the end would be a short read: refuse it before allocating.
    std::int32_t fileSize = 0;
    FlatSize(fileSize);
    // The sum is taken in 64 bits so that an offset near INT32_MAX plus a large size cannot wrap
    // and slip past the check.
    if (static_cast<std::int64_t>(entry.offset) + header.size > fileSize) {
        Fail(kErrShortRead);
        return nullptr;
    }
    Handle handle = NewHandle(payloadSize);
    if (!handle) {
        Fail(kErrOutOfMemory);
        return nullptr;
    }
    if (std::int32_t error = FlatRead(HandleBytes(handle).data(), static_cast<std::int32_t>(payloadSize))) {
        DisposeHandle(handle);
        Fail(error);
        return nullptr;
    }
    // Only the in-memory flags gain kFlagNative; diskFlags keeps the stored value, and Release
    // later restores flags from it.
    if (!(entry.diskFlags & kFlagNative) && converter) {
        converter(HandleBytes(handle).data(), payloadSize);
        entry.flags |= kFlagNative;
    }
    entry.handle = handle;
    return handle;
}

// ---- opening and closing ----

template <class Types>
std::int32_t IFFResFileBase<Types>::CreateWithHeader(std::string_view path, std::span<const std::uint8_t> header)
{
    // The file is created through FlatCreate and then reopened through FileSystem only to write
    // the given header bytes. A write that returns fewer bytes than asked becomes kErrShortWrite.
    SetError(kNoError);
    if (std::int32_t error = FlatCreate(path))
        return Fail(error);
    auto file = foundation::FileSystem::Open(path, true);
    if (!file)
        return Fail(kErrOpenFailed);
    auto size = static_cast<std::int32_t>(header.size());
    if (file->Write(header.data(), size) != size)
        return Fail(kErrShortWrite);
    return kNoError;
}

template <class Types> std::int32_t IFFResFileBase<Types>::Delete(std::string_view path)
{
    SetError(kNoError);
    // The error is set to FlatDelete's own result, kNoError included.
    return Fail(FlatDelete(path));
}

template <class Types> std::int32_t IFFResFileBase<Types>::Open(std::string_view path)
{
    SetError(kNoError);
    // A second Open on the same object is refused rather than replacing the open file.
    if (FlatIsOpen())
        return Fail(kErrAlreadyOpen);
    if (std::int32_t error = FlatOpen(path, ReadOnlyOpen()))
        return Fail(error);
    m_openPath = std::string(path);
    // When the chunk list cannot be read, the index is disposed and the file closed, so a failed
    // Open leaves the object closed.
    if (std::int32_t error = ReadChunkList()) {
        DisposeAll();
        FlatClose();
        return Fail(error);
    }
    // What failed on the way, such as 1.0's name list, does not fail the open.
    SetError(kNoError);
    return kNoError;
}

template <class Types>
void IFFResFileBase<Types>::ScanChunks(const std::function<void(const ChunkHeader& chunk, std::int32_t offset)>& record)
{
    const auto headerSize = static_cast<std::uint32_t>(ChunkHeaderSize(m_layout));
    ChunkWalker walker(*this, m_layout);
    // Chunks are walked from just past the file header, each step advancing by the chunk's size. A
    // size smaller than a header ends the walk; a size of 0 would otherwise loop forever.
    std::int64_t at = kFileHeaderSize;
    for (;;) {
        ChunkHeader chunk;
        if (walker.Read(at, chunk) || chunk.size < headerSize)
            break;
        // Only the 2.x scan stops at a size no real chunk has.
        if (m_layout == Layout::V2 && chunk.size > kMaxPayloadSize)
            break;
        if (chunk.flags & kFlagFree) {
            // Free space is summed in 64 bits and clamped. For example, freeBytes of INT32_MAX -
            // 10 plus a 100-byte free chunk stays at INT32_MAX instead of wrapping negative.
            m_space.freeBytes = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t{m_space.freeBytes} + chunk.size, INT32_MIN, INT32_MAX));
        } else {
            record(chunk, static_cast<std::int32_t>(at));
        }
        at += chunk.size;
    }
}

// Disposes every loaded payload but leaves the entries' handle fields unchanged, so the index must
// be discarded or cleared afterwards.
template <class Types> void IFFResFileBase<Types>::DisposeHandles(Types& types)
{
    for (TypeEntry& type : types)
        for (Entry& entry : type.entries)
            if (entry.handle)
                DisposeHandle(entry.handle);
}

template <class Types>
std::int32_t IFFResFileBase<Types>::CompactIfWorthIt(bool dropMaps, std::initializer_list<Types*> lists)
{
    // Nothing moves until the free count reaches kCompactThreshold.
    if (m_space.freeBytes < kCompactThreshold)
        return kNoError;
    // Pointers to the offsets of written entries (offset >= 0) in all the given lists let
    // CompactChunks update them in place as chunks move. The lists must not change while these
    // pointers are held.
    std::vector<std::int32_t*> offsets;
    for (Types* types : lists)
        for (TypeEntry& type : *types)
            for (Entry& entry : type.entries)
                if (entry.offset >= 0)
                    offsets.push_back(&entry.offset);
    return CompactChunks(*this, m_layout, m_space, dropMaps, offsets);
}

template <class Types> std::int32_t IFFResFileBase<Types>::FinishClose(std::int32_t error)
{
    DisposeAll();
    m_space = {};
    m_openPath.clear();
    // 1.0's Update may have lost the file while opening it anew.
    std::int32_t closeError = FlatIsOpen() ? FlatClose() : kNoError;
    // An error passed in wins over the close error; with none, the close result is recorded.
    return Fail(error ? error : closeError);
}

// ---- writing ----

template <class Types> std::int32_t IFFResFileBase<Types>::FreeEntryChunk(std::uint32_t type, Entry& entry)
{
    // An unwritten entry has no chunk, so there is nothing to free and the map stays as it is.
    if (entry.offset < 0)
        return kNoError;
    if (std::int32_t error = InvalidateMap())
        return error;
    // A chunk that is not this resource's (a map pointing astray) is left alone.
    ChunkHeader chunk;
    if (ReadChunkHeaderAt(*this, m_layout, entry.offset, chunk) == kNoError && chunk.type == type
        && !(chunk.flags & kFlagFree)) {
        if (std::int32_t error = FreeChunkAt(*this, m_layout, m_space, entry.offset))
            return error;
    }
    // The offset is reset even when the chunk was left alone, so the entry counts as unwritten
    // either way.
    entry.offset = -1;
    return kNoError;
}

// The chunk is reused in place only when it still belongs to this type and its size fits exactly;
// otherwise it is freed and a new one is allocated. For example, a 100-byte payload grown to 120
// changes needed, so the old chunk is freed and entry.offset moves to the new one.
template <class Types> std::int32_t IFFResFileBase<Types>::WriteEntry(std::uint32_t type, Entry& entry)
{
    if (std::int32_t error = InvalidateMap())
        return error;
    if (!IsLiveHandle(entry.handle))
        return kErrHandleNotLive;
    std::span<const std::uint8_t> payload = HandleBytes(entry.handle);
    if (payload.size() > kMaxPayloadSize)
        return kErrBadChunk;
    auto needed = static_cast<std::uint32_t>(payload.size() + ChunkHeaderSize(m_layout));

    std::int32_t position = -1;
    if (entry.offset >= 0) {
        ChunkHeader chunk;
        bool ours = ReadChunkHeaderAt(*this, m_layout, entry.offset, chunk) == kNoError && chunk.type == type
            && !(chunk.flags & kFlagFree);
        if (ours && chunk.size == needed)
            position = entry.offset;
        else if (std::int32_t error = FreeEntryChunk(type, entry))
            return error;
    }
    if (position < 0) {
        if (std::int32_t error = AllocateChunk(*this, m_layout, m_space, needed, position))
            return error;
        entry.offset = position;
    }

    ChunkHeader header;
    header.type = type;
    header.size = needed;
    // The id is stored in 16 bits, so only its low half reaches the disk.
    header.id = static_cast<std::int16_t>(entry.id);
    header.flags = entry.flags;
    NameChunk(header, entry);
    if (std::int32_t error = WriteChunkHeaderAt(*this, m_layout, m_space, position, header))
        return error;
    if (std::int32_t error = FlatWrite(payload.data(), static_cast<std::int32_t>(payload.size())))
        return error;
    // diskFlags is updated only after header and payload are both written, so a failed write
    // leaves the stored flags as they were.
    entry.diskFlags = entry.flags;
    return FlatFlush();
}

template <class Types> std::int32_t IFFResFileBase<Types>::EmptyEntry(std::uint32_t type, Entry& entry, Handle handle)
{
    // The caller's handle is detached before the chunk is freed so it is not disposed; the caller
    // keeps it. Any other loaded handle is disposed.
    if (entry.handle == handle)
        entry.handle = nullptr;
    if (std::int32_t error = FreeEntryChunk(type, entry))
        return error;
    if (entry.handle)
        DisposeHandle(entry.handle);
    entry.handle = nullptr;
    DropName(entry);
    return FlatFlush();
}

// Reads the existing header and changes only id and name, keeping type, size and flags, so the
// payload is untouched. The entry must already have a chunk (offset >= 0).
template <class Types> std::int32_t IFFResFileBase<Types>::RewriteHeader(const Entry& entry)
{
    if (std::int32_t error = InvalidateMap())
        return error;
    ChunkHeader chunk;
    if (std::int32_t error = ReadChunkHeaderAt(*this, m_layout, entry.offset, chunk))
        return error;
    chunk.id = static_cast<std::int16_t>(entry.id);
    NameChunk(chunk, entry);
    return WriteChunkHeaderAt(*this, m_layout, m_space, entry.offset, chunk);
}

// ---- queries ----

template <class Types> bool IFFResFileBase<Types>::IsWritable()
{
    SetError(kNoError);
    return FlatIsWritable();
}

// The error is set to FlatPath's result, kNoError included.
template <class Types> void IFFResFileBase<Types>::GetPath(foundation::FixedString& out) { Fail(FlatPath(out)); }

// Leaves the error as it was.
template <class Types> bool IFFResFileBase<Types>::IsOpen() { return FlatIsOpen(); }

template <class Types> std::int16_t IFFResFileBase<Types>::CountTypes()
{
    if (!OpenForQuery())
        return 0;
    // The type count is narrowed to 16 bits.
    return static_cast<std::int16_t>(Index().size());
}

template <class Types> std::int16_t IFFResFileBase<Types>::CountResources(std::uint32_t type)
{
    if (!OpenForQuery())
        return 0;
    TypeEntry* entry = FindType(type);
    return entry ? static_cast<std::int16_t>(entry->entries.size()) : 0;
}

template <class Types>
Handle IFFResFileBase<Types>::GetIndResource(std::uint32_t type, std::int32_t index, Converter converter)
{
    if (!OpenForQuery())
        return nullptr;
    TypeEntry* typeEntry = FindType(type);
    // Indexes are 1-based: 1 is the first entry in the index; 0 or anything past the count gives
    // kErrNotFound.
    if (!typeEntry || index < 1 || static_cast<std::size_t>(index) > typeEntry->entries.size()) {
        Fail(kErrNotFound);
        return nullptr;
    }
    // std::next works for both the vector and the list index.
    return Load(*typeEntry, *std::next(typeEntry->entries.begin(), index - 1), converter);
}

template <class Types> void IFFResFileBase<Types>::GetResName(Handle handle, foundation::FixedString& out)
{
    SetError(kNoError);
    // The output is cleared first, so an unknown handle leaves it empty.
    out.Clear();
    Found found = FindByHandle(handle);
    if (!found.entry) {
        Fail(kErrNotFound);
        return;
    }
    out.Append(NameOf(*found.entry).c_str());
}

template <class Types> std::uint32_t IFFResFileBase<Types>::GetResType(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.entry) {
        Fail(kErrNotFound);
        return 0;
    }
    return found.type->type;
}

template <class Types> std::int32_t IFFResFileBase<Types>::GetResId(Handle handle, std::int16_t& id)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.entry)
        return Fail(kErrNotFound);
    id = static_cast<std::int16_t>(found.entry->id);
    return kNoError;
}

template <class Types> std::int32_t IFFResFileBase<Types>::ReservedQuery(Handle, std::int32_t& value)
{
    value = 0;
    return Fail(kErrNotSupported);
}

template <class Types> std::int32_t IFFResFileBase<Types>::NextFreeId(std::uint32_t type)
{
    SetError(kNoError);
    // Ids are read as signed 16-bit values and the floor is 128. Ids 5 and 200 give 201; no
    // entries, or only negative ids, give 129. This works without an open file: an unknown type
    // just has no entries.
    std::int32_t largest = 128;
    if (TypeEntry* typeEntry = FindType(type))
        for (const Entry& entry : typeEntry->entries)
            largest = std::max<std::int32_t>(largest, static_cast<std::int16_t>(entry.id));
    return largest + 1;
}

template <class Types> bool IFFResFileBase<Types>::IsNative(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.entry) {
        Fail(kErrNameNotFound);
        // An unknown handle answers true with kErrNameNotFound set.
        return true;
    }
    return found.entry->flags & kFlagNative;
}

// ---- changing ----

template <class Types> std::int32_t IFFResFileBase<Types>::Release(Handle handle)
{
    // An entry not yet on disk is written first. Then the entry forgets the handle without
    // disposing it, and flags drops back to the stored value, losing an in-memory kFlagNative.
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.entry)
        return Fail(kErrNameNotFound);
    if (found.entry->offset < 0)
        if (std::int32_t error = WriteEntry(found.type->type, *found.entry))
            return Fail(error);
    found.entry->handle = nullptr;
    found.entry->flags = found.entry->diskFlags;
    return kNoError;
}

template <class Types> std::int32_t IFFResFileBase<Types>::ReservedOperation(Handle) { return Fail(kErrNotSupported); }

// The current name and variant are read first so that only the id changes; a failure from either
// becomes kErrNameNotFound.
template <class Types> std::int32_t IFFResFileBase<Types>::SetResId(Handle handle, std::int16_t id)
{
    SetError(kNoError);
    foundation::NameString name;
    GetResName(handle, name);
    std::uint8_t variant = GetResVariant(handle);
    if (GetError())
        return Fail(kErrNameNotFound);
    return SetResInfo(handle, id, name.View(), variant);
}

template <class Types> std::int32_t IFFResFileBase<Types>::WriteResource(Handle handle)
{
    SetError(kNoError);
    Found found;
    if (std::int32_t error = FindForChange(handle, found))
        return Fail(error);
    return Fail(WriteEntry(found.type->type, *found.entry));
}

// Order matters: the chunk is freed before the handle is disposed and the entry erased, so a
// failed free leaves the index intact. A type left with no entries is removed, so CountTypes never
// counts empty types.
template <class Types> std::int32_t IFFResFileBase<Types>::RemoveResource(Handle handle)
{
    SetError(kNoError);
    Found found;
    if (std::int32_t error = FindForChange(handle, found))
        return Fail(error);
    if (std::int32_t error = FreeEntryChunk(found.type->type, *found.entry))
        return Fail(error);
    DisposeHandle(found.entry->handle);
    DropName(*found.entry);
    auto& entries = found.type->entries;
    // Entries are matched by address because the index may be a vector or a list.
    entries.erase(std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return &e == found.entry; }));
    if (entries.empty()) {
        Types& types = Index();
        types.erase(std::find_if(types.begin(), types.end(), [&](const TypeEntry& t) { return &t == found.type; }));
    }
    return Fail(FlatFlush());
}

// Explicit instantiation for both index shapes lets the template bodies stay in this source file.
template class IFFResFileBase<std::vector<IFFTypeEntry>>;
template class IFFResFileBase<std::list<IFFTypeNode>>;

}  // namespace iff
