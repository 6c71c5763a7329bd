/*
 * Presents several member resource files as one: reads ask the members in slot order and the first
 * answer wins, while new resources go to the first writable member whose type filter admits the
 * type. Each operation records the chain's own error through Fail, which also returns the code it
 * is given; callers of methods that return a handle or a value read that error afterwards.
 * SeqResFile fills the slots from its table of kinds and extensions, building each member's path
 * from one base path. StdResFile then splits the graphics types off to the ".spf" member when both
 * an ".iff" and an ".spf" member opened. Members are only added into the first empty slot and only
 * removed all at once, so filled slots stay contiguous from slot 0.
 */
#include "iff/ChainResFile.h"

#include <algorithm>

#include "foundation/NoCase.h"
#include "foundation/FixedString.h"
#include "iff/ResolveResFile.h"

using foundation::FixedString;

namespace iff {

namespace {

// The extension keeps its dot as SplitPath gives it, since StdResFile::Open compares it with
// ".iff" and ".spf".
std::string ExtensionOf(std::string_view path)
{
    foundation::PathString dir;
    foundation::NameString name;
    foundation::FixedStringBuffer<260> ext;
    foundation::SplitPath(path, dir, name, ext);
    return std::string(ext.View());
}

}  // namespace

// ---- members ----

bool ChainResFile::AddMember(std::unique_ptr<iResFile> file)
{
    for (Slot& slot : m_slots) {
        if (!slot.file) {
            slot.file = std::move(file);
            // Clears a previous occupant's list so the new member starts with an empty exclusion
            // list, which admits every type.
            slot.types.clear();
            slot.mode = kExclude;
            return true;
        }
    }
    // The unique_ptr taken by value goes out of scope here, destroying the file.
    return false;
}

void ChainResFile::AddFilterType(int member, std::uint32_t type, bool exclude)
{
    // Only filled slots take filters; an index past the last member is ignored.
    if (member < 0 || member >= MemberCount())
        return;
    Slot& slot = m_slots[static_cast<std::size_t>(member)];
    FilterMode mode = exclude ? kExclude : kInclude;
    // The first type added fixes the list's mode; for example, excluding SPR# and then including
    // DGRP leaves DGRP unlisted. An empty list is therefore always an exclusion list.
    if (slot.types.empty())
        slot.mode = mode;
    else if (slot.mode != mode)
        return;
    // A type already listed is not added twice.
    if (std::find(slot.types.begin(), slot.types.end(), type) == slot.types.end())
        slot.types.push_back(type);
}

int ChainResFile::MemberCount() const
{
    int count = 0;
    // Counts leading filled slots only, which is correct because filled slots are contiguous.
    while (count < kMaxMembers && m_slots[static_cast<std::size_t>(count)].file)
        ++count;
    return count;
}

iResFile* ChainResFile::Member(int member) const
{
    // Checks against kMaxMembers, not MemberCount, so an empty slot in range yields nullptr.
    return member >= 0 && member < kMaxMembers ? m_slots[static_cast<std::size_t>(member)].file.get() : nullptr;
}

bool ChainResFile::Admits(int member, std::uint32_t type) const
{
    if (member < 0 || member >= MemberCount())
        return false;
    const Slot& slot = m_slots[static_cast<std::size_t>(member)];
    bool listed = std::find(slot.types.begin(), slot.types.end(), type) != slot.types.end();
    // An exclusion list admits everything not listed; an inclusion list admits only what is
    // listed.
    return slot.mode == kExclude ? !listed : listed;
}

void ChainResFile::RemoveAllMembers()
{
    for (Slot& slot : m_slots) {
        slot.file.reset();
        slot.types.clear();
        slot.mode = kExclude;
    }
}

template <typename Ask> std::int32_t ChainResFile::AskUntilAnswered(std::int32_t noneAnswered, Ask ask)
{
    // With no members the loop never runs, and the caller's noneAnswered code is recorded.
    std::int32_t error = noneAnswered;
    for (int i = 0; i < MemberCount(); ++i) {
        iResFile& member = *Member(i);
        ask(member);
        // Overwritten by each member, so when no member answers, the last member's error is
        // recorded rather than noneAnswered.
        error = member.GetError();
        if (error == kNoError)
            break;
    }
    return Fail(error);
}

template <typename Ask> Handle ChainResFile::FirstHandle(Ask ask)
{
    // Returned only with no members; otherwise the last member's error replaces it.
    std::int32_t error = kErrNotFound;
    for (int i = 0; i < MemberCount(); ++i) {
        iResFile& member = *Member(i);
        if (Handle handle = ask(member)) {
            Fail(kNoError);
            return handle;
        }
        error = member.GetError();
    }
    Fail(error);
    return nullptr;
}

template <typename Ask> std::int32_t ChainResFile::AskWritable(Ask ask)
{
    // Read-only members are skipped, so with no writable member the result is kErrNameNotFound.
    std::int32_t error = kErrNameNotFound;
    for (int i = 0; i < MemberCount(); ++i) {
        iResFile& member = *Member(i);
        if (!member.IsWritable())
            continue;
        error = ask(member);
        if (error == kNoError)
            break;
    }
    return Fail(error);
}

// ---- whole-file operations ----

std::int32_t ChainResFile::Create(std::string_view) { return Fail(kErrNotSupported); }
std::int32_t ChainResFile::Delete(std::string_view) { return Fail(kErrNotSupported); }
std::int32_t ChainResFile::Open(std::string_view) { return Fail(kErrNotSupported); }

std::int32_t ChainResFile::OnEveryMember(std::int32_t (iResFile::*operation)())
{
    std::int32_t result = kNoError;
    // Every member runs even after one fails; the last nonzero error wins. For example, member 0
    // failing with A and member 2 with B gives B.
    for (int i = 0; i < MemberCount(); ++i)
        if (std::int32_t error = (Member(i)->*operation)())
            result = error;
    return Fail(result);
}

std::int32_t ChainResFile::Suspend() { return OnEveryMember(&iResFile::Suspend); }
std::int32_t ChainResFile::Resume() { return OnEveryMember(&iResFile::Resume); }
std::int32_t ChainResFile::Close() { return OnEveryMember(&iResFile::Close); }

std::int32_t ChainResFile::Update()
{
    std::int32_t result = kNoError;
    for (int i = 0; i < MemberCount(); ++i) {
        iResFile& member = *Member(i);
        if (!member.IsWritable())
            continue;
        std::int32_t error = member.Update();
        // Unlike OnEveryMember, Update keeps the first failure and skips read-only members.
        if (result == kNoError)
            result = error;
    }
    return Fail(result);
}

bool ChainResFile::AnyMember(bool (iResFile::*query)())
{
    // The members' own errors are not passed on; the chain always reports no error here.
    Fail(kNoError);
    for (int i = 0; i < MemberCount(); ++i)
        if ((Member(i)->*query)())
            return true;
    return false;
}

bool ChainResFile::IsWritable() { return AnyMember(&iResFile::IsWritable); }
bool ChainResFile::IsOpen() { return AnyMember(&iResFile::IsOpen); }

void ChainResFile::GetPath(FixedString& out)
{
    Fail(kNoError);
    out.Clear();
    if (MemberCount() > 0)
        Member(0)->GetPath(out);
    else
        Fail(kErrNotOpen);
}

// ---- types and lookups ----

std::vector<std::uint32_t> ChainResFile::TypeUnion()
{
    std::vector<std::uint32_t> types;
    for (int i = 0; i < MemberCount(); ++i) {
        iResFile& member = *Member(i);
        // Member type indices are 1-based and are walked downward, so the union lists each
        // member's types from its highest index to its lowest. Only the first occurrence of each
        // type is kept.
        for (std::int32_t index = member.CountTypes(); index >= 1; --index) {
            std::uint32_t type = member.GetIndType(index);
            if (std::find(types.begin(), types.end(), type) == types.end())
                types.push_back(type);
        }
    }
    return types;
}

std::int16_t ChainResFile::CountTypes()
{
    // The union is rebuilt on each call, so GetIndType indices match CountTypes only while the
    // members stay unchanged.
    std::vector<std::uint32_t> types = TypeUnion();
    Fail(kNoError);
    return static_cast<std::int16_t>(std::min<std::size_t>(types.size(), INT16_MAX));
}

std::uint32_t ChainResFile::GetIndType(std::int32_t index)
{
    std::vector<std::uint32_t> types = TypeUnion();
    Fail(kNoError);
    // Indices are 1-based over the union; out of range gives type 0 with no error.
    if (index < 1 || static_cast<std::size_t>(index) > types.size())
        return 0;
    return types[static_cast<std::size_t>(index - 1)];
}

std::int16_t ChainResFile::CountResources(std::uint32_t type)
{
    Fail(kNoError);
    std::int32_t sum = 0;
    for (int i = 0; i < MemberCount(); ++i) {
        iResFile& member = *Member(i);
        // Summed in 32 bits and clamped to INT16_MAX on return; any member error aborts with 0.
        sum += member.CountResources(type);
        if (std::int32_t error = member.GetError()) {
            Fail(error);
            return 0;
        }
    }
    return static_cast<std::int16_t>(std::min<std::int32_t>(sum, INT16_MAX));
}

Handle ChainResFile::GetResource(std::uint32_t type, std::int16_t id, Converter converter)
{
    return GetResourceVariant(type, id, 0, converter);
}

Handle ChainResFile::GetResourceVariant(std::uint32_t type, std::int16_t id, std::uint8_t variant, Converter converter)
{
    return FirstHandle([&](iResFile& member) { return member.GetResourceVariant(type, id, variant, converter); });
}

Handle ChainResFile::GetNamedResource(std::uint32_t type, std::string_view name, Converter converter)
{
    return FirstHandle([&](iResFile& member) { return member.GetNamedResource(type, name, converter); });
}

Handle ChainResFile::GetIndResource(std::uint32_t type, std::int32_t index, Converter converter)
{
    Fail(kNoError);
    for (int i = 0; i < MemberCount(); ++i) {
        iResFile& member = *Member(i);
        std::int32_t count = member.CountResources(type);
        // The index runs across the members as if their lists were joined. With 3 resources in
        // member 0 and 5 in member 1, index 5 skips member 0, becomes 2, and fetches member 1's
        // second resource.
        if (index >= 1 && index <= count) {
            Handle handle = member.GetIndResource(type, index, converter);
            Fail(member.GetError());
            return handle;
        }
        index -= count;
    }
    Fail(kErrNotFound);
    return nullptr;
}

// ---- handle queries: the member that holds the handle answers ----

void ChainResFile::GetResName(Handle handle, FixedString& out)
{
    // Cleared first so a chain where no member knows the handle yields an empty name.
    out.Clear();
    AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { member.GetResName(handle, out); });
}

std::uint32_t ChainResFile::GetResType(Handle handle)
{
    std::uint32_t type = 0;
    AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { type = member.GetResType(handle); });
    return type;
}

std::int32_t ChainResFile::GetResId(Handle handle, std::int16_t& id)
{
    return AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { member.GetResId(handle, id); });
}

std::int32_t ChainResFile::ReservedQuery(Handle handle, std::int32_t& value)
{
    return AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { member.ReservedQuery(handle, value); });
}

std::uint8_t ChainResFile::GetResVariant(Handle handle)
{
    std::uint8_t variant = 0;
    AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { variant = member.GetResVariant(handle); });
    return variant;
}

bool ChainResFile::IsNative(Handle handle)
{
    bool native = false;
    AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { native = member.IsNative(handle); });
    return native;
}

std::int32_t ChainResFile::Release(Handle handle)
{
    return AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { member.Release(handle); });
}

std::int32_t ChainResFile::SetResId(Handle handle, std::int16_t id)
{
    return AskUntilAnswered(kErrNameNotFound, [&](iResFile& member) { member.SetResId(handle, id); });
}

void ChainResFile::MakeUniqueName(std::uint32_t type, FixedString& name)
{
    Fail(kNoError);
    // An empty name gets a starting value; each member then receives the name as left by the
    // member before it.
    if (name.Length() == 0)
        name.Assign("anonymous 0");
    for (int i = 0; i < MemberCount(); ++i)
        Member(i)->MakeUniqueName(type, name);
}

std::int32_t ChainResFile::NextFreeId(std::uint32_t type)
{
    Fail(kNoError);
    // Only member 0 picks the id; with no members it is 0.
    return MemberCount() > 0 ? Member(0)->NextFreeId(type) : 0;
}

std::int32_t ChainResFile::ReservedOperation(Handle) { return Fail(kErrNotSupported); }

// ---- changes ----

std::int32_t ChainResFile::AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                       bool native)
{
    return AddResourceVariant(handle, type, id, name, 0, native);
}

std::int32_t ChainResFile::AddResourceVariant(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                              std::uint8_t variant, bool native)
{
    Fail(kNoError);
    // The resource may live in another member than the one the filters choose:
    // the old one goes first.
    if (Handle old = GetResourceVariant(type, id, variant)) {
        // When the caller passes the stored resource's own handle, it is released and looked up
        // again, so the handle removed is not the one about to be added.
        if (old == handle) {
            Release(old);
            old = GetResourceVariant(type, id, variant);
        }
        if (old) {
            // A failed removal aborts the add, and its error is returned without being recorded
            // through Fail.
            if (std::int32_t error = RemoveResource(old))
                return error;
        }
    }
    std::int32_t error = kErrNoWritableMember;
    for (int i = 0; i < MemberCount(); ++i) {
        // kErrTypeRefused, once set, survives later admitting but read-only members. For example,
        // member 0 excludes SPR# and member 1 admits it but is read-only: the result is
        // kErrTypeRefused.
        if (!Admits(i, type)) {
            error = kErrTypeRefused;
            continue;
        }
        iResFile& member = *Member(i);
        if (member.IsWritable()) {
            // The first admitting writable member's result is final; a failure there does not fall
            // through to later members.
            error = member.AddResourceVariant(handle, type, id, name, variant, native);
            break;
        }
    }
    return Fail(error);
}

std::int32_t ChainResFile::WriteResource(Handle handle)
{
    return AskWritable([&](iResFile& member) { return member.WriteResource(handle); });
}

std::int32_t ChainResFile::RemoveResource(Handle handle)
{
    return AskWritable([&](iResFile& member) { return member.RemoveResource(handle); });
}

std::int32_t ChainResFile::SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant)
{
    return AskWritable([&](iResFile& member) { return member.SetResInfo(handle, id, name, variant); });
}

bool ChainResFile::CanStoreType(std::uint32_t type)
{
    Fail(kNoError);
    for (int i = 0; i < MemberCount(); ++i)
        if (Admits(i, type) && Member(i)->IsWritable())
            return true;
    return false;
}

// ---- SeqResFile ----

SeqResFile::~SeqResFile() { RemoveAllMembers(); }

bool SeqResFile::RegisterKind(std::int32_t kind, std::string_view extension)
{
    // kKindNone is accepted, but MakeFile returns nullptr for it, so such entries are skipped
    // later.
    if (kind < kKindNone || kind > kKindResolve || m_kinds.size() >= kMaxKinds)
        return false;
    m_kinds.push_back({kind, std::string(extension.substr(0, 7))});
    return true;
}

std::unique_ptr<iResFile> SeqResFile::MakeFile(std::int32_t kind)
{
    switch (kind) {
    case kKindIFF1: return std::make_unique<IFFResFile>();
    case kKindIFF2: return std::make_unique<IFFResFile2>();
    case kKindResolve: return std::make_unique<ResolveResFile>();
    default: return nullptr;
    }
}

bool SeqResFile::MemberPath(std::string_view path, std::string_view extension, std::string& memberPath)
{
    // The extension must start with '.'. For example, "x" with ".iff" gives "x.iff", "x.IFF" with
    // ".iff" stays as given, and "x.spf" with ".iff" does not apply.
    if (extension.empty() || extension[0] != '.')
        return false;
    foundation::PathString dir;
    foundation::PathString name;
    foundation::PathString ext;
    foundation::SplitPath(path, dir, name, ext);
    if (ext.Length() > 0) {
        if (!foundation::EqualNoCase(ext.View(), extension))
            return false;
        memberPath = std::string(path);
        return true;
    }
    // A path with neither a name nor an extension takes no entry.
    if (name.Length() == 0)
        return false;
    memberPath = std::string(path) + std::string(extension);
    return true;
}

std::int32_t SeqResFile::Create(std::string_view path)
{
    Fail(kNoError);
    std::vector<std::string> created;
    std::int32_t failure = kErrNoKindApplies;
    for (const KindEntry& entry : m_kinds) {
        // StdResFile lists ".iff" and ".spf" under two kinds; once one kind has created a file
        // with an extension, later entries with that extension are skipped, so the earlier kind
        // wins. A failed create leaves the extension open for the next kind.
        bool done = std::any_of(created.begin(), created.end(),
                                [&](const std::string& ext) { return foundation::EqualNoCase(ext, entry.extension); });
        if (done)
            continue;
        std::unique_ptr<iResFile> file = MakeFile(entry.kind);
        std::string memberPath;
        if (!file || !MemberPath(path, entry.extension, memberPath))
            continue;
        std::int32_t error = file->Create(memberPath);
        if (error == kNoError)
            created.push_back(entry.extension);
        else if (error == kErrFileExists)
            return Fail(kErrFileExists);
        else
            failure = error;
    }
    // Success if any member was created; otherwise the last failure, or kErrNoKindApplies when no
    // entry applied.
    return Fail(created.empty() ? failure : kNoError);
}

std::int32_t SeqResFile::Delete(std::string_view path)
{
    Fail(kNoError);
    bool deleted = false;
    std::int32_t failure = kErrNoKindApplies;
    for (const KindEntry& entry : m_kinds) {
        std::unique_ptr<iResFile> file = MakeFile(entry.kind);
        std::string memberPath;
        if (!file || !MemberPath(path, entry.extension, memberPath))
            continue;
        std::int32_t error = file->Delete(memberPath);
        // Every applicable entry is tried, including an extension listed twice, but a
        // write-protection error stops at once.
        if (error == kErrNoWritableMember || error == kErrReadOnly)
            return Fail(error);
        if (error == kNoError)
            deleted = true;
        else
            failure = error;
    }
    return Fail(deleted ? kNoError : failure);
}

std::int32_t SeqResFile::Open(std::string_view path)
{
    // Closes and drops previous members, so reopening starts with empty slots.
    Close();
    Fail(kNoError);
    bool opened = false;
    std::int32_t failure = kErrNoKindApplies;
    for (const KindEntry& entry : m_kinds) {
        std::unique_ptr<iResFile> file = MakeFile(entry.kind);
        std::string memberPath;
        if (!file || !MemberPath(path, entry.extension, memberPath))
            continue;
        file->SetReadOnlyOpen(ReadOnlyOpen());
        std::int32_t error = file->Open(memberPath);
        if (error != kNoError) {
            failure = error;
            continue;
        }
        // Table order decides search order; an opened file with no free slot is destroyed.
        if (AddMember(std::move(file)))
            opened = true;
    }
    return Fail(opened ? kNoError : failure);
}

std::int32_t SeqResFile::Close()
{
    // Members are closed before being dropped, and the close result is kept.
    std::int32_t result = ChainResFile::Close();
    RemoveAllMembers();
    return Fail(result);
}

void SeqResFile::GetPath(FixedString& out)
{
    out.Clear();
    Fail(kNoError);
    if (MemberCount() == 0) {
        Fail(kErrNotOpen);
        return;
    }
    foundation::PathString path;
    Member(0)->GetPath(path);
    foundation::PathString ext;
    // The extension split off member 0's path is discarded.
    foundation::PathWithoutExtension(path.View(), out, ext);
}

// ---- StdResFile, ObjResFile ----

StdResFile::StdResFile()
{
    // Layout 2 is tried before layout 1 for each extension, and ".dir" comes last.
    RegisterKind(kKindIFF2, ".iff");
    RegisterKind(kKindIFF2, ".spf");
    RegisterKind(kKindIFF1, ".iff");
    RegisterKind(kKindIFF1, ".spf");
    RegisterKind(kKindResolve, ".dir");
}

ObjResFile::ObjResFile()
    : StdResFile(NoKinds{})
{
    RegisterKind(kKindIFF2, ".iff");
    RegisterKind(kKindIFF2, ".spf");
    RegisterKind(kKindResolve, ".dir");
}

std::int32_t StdResFile::Open(std::string_view path)
{
    // SeqResFile::Open has already recorded this error.
    if (std::int32_t error = SeqResFile::Open(path))
        return error;
    int iff = -1, spf = -1;
    // The loop runs downward, so iff and spf end at the lowest slot holding each extension.
    for (int i = MemberCount() - 1; i >= 0; --i) {
        foundation::PathString memberPath;
        Member(i)->GetPath(memberPath);
        std::string ext = ExtensionOf(memberPath.View());
        if (foundation::EqualNoCase(ext, ".iff"))
            iff = i;
        else if (foundation::EqualNoCase(ext, ".spf"))
            spf = i;
    }
    // The ".iff" member excludes each graphics type and the ".spf" member admits only them. Both
    // lists are empty after Open, so each list takes the mode of its first type.
    if (iff >= 0 && spf >= 0) {
        for (std::uint32_t type : kGraphicsTypes) {
            AddFilterType(iff, type, true);
            AddFilterType(spf, type, false);
        }
    }
    return Fail(kNoError);
}

}  // namespace iff
