#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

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
    virtual Handle GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant, Converter converter = nullptr);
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
    virtual std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name, bool native) = 0;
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

protected:
    std::int32_t Fail(std::int32_t error)
    {
        m_error = error;
        return error;
    }

private:
    std::int32_t m_error = kNoError;
};

// A byte file through the file layer: the ground under the IFF resource files.
class FlatFile {
public:
    virtual ~FlatFile() = default;

    std::int32_t FlatCreate(std::string_view path);
    std::int32_t FlatDelete(std::string_view path);
    std::int32_t FlatOpen(std::string_view path);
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

private:
    std::unique_ptr<foundation::DiskFile> m_file;
    bool m_writable = false;
};

// Free space of a chunk file: the free-byte count, the next-fit position and the
// changed flag. The placement rules (ChunkSpace.h) keep it up to date.
struct ChunkSpaceState {
    std::int32_t freeBytes = 0;
    std::int32_t nextFit = -1;  // -1 = unset: the search starts at the first chunk
    bool changed = false;
};

// Layout 2.x: 76-byte chunk headers with labels and variants, the `rsmp` map.
class IFFResFile2 : public iResFile, public FlatFile {
public:
    IFFResFile2() = default;
    ~IFFResFile2() override;

    std::int32_t Create(std::string_view path) override;
    std::int32_t Delete(std::string_view path) override;
    std::int32_t Open(std::string_view path) override;
    std::int32_t Suspend() override;
    std::int32_t Resume() override;
    std::int32_t Close() override;
    std::int32_t Update() override;
    bool IsWritable() override;
    void GetPath(foundation::FixedString& out) override;
    bool IsOpen() override;
    std::int16_t CountTypes() override;
    std::uint32_t GetIndType(std::int32_t index) override;
    std::int16_t CountResources(std::uint32_t type) override;
    Handle GetResource(std::uint32_t type, std::int16_t id, Converter converter = nullptr) override;
    Handle GetNamedResource(std::uint32_t type, std::string_view name, Converter converter = nullptr) override;
    Handle GetIndResource(std::uint32_t type, std::int32_t index, Converter converter = nullptr) override;
    Handle GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant, Converter converter = nullptr) override;
    void GetResName(Handle handle, foundation::FixedString& out) override;
    std::uint32_t GetResType(Handle handle) override;
    std::int32_t GetResId(Handle handle, std::int16_t& id) override;
    std::int32_t ReservedQuery(Handle handle, std::int32_t& value) override;
    std::uint8_t GetResVariant(Handle handle) override;
    void MakeUniqueName(std::uint32_t type, foundation::FixedString& name) override;
    std::int32_t NextFreeId(std::uint32_t type) override;
    std::int32_t Release(Handle handle) override;
    std::int32_t ReservedOperation(Handle handle) override;
    bool IsNative(Handle handle) override;
    std::int32_t SetResId(Handle handle, std::int16_t id) override;
    std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name, bool native) override;
    std::int32_t AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                    std::uint8_t variant, bool native) override;
    std::int32_t WriteResource(Handle handle) override;
    std::int32_t RemoveResource(Handle handle) override;
    std::int32_t SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant) override;

    // What `pictoria-cli iff list` and the tests look at.
    const IFFResMap& Map() const { return m_map; }
    std::int32_t FreeBytes() const { return m_space.freeBytes; }
    std::uint16_t Version() const { return m_version; }
    std::uint32_t MapOffset() const { return m_mapOffset; }

private:
    struct Found {
        IFFTypeEntry* type = nullptr;
        IFFResEntry* entry = nullptr;
    };
    IFFTypeEntry* FindType(std::uint32_t type);
    Found FindByHandle(Handle handle);
    IFFResEntry* FindVariant(IFFTypeEntry& type, std::int32_t id, std::uint8_t variant);
    Handle Load(const IFFTypeEntry& type, IFFResEntry& entry, Converter converter);
    std::int32_t ReadChunkList();
    bool ReadMap();
    std::int32_t InvalidateMap();
    std::int32_t FreeEntryChunk(std::uint32_t type, IFFResEntry& entry);
    std::int32_t WriteEntry(std::uint32_t type, IFFResEntry& entry);
    std::int32_t WritePending();
    std::int32_t WriteMap();
    void DisposeAll();

    IFFResMap m_map;
    ChunkSpaceState m_space;
    std::uint16_t m_version = 0;
    std::uint32_t m_mapOffset = 0;
    std::string m_openPath;
    std::string m_savedPath;  // while suspended
};

// Layout 1.0: 16-byte chunk headers, names in an internal `NAME` chunk. New types
// and resources go to the head of their lists, so enumeration runs against file order.
class IFFResFile : public iResFile, public FlatFile {
public:
    IFFResFile() = default;
    ~IFFResFile() override;

    std::int32_t Create(std::string_view path) override;
    std::int32_t Delete(std::string_view path) override;
    std::int32_t Open(std::string_view path) override;
    std::int32_t Suspend() override;
    std::int32_t Resume() override;
    std::int32_t Close() override;
    std::int32_t Update() override;
    bool IsWritable() override;
    void GetPath(foundation::FixedString& out) override;
    bool IsOpen() override;
    std::int16_t CountTypes() override;
    std::uint32_t GetIndType(std::int32_t index) override;
    std::int16_t CountResources(std::uint32_t type) override;
    Handle GetResource(std::uint32_t type, std::int16_t id, Converter converter = nullptr) override;
    Handle GetNamedResource(std::uint32_t type, std::string_view name, Converter converter = nullptr) override;
    Handle GetIndResource(std::uint32_t type, std::int32_t index, Converter converter = nullptr) override;
    void GetResName(Handle handle, foundation::FixedString& out) override;
    std::uint32_t GetResType(Handle handle) override;
    std::int32_t GetResId(Handle handle, std::int16_t& id) override;
    std::int32_t ReservedQuery(Handle handle, std::int32_t& value) override;
    void MakeUniqueName(std::uint32_t type, foundation::FixedString& name) override;
    std::int32_t NextFreeId(std::uint32_t type) override;
    std::int32_t Release(Handle handle) override;
    std::int32_t ReservedOperation(Handle handle) override;
    bool IsNative(Handle handle) override;
    std::int32_t SetResId(Handle handle, std::int16_t id) override;
    std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name, bool native) override;
    std::int32_t WriteResource(Handle handle) override;
    std::int32_t RemoveResource(Handle handle) override;
    std::int32_t SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant) override;

    struct Node {
        std::int32_t id = 0;
        std::uint16_t flags = 0;
        std::uint16_t diskFlags = 0;
        std::int32_t offset = -1;
        std::int32_t nameKey = -1;
        Handle handle = nullptr;
    };
    struct TypeNode {
        std::uint32_t type = 0;
        std::list<Node> nodes;  // head first
    };
    // What `pictoria-cli iff list` and the tests look at: the ordinary list.
    const std::list<TypeNode>& Types() const { return m_types; }
    std::int32_t FreeBytes() const { return m_space.freeBytes; }
    std::string NameOfKey(std::int32_t key) const;

private:
    struct Found {
        TypeNode* type = nullptr;
        Node* node = nullptr;
    };
    std::list<TypeNode>& Selected() { return m_internalSelected ? m_internal : m_types; }
    TypeNode* FindType(std::uint32_t type);
    Found FindByHandle(Handle handle);
    Handle Load(Node& node, Converter converter);
    std::int32_t ReadChunkList();
    std::int32_t LoadNameList();
    std::int32_t StoreNameList();
    std::int32_t FreeNodeChunk(std::uint32_t type, Node& node);
    std::int32_t WriteNode(std::uint32_t type, Node& node);
    std::int32_t WritePending();
    std::int32_t NewNameKey() const;
    void SetName(Node& node, std::string_view name);
    void DisposeAll();

    std::list<TypeNode> m_types;
    std::list<TypeNode> m_internal;
    bool m_internalSelected = false;
    IFFNameList m_names;
    bool m_namesChanged = false;
    ChunkSpaceState m_space;
    std::string m_openPath;
};

}  // namespace iff
