/*
 * Declares the read-only resource file that reads each resource from its own file along a search
 * path, behind the iResFile interface. The object owns the handles it loads until they are
 * released, and m_loaded records each handle with the location it came from.
 */
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string_view>

#include "foundation/ResourceLocator.h"
#include "foundation/SearchPath.h"
#include "iff/ResFile.h"

// The folder form of an object: every resource is a file of its own
// (_<id>_<label>.<first three characters of the type>), found along a search
// path. Read-only: every write answers kErrNotSupported.

namespace iff {

class ResolveResFile : public iResFile {
public:
    ResolveResFile() = default;
    ~ResolveResFile() override;
    // Copying is deleted because the destructor disposes every handle in m_loaded, and two copies
    // would dispose the same handles.
    ResolveResFile(const ResolveResFile&) = delete;
    ResolveResFile& operator=(const ResolveResFile&) = delete;

    std::int32_t Create(std::string_view path) override;
    std::int32_t Delete(std::string_view path) override;
    // The path is a search path ("a;b"); every folder must exist, else kErrAlreadyOpen.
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
    std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                             bool native) override;
    std::int32_t AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                    std::uint8_t variant, bool native) override;
    std::int32_t WriteResource(Handle handle) override;
    std::int32_t RemoveResource(Handle handle) override;
    std::int32_t SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant) override;

    // True only for a non-null handle loaded here and not yet released.
    bool HoldsHandle(Handle handle) const;

private:
    // Pairs a loaded handle with where it was found; the type, id and label in where answer the
    // handle queries and the cache lookups.
    struct Loaded {
        foundation::LocatedResource where;
        Handle handle = nullptr;
    };
    const Loaded* FindLoaded(Handle handle) const;
    // Reads a located resource into a new handle and records it; the located stream is dropped
    // once it has been read.
    Handle Load(foundation::LocatedResource where, Converter converter);
    void DisposeLoaded();

    // Empty while closed; every lookup checks it first and answers kErrNotOpen when it is empty.
    std::optional<foundation::SearchPath> m_path;
    std::list<Loaded> m_loaded;  // newest first; the handles are the file's until Release
};

}  // namespace iff
