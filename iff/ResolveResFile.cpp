/*
 * Serves a read-only resource file whose resources are loose files found along a search path. Open
 * stores the search path, and each lookup asks ResourceLocator for a located stream. Load reads
 * that stream into a new handle, runs the optional converter and records the handle with its
 * location in m_loaded. GetResource and GetNamedResource check m_loaded first, and the name, type
 * and id queries answer only for handles still recorded there. Release drops a record and leaves
 * the handle to the caller, while Close and the destructor dispose every recorded handle. Create,
 * Delete, Update and every add, write, remove or renumbering call fail with kErrNotSupported.
 */
#include "iff/ResolveResFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/NoCase.h"
#include "iff/MemoryHandle.h"

using foundation::LocatedResource;
using foundation::ResourceLocator;

namespace iff {

namespace {

// Maps a locator result to this file's error codes; any result it does not list becomes
// kErrBadChunk.
std::int32_t ErrorOfLocate(int result)
{
    switch (result) {
    case foundation::kLocated: return kNoError;
    case foundation::kNotLocated: return kErrNotFound;
    case foundation::kLocateOutOfMemory: return kErrOutOfMemory;
    default: return kErrBadChunk;
    }
}

}  // namespace

ResolveResFile::~ResolveResFile() { DisposeLoaded(); }

// Disposes each handle still recorded and empties the list; released handles are no longer in it
// and are left alone.
void ResolveResFile::DisposeLoaded()
{
    for (Loaded& loaded : m_loaded)
        DisposeHandle(loaded.handle);
    m_loaded.clear();
}

std::int32_t ResolveResFile::Create(std::string_view) { return Fail(kErrNotSupported); }
std::int32_t ResolveResFile::Delete(std::string_view) { return Fail(kErrNotSupported); }
std::int32_t ResolveResFile::Update() { return Fail(kErrNotSupported); }

// Backslashes become slashes and every leading "./" is dropped, so ".\\./res" becomes "res". When
// a folder is missing it answers kErrAlreadyOpen and keeps the previous path and handles; on
// success the previous handles are disposed before the new path is stored.
std::int32_t ResolveResFile::Open(std::string_view path)
{
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::string_view rest = text;
    while (rest.substr(0, 2) == "./")
        rest.remove_prefix(2);
    foundation::SearchPath searchPath(rest);
    if (!searchPath.AllExist())
        return Fail(kErrAlreadyOpen);
    DisposeLoaded();
    m_path = std::move(searchPath);
    return Fail(kNoError);
}

std::int32_t ResolveResFile::Close()
{
    // Handles not released belong to the file, as with every resource file.
    DisposeLoaded();
    // With m_path empty, every lookup answers kErrNotOpen until the next Open.
    m_path.reset();
    return Fail(kNoError);
}

// Nothing is held open between calls, so suspending and resuming only clear the error.
std::int32_t ResolveResFile::Suspend() { return Fail(kNoError); }
std::int32_t ResolveResFile::Resume() { return Fail(kNoError); }
bool ResolveResFile::IsWritable() { return false; }

// Leaves out empty while no path is open.
void ResolveResFile::GetPath(foundation::FixedString& out)
{
    out.Clear();
    if (m_path)
        out.Append(m_path->Text().c_str());
}

// The folders are checked again on every call, so a folder removed after Open makes the file
// report itself closed while m_path is still set.
bool ResolveResFile::IsOpen() { return m_path && m_path->AllExist(); }

// Collects the types anew on each call. A locator error is recorded, but the number collected so
// far is still returned, capped at INT16_MAX.
std::int16_t ResolveResFile::CountTypes()
{
    if (!m_path) {
        Fail(kErrNotOpen);
        return 0;
    }
    std::vector<std::uint32_t> types;
    Fail(ErrorOfLocate(m_path->CollectTypes(types)));
    return static_cast<std::int16_t>(std::min<std::size_t>(types.size(), INT16_MAX));
}

// The index is 1-based, so index 1 returns types[0]. An index outside the collected list answers
// kErrBadChunk before the locator result is looked at.
std::uint32_t ResolveResFile::GetIndType(std::int32_t index)
{
    if (!m_path) {
        Fail(kErrNotOpen);
        return 0;
    }
    std::vector<std::uint32_t> types;
    int result = m_path->CollectTypes(types);
    if (index < 1 || static_cast<std::size_t>(index) > types.size()) {
        Fail(kErrBadChunk);
        return 0;
    }
    Fail(ErrorOfLocate(result));
    return types[static_cast<std::size_t>(index - 1)];
}

std::int16_t ResolveResFile::CountResources(std::uint32_t type)
{
    if (!m_path) {
        Fail(kErrNotOpen);
        return 0;
    }
    Fail(kNoError);
    return static_cast<std::int16_t>(ResourceLocator::CountOfType(*m_path, type));
}

// The 1-based index is checked against the locator's count first. Unlike the id and name lookups,
// this does not consult m_loaded, so each call loads and records a new handle.
Handle ResolveResFile::GetIndResource(std::uint32_t type, std::int32_t index, Converter converter)
{
    if (!m_path) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    if (index < 1 || index > ResourceLocator::CountOfType(*m_path, type)) {
        Fail(kErrBadChunk);
        return nullptr;
    }
    LocatedResource where;
    int result = ResourceLocator::FindByIndex(*m_path, type, index, where);
    if (result != foundation::kLocated) {
        Fail(ErrorOfLocate(result));
        return nullptr;
    }
    return Load(std::move(where), converter);
}

// Reads the whole located resource into a new handle. A zero-size resource gets an empty handle
// and no read. A short read disposes the handle and answers kErrShortRead. The converter runs
// once, on the freshly read bytes.
Handle ResolveResFile::Load(LocatedResource where, Converter converter)
{
    if (where.size < 0) {
        Fail(kErrBadChunk);
        return nullptr;
    }
    Handle handle = NewHandle(static_cast<std::uint32_t>(where.size));
    if (!handle) {
        Fail(kErrOutOfMemory);
        return nullptr;
    }
    std::span<std::uint8_t> bytes = HandleBytes(handle);
    if (!bytes.empty() && where.stream->Read(bytes.data(), where.size) != where.size) {
        DisposeHandle(handle);
        Fail(kErrShortRead);
        return nullptr;
    }
    where.stream.reset();  // the content is in the handle
    if (converter)
        converter(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Putting the record first makes the cache scans meet the newest load of a resource first.
    m_loaded.push_front({std::move(where), handle});
    Fail(kNoError);
    return handle;
}

// A resource already in m_loaded comes back as the same handle without being read or converted
// again, so the converter of a later call is ignored for it.
Handle ResolveResFile::GetResource(std::uint32_t type, std::int16_t id, Converter converter)
{
    if (!m_path) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    for (const Loaded& loaded : m_loaded) {
        if (loaded.where.type == type && loaded.where.id == id) {
            Fail(kNoError);
            return loaded.handle;
        }
    }
    LocatedResource where;
    int result = ResourceLocator::FindById(*m_path, type, id, where);
    if (result != foundation::kLocated) {
        Fail(ErrorOfLocate(result));
        return nullptr;
    }
    return Load(std::move(where), converter);
}

Handle ResolveResFile::GetNamedResource(std::uint32_t type, std::string_view name, Converter converter)
{
    if (!m_path) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    for (const Loaded& loaded : m_loaded) {
        // Labels are compared with name without regard to case.
        if (loaded.where.type == type && foundation::EqualNoCase(loaded.where.label.view(), name)) {
            Fail(kNoError);
            return loaded.handle;
        }
    }
    LocatedResource where;
    int result = ResourceLocator::FindByName(*m_path, type, name, where);
    if (result != foundation::kLocated) {
        Fail(ErrorOfLocate(result));
        return nullptr;
    }
    return Load(std::move(where), converter);
}

const ResolveResFile::Loaded* ResolveResFile::FindLoaded(Handle handle) const
{
    for (const Loaded& loaded : m_loaded)
        if (loaded.handle == handle)
            return &loaded;
    return nullptr;
}

// A null handle always answers false.
bool ResolveResFile::HoldsHandle(Handle handle) const { return handle && FindLoaded(handle); }

// Answers kErrNameNotFound with out empty for a handle that was released or never loaded here.
void ResolveResFile::GetResName(Handle handle, foundation::FixedString& out)
{
    out.Clear();
    const Loaded* loaded = FindLoaded(handle);
    if (!loaded) {
        Fail(kErrNameNotFound);
        return;
    }
    out.Append(loaded->where.label.c_str());
    Fail(kNoError);
}

std::uint32_t ResolveResFile::GetResType(Handle handle)
{
    const Loaded* loaded = FindLoaded(handle);
    if (!loaded) {
        Fail(kErrNameNotFound);
        return 0;
    }
    Fail(kNoError);
    return loaded->where.type;
}

// id is left untouched when the handle is not found; the stored id is narrowed to 16 bits.
std::int32_t ResolveResFile::GetResId(Handle handle, std::int16_t& id)
{
    const Loaded* loaded = FindLoaded(handle);
    if (!loaded)
        return Fail(kErrNameNotFound);
    id = static_cast<std::int16_t>(loaded->where.id);
    return Fail(kNoError);
}

// Removes the record without disposing the handle, so Close no longer frees it and the caller
// must.
std::int32_t ResolveResFile::Release(Handle handle)
{
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        if (it->handle == handle) {
            m_loaded.erase(it);  // the handle is the caller's now
            return Fail(kNoError);
        }
    }
    return Fail(kErrNameNotFound);
}

bool ResolveResFile::IsNative(Handle)
{
    Fail(kNoError);
    return true;
}

std::int32_t ResolveResFile::ReservedQuery(Handle, std::int32_t& value)
{
    // value is cleared even though the call is not supported.
    value = 0;
    return Fail(kErrNotSupported);
}

void ResolveResFile::MakeUniqueName(std::uint32_t, foundation::FixedString&) { Fail(kErrNotSupported); }
std::int32_t ResolveResFile::NextFreeId(std::uint32_t) { return Fail(kErrNotSupported); }
std::int32_t ResolveResFile::ReservedOperation(Handle) { return Fail(kErrNotSupported); }
std::int32_t ResolveResFile::SetResId(Handle, std::int16_t) { return Fail(kErrNotSupported); }

std::int32_t ResolveResFile::AddResource(Handle, std::uint32_t, std::int16_t, std::string_view, bool)
{
    return Fail(kErrNotSupported);
}

std::int32_t ResolveResFile::AddResourceVariant(Handle, std::uint32_t, std::int16_t, std::string_view, std::uint8_t,
                                                bool)
{
    return Fail(kErrNotSupported);
}

std::int32_t ResolveResFile::WriteResource(Handle) { return Fail(kErrNotSupported); }
std::int32_t ResolveResFile::RemoveResource(Handle) { return Fail(kErrNotSupported); }

std::int32_t ResolveResFile::SetResInfo(Handle, std::int16_t, std::string_view, std::uint8_t)
{
    return Fail(kErrNotSupported);
}

}  // namespace iff
