#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "iff/ChunkSpace.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/ResNames.h"

namespace iff {

namespace {

constexpr Layout kLayout = Layout::V2;
constexpr std::int32_t kHeaderSize = kChunkHeaderSize2;

std::string CutLabel(std::string_view name)
{
    name = name.substr(0, std::min(name.find('\0'), kMaxLabelLength));
    return std::string(name);
}

}  // namespace

IFFResFile2::~IFFResFile2()
{
    if (FlatIsOpen())
        Close();
}

// ---- finding ----

IFFTypeEntry* IFFResFile2::FindType(std::uint32_t type)
{
    for (IFFTypeEntry& entry : m_map.types)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

IFFResFile2::Found IFFResFile2::FindByHandle(Handle handle)
{
    if (!handle)
        return {};
    for (IFFTypeEntry& type : m_map.types)
        for (IFFResEntry& entry : type.entries)
            if (entry.handle == handle)
                return {&type, &entry};
    return {};
}

IFFResEntry* IFFResFile2::FindVariant(IFFTypeEntry& type, std::int32_t id, std::uint8_t variant)
{
    if (variant != 0)
        for (IFFResEntry& entry : type.entries)
            if (entry.id == id && entry.Variant() == variant)
                return &entry;
    for (IFFResEntry& entry : type.entries)
        if (entry.id == id && entry.Variant() == 0)
            return &entry;
    return nullptr;
}

Handle IFFResFile2::Load(const IFFTypeEntry& type, IFFResEntry& entry, Converter converter)
{
    if (entry.handle)
        return entry.handle;
    ChunkHeader header;
    std::int32_t fileSize = 0;
    if (std::int32_t error = ReadChunkHeaderAt(*this, kLayout, entry.offset, header)) {
        Fail(error);
        return nullptr;
    }
    if (header.type != type.type || header.size < kHeaderSize || header.size - kHeaderSize > kMaxPayloadSize) {
        Fail(kErrBadChunk);
        return nullptr;
    }
    std::uint32_t payloadSize = header.size - kHeaderSize;
    // A payload running past the end would be a short read: refuse it before allocating.
    FlatSize(fileSize);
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
    if (!(entry.diskFlags & kFlagNative) && converter) {
        converter(HandleBytes(handle).data(), payloadSize);
        entry.flags |= kFlagNative;
    }
    entry.handle = handle;
    return handle;
}

// ---- opening ----

std::int32_t IFFResFile2::Create(std::string_view path)
{
    SetError(kNoError);
    if (std::int32_t error = FlatCreate(path))
        return Fail(error);
    auto file = foundation::FileSystem::Open(path, true);
    if (!file)
        return Fail(kErrOpenFailed);
    auto header = FileHeader25(0);
    if (file->Write(header.data(), kFileHeaderSize) != kFileHeaderSize)
        return Fail(kErrShortWrite);
    return kNoError;
}

std::int32_t IFFResFile2::Delete(std::string_view path)
{
    SetError(kNoError);
    return Fail(FlatDelete(path));
}

std::int32_t IFFResFile2::Open(std::string_view path)
{
    SetError(kNoError);
    if (FlatIsOpen())
        return Fail(kErrAlreadyOpen);
    if (std::int32_t error = FlatOpen(path))
        return Fail(error);
    m_openPath = std::string(path);
    if (std::int32_t error = ReadChunkList()) {
        m_map = {};
        FlatClose();
        return Fail(error);
    }
    return kNoError;
}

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
    if (m_version == kVersion25 && m_mapOffset != 0 && ReadMap())
        return kNoError;

    m_map = {};
    ChunkWalker walker(*this, kLayout);
    std::int64_t at = kFileHeaderSize;
    for (;;) {
        ChunkHeader chunk;
        if (walker.Read(at, chunk) || chunk.size < kHeaderSize || chunk.size > kMaxPayloadSize)
            break;
        if (chunk.flags & kFlagFree) {
            m_space.freeBytes = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t{m_space.freeBytes} + chunk.size, INT32_MIN, INT32_MAX));
        } else {
            IFFTypeEntry* type = FindType(chunk.type);
            if (!type)
                type = &m_map.types.emplace_back(IFFTypeEntry{chunk.type, {}});
            IFFResEntry& entry = type->entries.emplace_back();
            entry.offset = static_cast<std::int32_t>(at);
            entry.id = chunk.id;
            entry.flags = entry.diskFlags = chunk.flags;
            entry.label = chunk.label;
        }
        at += chunk.size;
    }
    return kNoError;
}

bool IFFResFile2::ReadMap()
{
    if (m_mapOffset > static_cast<std::uint32_t>(INT32_MAX))
        return false;
    auto offset = static_cast<std::int32_t>(m_mapOffset);
    ChunkHeader chunk;
    if (ReadChunkHeaderAt(*this, kLayout, offset, chunk) || (chunk.flags & kFlagFree) || chunk.type != kTypeMap)
        return false;
    IFFTypeEntry mapType{kTypeMap, {}};
    IFFResEntry& mapEntry = mapType.entries.emplace_back();
    mapEntry.offset = offset;
    mapEntry.flags = mapEntry.diskFlags = chunk.flags;
    Handle handle = Load(mapType, mapEntry, nullptr);
    SetError(kNoError);
    if (!handle)
        return false;
    IFFResMap loaded;
    SimpleReconObject<IFFResMap> recon(loaded, kTypeMap);
    std::int32_t error = DeserialiseObject(recon, handle);
    DisposeHandle(handle);
    if (error)
        return false;
    auto listsMap = [](const IFFTypeEntry& type) {
        return type.type == kTypeMap && std::any_of(type.entries.begin(), type.entries.end(), [](const IFFResEntry& e) {
                   return e.id == 0 && e.Variant() == 0;
               });
    };
    if (std::any_of(loaded.types.begin(), loaded.types.end(), listsMap))
        return false;
    std::erase_if(loaded.types, [](const IFFTypeEntry& type) { return type.type == kTypeMap; });
    m_map = std::move(loaded);
    m_space.freeBytes = m_map.freeBytes;
    return true;
}

std::int32_t IFFResFile2::Suspend()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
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
    std::string path = std::move(m_savedPath);
    m_savedPath.clear();
    if (std::int32_t error = Open(path))
        return error;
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
    m_space.changed = true;
    m_mapOffset = 0;
    return kNoError;
}

std::int32_t IFFResFile2::FreeEntryChunk(std::uint32_t type, IFFResEntry& entry)
{
    if (entry.offset < 0)
        return kNoError;
    if (std::int32_t error = InvalidateMap())
        return error;
    // A chunk that is not this resource's (a map pointing astray) is left alone.
    ChunkHeader chunk;
    if (ReadChunkHeaderAt(*this, kLayout, entry.offset, chunk) == kNoError && chunk.type == type
        && !(chunk.flags & kFlagFree)) {
        if (std::int32_t error = FreeChunkAt(*this, kLayout, m_space, entry.offset))
            return error;
    }
    entry.offset = -1;
    return kNoError;
}

std::int32_t IFFResFile2::WriteEntry(std::uint32_t type, IFFResEntry& entry)
{
    if (std::int32_t error = InvalidateMap())
        return error;
    std::span<const std::uint8_t> payload = HandleBytes(entry.handle);
    if (!IsLiveHandle(entry.handle))
        return kErrHandleNotLive;
    if (payload.size() > kMaxPayloadSize)
        return kErrBadChunk;
    auto needed = static_cast<std::uint32_t>(payload.size() + kHeaderSize);

    std::int32_t position = -1;
    if (entry.offset >= 0) {
        ChunkHeader chunk;
        bool ours = ReadChunkHeaderAt(*this, kLayout, entry.offset, chunk) == kNoError && chunk.type == type
            && !(chunk.flags & kFlagFree);
        if (ours && chunk.size == needed) {
            position = entry.offset;
        } else {
            if (std::int32_t error = FreeEntryChunk(type, entry))
                return error;
        }
    }
    if (position < 0) {
        if (std::int32_t error = AllocateChunk(*this, kLayout, m_space, needed, position))
            return error;
        entry.offset = position;
    }

    ChunkHeader header;
    header.type = type;
    header.size = needed;
    header.id = static_cast<std::int16_t>(entry.id);
    header.flags = entry.flags;
    header.label = entry.label;
    if (std::int32_t error = WriteChunkHeaderAt(*this, kLayout, m_space, position, header))
        return error;
    if (std::int32_t error = FlatWrite(payload.data(), static_cast<std::int32_t>(payload.size())))
        return error;
    entry.diskFlags = entry.flags;
    return FlatFlush();
}

std::int32_t IFFResFile2::WritePending()
{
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
    return Fail(FlatFlush());
}

std::int32_t IFFResFile2::WriteMap()
{
    auto mapType = std::find_if(m_map.types.begin(), m_map.types.end(),
                                [](const IFFTypeEntry& type) { return type.type == kTypeMap; });
    if (mapType != m_map.types.end()) {
        for (IFFResEntry& entry : mapType->entries)
            if (entry.handle)
                DisposeHandle(entry.handle);
        m_map.types.erase(mapType);
    }
    m_map.freeBytes = m_space.freeBytes;
    SimpleReconObject<IFFResMap> recon(m_map, kTypeMap);
    Handle handle = SerialiseObject(recon, 0);
    if (!handle)
        return kErrOutOfMemory;
    if (std::int32_t error = AddResourceVariant(handle, kTypeMap, 0, "", 0, true)) {
        DisposeHandle(handle);
        return error;
    }
    if (std::int32_t error = WriteResource(handle))
        return error;
    IFFResEntry* entry = FindByHandle(handle).entry;
    auto header = FileHeader25(static_cast<std::uint32_t>(entry->offset));
    std::int32_t error = FlatSeek(0);
    if (!error)
        error = FlatWrite(header.data(), kFileHeaderSize);
    if (!error) {
        m_mapOffset = static_cast<std::uint32_t>(entry->offset);
        error = FlatFlush();
    }
    return error;
}

void IFFResFile2::DisposeAll()
{
    for (IFFTypeEntry& type : m_map.types)
        for (IFFResEntry& entry : type.entries)
            if (entry.handle)
                DisposeHandle(entry.handle);
    m_map = {};
}

std::int32_t IFFResFile2::Close()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    std::int32_t error = kNoError;
    if (FlatIsWritable() && m_space.changed) {
        error = Update();
        if (!error && m_space.freeBytes >= kCompactThreshold && m_mapOffset == 0) {
            std::vector<std::int32_t*> offsets;
            for (IFFTypeEntry& type : m_map.types)
                for (IFFResEntry& entry : type.entries)
                    if (entry.offset >= 0)
                        offsets.push_back(&entry.offset);
            error = CompactChunks(*this, kLayout, m_space, true, offsets);
        }
        if (!error)
            error = WriteMap();
    }
    DisposeAll();
    m_space = {};
    m_mapOffset = 0;
    m_version = 0;
    m_openPath.clear();
    std::int32_t closeError = FlatClose();
    // A failure while writing is not hidden by a successful close.
    return Fail(error ? error : closeError);
}

// ---- queries ----

bool IFFResFile2::IsWritable()
{
    SetError(kNoError);
    return FlatIsWritable();
}

void IFFResFile2::GetPath(foundation::FixedString& out) { Fail(FlatPath(out)); }

bool IFFResFile2::IsOpen() { return FlatIsOpen(); }

std::int16_t IFFResFile2::CountTypes()
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return 0;
    }
    return static_cast<std::int16_t>(m_map.types.size());
}

std::uint32_t IFFResFile2::GetIndType(std::int32_t index)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return 0;
    }
    if (index < 1 || static_cast<std::size_t>(index) > m_map.types.size()) {
        Fail(kErrTypeIndex);
        return 0;
    }
    return m_map.types[static_cast<std::size_t>(index) - 1].type;
}

std::int16_t IFFResFile2::CountResources(std::uint32_t type)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return 0;
    }
    IFFTypeEntry* entry = FindType(type);
    return entry ? static_cast<std::int16_t>(entry->entries.size()) : 0;
}

Handle IFFResFile2::GetResource(std::uint32_t type, std::int16_t id, Converter converter)
{
    return GetResourceVariant(type, id, 0, converter);
}

Handle IFFResFile2::GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant, Converter converter)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return nullptr;
    }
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
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    IFFTypeEntry* typeEntry = FindType(type);
    if (typeEntry && !name.empty())
        for (IFFResEntry& entry : typeEntry->entries)
            if (entry.Variant() == 0 && SameNameNoCase(entry.label, name))
                return Load(*typeEntry, entry, converter);
    Fail(kErrNameNotFound);
    return nullptr;
}

Handle IFFResFile2::GetIndResource(std::uint32_t type, std::int32_t index, Converter converter)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    IFFTypeEntry* typeEntry = FindType(type);
    if (!typeEntry || index < 1 || static_cast<std::size_t>(index) > typeEntry->entries.size()) {
        Fail(kErrNotFound);
        return nullptr;
    }
    return Load(*typeEntry, typeEntry->entries[static_cast<std::size_t>(index) - 1], converter);
}

void IFFResFile2::GetResName(Handle handle, foundation::FixedString& out)
{
    SetError(kNoError);
    out.Clear();
    Found found = FindByHandle(handle);
    if (!found.entry) {
        Fail(kErrNotFound);
        return;
    }
    out.Append(found.entry->label.c_str());
}

std::uint32_t IFFResFile2::GetResType(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.entry) {
        Fail(kErrNotFound);
        return 0;
    }
    return found.type->type;
}

std::int32_t IFFResFile2::GetResId(Handle handle, std::int16_t& id)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.entry)
        return Fail(kErrNotFound);
    id = static_cast<std::int16_t>(found.entry->id);
    return kNoError;
}

std::int32_t IFFResFile2::ReservedQuery(Handle, std::int32_t& value)
{
    value = 0;
    return Fail(kErrNotSupported);
}

std::uint8_t IFFResFile2::GetResVariant(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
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
        return typeEntry && std::any_of(typeEntry->entries.begin(), typeEntry->entries.end(), [&](const IFFResEntry& e) {
                   return e.Variant() == 0 && SameNameNoCase(e.label, candidate);
               });
    };
    NumberUntilFree(name, taken);
}

std::int32_t IFFResFile2::NextFreeId(std::uint32_t type)
{
    SetError(kNoError);
    std::int32_t largest = 128;
    if (IFFTypeEntry* typeEntry = FindType(type))
        for (const IFFResEntry& entry : typeEntry->entries)
            largest = std::max<std::int32_t>(largest, static_cast<std::int16_t>(entry.id));
    return largest + 1;
}

bool IFFResFile2::IsNative(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.entry) {
        Fail(kErrNameNotFound);
        return true;
    }
    return found.entry->flags & kFlagNative;
}

// ---- changing ----

std::int32_t IFFResFile2::Release(Handle handle)
{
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

std::int32_t IFFResFile2::ReservedOperation(Handle) { return Fail(kErrNotSupported); }

std::int32_t IFFResFile2::SetResId(Handle handle, std::int16_t id)
{
    SetError(kNoError);
    foundation::NameString name;
    GetResName(handle, name);
    std::uint8_t variant = GetResVariant(handle);
    if (GetError())
        return Fail(kErrNameNotFound);
    return SetResInfo(handle, id, name.View(), variant);
}

std::int32_t IFFResFile2::AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name, bool native)
{
    return AddResourceVariant(handle, type, id, name, 0, native);
}

std::int32_t IFFResFile2::AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                             std::uint8_t variant, bool native)
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    if (!IsLiveHandle(handle))
        return Fail(kErrHandleNotLive);

    IFFTypeEntry* typeEntry = FindType(type);
    IFFResEntry* entry = typeEntry ? FindVariant(*typeEntry, id, variant) : nullptr;
    if (entry) {
        if (entry->handle == handle)
            entry->handle = nullptr;
        if (std::int32_t error = FreeEntryChunk(type, *entry))
            return Fail(error);
        if (entry->handle)
            DisposeHandle(entry->handle);
        entry->handle = nullptr;
        if (std::int32_t error = FlatFlush())
            return Fail(error);
    } else {
        if (!typeEntry)
            typeEntry = &m_map.types.emplace_back(IFFTypeEntry{type, {}});
        entry = &typeEntry->entries.emplace_back();
    }
    entry->id = id;
    entry->flags = static_cast<std::uint16_t>((native ? kFlagNative : 0) | (variant << 8));
    entry->diskFlags = 0;
    entry->handle = handle;
    entry->label = CutLabel(name);
    entry->offset = -1;
    return kNoError;
}

std::int32_t IFFResFile2::WriteResource(Handle handle)
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    Found found = FindByHandle(handle);
    if (!found.entry)
        return Fail(kErrNameNotFound);
    return Fail(WriteEntry(found.type->type, *found.entry));
}

std::int32_t IFFResFile2::RemoveResource(Handle handle)
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    Found found = FindByHandle(handle);
    if (!found.entry)
        return Fail(kErrNameNotFound);
    if (std::int32_t error = FreeEntryChunk(found.type->type, *found.entry))
        return Fail(error);
    DisposeHandle(found.entry->handle);
    auto& entries = found.type->entries;
    entries.erase(entries.begin() + (found.entry - entries.data()));
    if (entries.empty())
        m_map.types.erase(m_map.types.begin() + (found.type - m_map.types.data()));
    return Fail(FlatFlush());
}

std::int32_t IFFResFile2::SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t)
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    Found found = FindByHandle(handle);
    if (!found.entry)
        return Fail(kErrNameNotFound);
    IFFResEntry& entry = *found.entry;
    std::string label = CutLabel(name);
    bool changed = false;
    if (entry.id != id) {
        entry.id = id;
        changed = true;
    }
    if (entry.label != label) {
        entry.label = label;
        changed = true;
    }
    if (!changed || entry.offset < 0)
        return kNoError;
    if (std::int32_t error = InvalidateMap())
        return Fail(error);
    ChunkHeader chunk;
    if (std::int32_t error = ReadChunkHeaderAt(*this, kLayout, entry.offset, chunk))
        return Fail(error);
    chunk.id = id;
    chunk.label = label;
    return Fail(WriteChunkHeaderAt(*this, kLayout, m_space, entry.offset, chunk));
}

}  // namespace iff
