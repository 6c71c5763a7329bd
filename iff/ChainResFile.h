#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TypeCode.h"
#include "iff/ResFile.h"

// An object stored as several files that share a base name (x.iff, its graphics
// companion x.spf, the folder form x.dir), presented as one resource file.

namespace iff {

// Up to eight member files searched in order. A member's type filter routes new
// resources: an exclusion list (admits everything with an empty list) or an
// inclusion list, decided by the first type added to it.
class ChainResFile : public iResFile {
public:
    static constexpr int kMaxMembers = 8;

    ChainResFile() = default;
    ~ChainResFile() override = default;
    ChainResFile(const ChainResFile&) = delete;
    ChainResFile& operator=(const ChainResFile&) = delete;

    // Members come from SeqResFile's kind table; a bare chain creates nothing.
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
    Handle GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant,
                              Converter converter = nullptr) override;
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
    std::int32_t AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                             bool native) override;
    std::int32_t AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                    std::uint8_t variant, bool native) override;
    std::int32_t WriteResource(Handle handle) override;
    std::int32_t RemoveResource(Handle handle) override;
    std::int32_t SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant) override;

    // Some writable member admits the type.
    bool CanStoreType(std::uint32_t type);

    // Into the first free slot with an empty exclusion list; false (and the file
    // is destroyed) when all eight are taken.
    bool AddMember(std::unique_ptr<iResFile> file);
    // Adds a type to a member's filter; a type of the other kind than the list's
    // first is ignored.
    void AddFilterType(int member, std::uint32_t type, bool exclude);
    int MemberCount() const;
    iResFile* Member(int member) const;
    bool Admits(int member, std::uint32_t type) const;

protected:
    // Destroys every member (later members move down).
    void RemoveAllMembers();

private:
    enum FilterMode : std::int16_t { kInclude = 0, kExclude = 1 };
    struct Slot {
        std::unique_ptr<iResFile> file;
        std::vector<std::uint32_t> types;
        std::int16_t mode = kExclude;
    };

    std::vector<std::uint32_t> TypeUnion();
    // Asks the members in order until one answers without error.
    template <typename Ask> std::int32_t AskUntilAnswered(std::int32_t noneAnswered, Ask ask);
    // Asks the writable members in order until one succeeds.
    template <typename Ask> std::int32_t AskWritable(Ask ask);
    // Asks the members in order for a resource; the first handle wins.
    template <typename Ask> Handle FirstHandle(Ask ask);
    // Runs `operation` on every member; the result is the last member's error.
    std::int32_t OnEveryMember(std::int32_t (iResFile::*operation)());
    // Whether any member answers `query` with true.
    bool AnyMember(bool (iResFile::*query)());

    std::array<Slot, kMaxMembers> m_slots;
};

// Creates, opens and deletes the members from a table of file kinds and extensions.
class SeqResFile : public ChainResFile {
public:
    static constexpr int kMaxKinds = 8;
    enum Kind : std::int32_t {
        kKindNone = 0,
        kKindIFF1 = 1,     // IFFResFile
        kKindIFF2 = 2,     // IFFResFile2
        kKindResolve = 3,  // ResolveResFile
    };

    ~SeqResFile() override;

    std::int32_t Create(std::string_view path) override;
    std::int32_t Delete(std::string_view path) override;
    std::int32_t Open(std::string_view path) override;
    std::int32_t Close() override;
    // Member 0's path without its extension.
    void GetPath(foundation::FixedString& out) override;

    // False for a kind outside 0..3 or a ninth entry. The extension starts with '.'
    // and keeps at most 7 characters.
    bool RegisterKind(std::int32_t kind, std::string_view extension);

    static std::unique_ptr<iResFile> MakeFile(std::int32_t kind);
    // The member path for an extension, or false when the entry does not apply:
    // a path with an extension takes the entry of that extension only; a path
    // without one gets the extension appended.
    static bool MemberPath(std::string_view path, std::string_view extension, std::string& memberPath);

private:
    struct KindEntry {
        std::int32_t kind;
        std::string extension;
    };
    std::vector<KindEntry> m_kinds;
};

// The types that StdResFile and ObjResFile route to the ".spf" member, in order.
inline constexpr std::array<std::uint32_t, 5> kGraphicsTypes = {
    foundation::TypeCode("SPR#"), foundation::TypeCode("DGRP"), foundation::TypeCode("PALT"),
    foundation::TypeCode("BMP_"), foundation::TypeCode("SPR2")};

// x.iff and x.spf in either layout, and x.dir.
class StdResFile : public SeqResFile {
public:
    StdResFile();
    // When both an ".iff" and an ".spf" member open, the graphics types go to the ".spf".
    std::int32_t Open(std::string_view path) override;

protected:
    struct NoKinds { };
    explicit StdResFile(NoKinds) { }
};

// The object files this program writes: x.iff and x.spf in layout 2.x, and x.dir.
class ObjResFile : public StdResFile {
public:
    ObjResFile();
};

}  // namespace iff
