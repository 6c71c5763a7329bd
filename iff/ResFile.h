#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FileSystem.h"
#include "foundation/FixedString.h"
#include "iff/IFFFormat.h"
#include "iff/IFFResMap.h"
#include "iff/MemoryHandle.h"
#include "iff/ResError.h"

// Resource files: typed, numbered resources (type code, signed 16-bit id, an
// optional label and, in 2.x, a variant byte) whose payloads are memory handles.
// Every operation sets the file's last error (ResError.h); calls that return a
// handle return null on failure. A handle got from a file stays the file's until
// Release; a handle given to Add becomes the file's.

namespace iff {

// Converts a payload to native (little-endian) order in place.
using Converter = void (*)(void* payload, std::uint32_t size);

// OpenWithOptions: create the file when it cannot be opened; replace an existing one.
inline constexpr std::uint32_t kOpenCreate = 1u << 1;
inline constexpr std::uint32_t kOpenReplace = 1u << 2;

class iResFile {
public:
    virtual ~iResFile() = default;

    virtual std::int32_t Create(std::string_view path) = 0;
    virtual std::int32_t Delete(std::string_view path) = 0;
    virtual std::int32_t Open(std::string_view path) = 0;
    virtual std::int32_t Suspend() = 0;
    virtual std::int32_t Resume() = 0;
    virtual std::int32_t Close() = 0;
    virtual std::int32_t Update() = 0;
    virtual bool IsWritable() = 0;
    virtual void GetPath(foundation::FixedString& out) = 0;
    virtual bool IsOpen() = 0;
    virtual std::int16_t CountTypes() = 0;
    virtual std::uint32_t GetIndType(std::int32_t index) = 0;
    virtual std::int16_t CountResources(std::uint32_t type) = 0;
    virtual Handle GetResource(std::uint32_t type, std::int16_t id, Converter converter = nullptr) = 0;
    virtual Handle GetNamedResource(std::uint32_t type, std::string_view name, Converter converter = nullptr) = 0;
    virtual Handle GetIndResource(std::uint32_t type, std::int32_t index, Converter converter = nullptr) = 0;
    virtual Handle GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant,
                                      Converter converter = nullptr);
    virtual void GetResName(Handle handle, foundation::FixedString& out) = 0;
    virtual std::uint32_t GetResType(Handle handle) = 0;
    virtual std::int32_t GetResId(Handle handle, std::int16_t& id) = 0;
    virtual std::int32_t ReservedQuery(Handle handle, std::int32_t& value) = 0;
    virtual std::uint8_t GetResVariant(Handle handle);
    virtual void MakeUniqueName(std::uint32_t type, foundation::FixedString& name) = 0;
    virtual std::int32_t NextFreeId(std::uint32_t type) = 0;
    virtual std::int32_t Release(Handle handle) = 0;
    virtual std::int32_t ReservedOperation(Handle handle) = 0;
    virtual bool IsNative(Handle handle) = 0;
    virtual std::int32_t SetResId(Handle handle, std::int16_t id) = 0;
    virtual std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                     bool native) = 0;
    virtual std::int32_t AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                            std::uint8_t variant, bool native);
    virtual std::int32_t WriteResource(Handle handle) = 0;
    virtual std::int32_t RemoveResource(Handle handle) = 0;
    virtual std::int32_t SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant) = 0;
    // String `index` (1-based) of the STR# string set `id` in the current language;
    // empty when there is none (StringSet.cpp).
    virtual void GetIndString(foundation::FixedString& out, std::int16_t id, std::int32_t index);

    std::int32_t GetError() const { return m_error; }
    void SetError(std::int32_t error) { m_error = error; }
    // Release, then dispose; the handle error when the dispose fails.
    std::int32_t ReleaseAndDispose(Handle handle);
    // kOpenReplace: Delete (only "missing" is tolerated) and Create first; kOpenCreate:
    // Create and Open again when Open fails.
    std::int32_t OpenWithOptions(std::string_view path, std::uint32_t options);
    // Later opens are read-only, for callers that only look: a writable open may change
    // a file at close (1.0 stores a missing name list, both layouts compact).
    void SetReadOnlyOpen(bool readOnly) { m_readOnlyOpen = readOnly; }
    bool ReadOnlyOpen() const { return m_readOnlyOpen; }

protected:
    std::int32_t Fail(std::int32_t error)
    {
        m_error = error;
        return error;
    }

private:
    std::int32_t m_error = kNoError;
    bool m_readOnlyOpen = false;
};

// A byte file through the file layer: the ground under the IFF resource files.
class FlatFile {
public:
    virtual ~FlatFile() = default;

    std::int32_t FlatCreate(std::string_view path);
    std::int32_t FlatDelete(std::string_view path);
    // Read-write when possible (never with `readOnly`), else read-only.
    std::int32_t FlatOpen(std::string_view path, bool readOnly = false);
    std::int32_t FlatClose();
    std::int32_t FlatRead(void* buffer, std::int32_t count);
    std::int32_t FlatWrite(const void* buffer, std::int32_t count);
    std::int32_t FlatSeek(std::int32_t offset);
    // Like FlatSeek, but the offset may lie beyond the end (appending).
    std::int32_t FlatSeekExtend(std::int32_t offset);
    std::int32_t FlatSize(std::int32_t& size);
    std::int32_t FlatSetSize(std::int32_t length);
    std::int32_t FlatFlush();
    bool FlatIsOpen() const { return m_file != nullptr; }
    bool FlatIsWritable() const { return m_file && m_writable; }
    std::int32_t FlatPath(foundation::FixedString& out);
    // Off for a file whose owner makes it durable once when it is finished (a save syncs
    // its working file before putting it in place): flushes then ask nothing of the
    // system, whose cache already holds every write of this unbuffered layer.
    void SetSyncOnFlush(bool sync) { m_syncOnFlush = sync; }

private:
    std::unique_ptr<foundation::DiskFile> m_file;
    bool m_writable = false;
    bool m_syncOnFlush = true;
};

// Free space of a chunk file: the free-byte count, the next-fit position and the
// changed flag. The placement rules (ChunkSpace.h) keep it up to date.
struct ChunkSpaceState {
    std::int32_t freeBytes = 0;
    std::int32_t nextFit = -1;  // -1 = unset: the search starts at the first chunk
    bool changed = false;
};

// What the 1.0 and 2.x files do alike over their index: a list of types (`Types`),
// each with its resource entries (id, flags, chunk offset, loaded handle). The
// layouts differ in how they keep and name them, and 2.x has a map to invalidate.
template <class Types> class IFFResFileBase : public iResFile, public FlatFile {
public:
    using TypeEntry = typename Types::value_type;
    using Entry = typename decltype(TypeEntry::entries)::value_type;

    explicit IFFResFileBase(Layout layout)
        : m_layout(layout)
    {
    }

    std::int32_t Delete(std::string_view path) override;
    std::int32_t Open(std::string_view path) override;
    bool IsWritable() override;
    void GetPath(foundation::FixedString& out) override;
    bool IsOpen() override;
    std::int16_t CountTypes() override;
    std::int16_t CountResources(std::uint32_t type) override;
    Handle GetIndResource(std::uint32_t type, std::int32_t index, Converter converter = nullptr) override;
    void GetResName(Handle handle, foundation::FixedString& out) override;
    std::uint32_t GetResType(Handle handle) override;
    std::int32_t GetResId(Handle handle, std::int16_t& id) override;
    std::int32_t ReservedQuery(Handle handle, std::int32_t& value) override;
    std::int32_t NextFreeId(std::uint32_t type) override;
    std::int32_t Release(Handle handle) override;
    std::int32_t ReservedOperation(Handle handle) override;
    bool IsNative(Handle handle) override;
    std::int32_t SetResId(Handle handle, std::int16_t id) override;
    std::int32_t WriteResource(Handle handle) override;
    std::int32_t RemoveResource(Handle handle) override;

    std::int32_t FreeBytes() const { return m_space.freeBytes; }

protected:
    struct Found {
        TypeEntry* type = nullptr;
        Entry* entry = nullptr;
    };

    // The types the operations see.
    virtual Types& Index() = 0;
    // Reads the file header and the chunk list (1.0: and the name list) into the index.
    virtual std::int32_t ReadChunkList() = 0;
    // Disposes every attached handle and empties the index.
    virtual void DisposeAll() = 0;
    // Before the first change to a file: 2.x frees its stored map; 1.0 has none.
    virtual std::int32_t InvalidateMap() { return kNoError; }
    // The resource's name: 2.x its label, 1.0 its name-list record.
    virtual std::string NameOf(const Entry& entry) const = 0;
    // Forgets the name of an entry that is emptied or removed (1.0: its name-list record).
    virtual void DropName(Entry&) { }

    // Creates the file at `path` holding only `header`.
    std::int32_t CreateWithHeader(std::string_view path, std::span<const std::uint8_t> header);
    // Walks the chunk list from the first chunk: free chunks count as free bytes, every
    // other one goes to `record` with its offset. A failed read or an impossible size ends it.
    void ScanChunks(const std::function<void(const ChunkHeader& chunk, std::int32_t offset)>& record);
    // Clears the last error; false, with -49, when the file is not open.
    bool OpenForQuery();
    // kNoError, or -49 / -45 when the file is not open or not writable.
    std::int32_t CheckWritable();
    // The resource of `handle` for a change: -49, -45 or -99 when there is none.
    std::int32_t FindForChange(Handle handle, Found& found);
    TypeEntry* FindType(std::uint32_t type);
    Found FindByHandle(Handle handle);
    Handle Load(const TypeEntry& type, Entry& entry, Converter converter);
    std::int32_t FreeEntryChunk(std::uint32_t type, Entry& entry);
    std::int32_t WriteEntry(std::uint32_t type, Entry& entry);
    // Empties a found entry for reuse by Add: detaches `handle` from it, frees its chunk,
    // disposes its old handle, drops its name and flushes the file.
    std::int32_t EmptyEntry(std::uint32_t type, Entry& entry, Handle handle);
    // Puts the entry's id and name into its chunk header in place; flags stay as they are.
    std::int32_t RewriteHeader(const Entry& entry);
    // Compaction at close, when enough bytes are free; `lists` hold every written entry.
    std::int32_t CompactIfWorthIt(bool dropMaps, std::initializer_list<Types*> lists);
    // The end of Close: disposes, forgets and closes; a failure while writing is not
    // hidden by a successful close.
    std::int32_t FinishClose(std::int32_t error);
    static void DisposeHandles(Types& types);

    const Layout m_layout;
    ChunkSpaceState m_space;
    std::string m_openPath;
};

// Layout 2.x: 76-byte chunk headers with labels and variants, the `rsmp` map.
class IFFResFile2 : public IFFResFileBase<std::vector<IFFTypeEntry>> {
public:
    IFFResFile2()
        : IFFResFileBase(Layout::V2)
    {
    }
    ~IFFResFile2() override;

    std::int32_t Create(std::string_view path) override;
    std::int32_t Suspend() override;
    std::int32_t Resume() override;
    std::int32_t Close() override;
    std::int32_t Update() override;
    std::uint32_t GetIndType(std::int32_t index) override;
    Handle GetResource(std::uint32_t type, std::int16_t id, Converter converter = nullptr) override;
    Handle GetNamedResource(std::uint32_t type, std::string_view name, Converter converter = nullptr) override;
    Handle GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant,
                              Converter converter = nullptr) override;
    std::uint8_t GetResVariant(Handle handle) override;
    void MakeUniqueName(std::uint32_t type, foundation::FixedString& name) override;
    std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                             bool native) override;
    std::int32_t AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                    std::uint8_t variant, bool native) override;
    std::int32_t SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant) override;

    // What `pictoria-cli iff list` and the tests look at.
    const IFFResMap& Map() const { return m_map; }
    std::uint16_t Version() const { return m_version; }
    std::uint32_t MapOffset() const { return m_mapOffset; }

private:
    std::vector<IFFTypeEntry>& Index() override { return m_map.types; }
    std::int32_t ReadChunkList() override;
    void DisposeAll() override;
    std::string NameOf(const IFFResEntry& entry) const override { return entry.label; }
    std::int32_t InvalidateMap() override;
    IFFResEntry* FindVariant(IFFTypeEntry& type, std::int32_t id, std::uint8_t variant);
    bool ReadMap();
    std::int32_t WritePending();
    std::int32_t WriteMap();

    IFFResMap m_map;
    std::uint16_t m_version = 0;
    std::uint32_t m_mapOffset = 0;
    std::string m_savedPath;  // while suspended
};

// Layout 1.0: 16-byte chunk headers, names in an internal `NAME` chunk. New types
// and resources go to the head of their lists, so enumeration runs against file order.
class IFFResFile : public IFFResFileBase<std::list<IFFTypeNode>> {
public:
    using Node = IFFResNode;
    using TypeNode = IFFTypeNode;

    IFFResFile()
        : IFFResFileBase(Layout::V10)
    {
    }
    ~IFFResFile() override;

    std::int32_t Create(std::string_view path) override;
    std::int32_t Suspend() override;
    std::int32_t Resume() override;
    std::int32_t Close() override;
    std::int32_t Update() override;
    std::uint32_t GetIndType(std::int32_t index) override;
    Handle GetResource(std::uint32_t type, std::int16_t id, Converter converter = nullptr) override;
    Handle GetNamedResource(std::uint32_t type, std::string_view name, Converter converter = nullptr) override;
    void MakeUniqueName(std::uint32_t type, foundation::FixedString& name) override;
    std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                             bool native) override;
    std::int32_t SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant) override;

    // What `pictoria-cli iff list` and the tests look at: the ordinary list.
    const std::list<TypeNode>& Types() const { return m_types; }
    std::string NameOfKey(std::int32_t key) const;

private:
    // The internal list is seen only while the name list itself is read or written.
    std::list<TypeNode>& Index() override { return m_internalSelected ? m_internal : m_types; }
    std::int32_t ReadChunkList() override;
    void DisposeAll() override;
    std::string NameOf(const Node& node) const override { return NameOfKey(node.nameKey); }
    void DropName(Node& node) override { SetName(node, ""); }
    Node* FindId(TypeNode* type, std::int32_t id);
    std::int32_t LoadNameList();
    std::int32_t StoreNameList();
    std::int32_t WritePending();
    std::int32_t NewNameKey() const;
    void SetName(Node& node, std::string_view name);

    std::list<TypeNode> m_types;
    std::list<TypeNode> m_internal;
    bool m_internalSelected = false;
    IFFNameList m_names;
    bool m_namesChanged = false;
};

}  // namespace iff
