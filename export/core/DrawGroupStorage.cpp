/*
 * Moves draw groups between a resource file and a DrawGroupList. Loading reads the resource,
 * copies its name, parses the payload and releases the handle before the parse result is checked.
 * Storing builds a payload in a new handle and adds it under the list's name.
 */
#include "export/core/DrawGroupStorage.h"

#include "foundation/FixedString.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"

#include <algorithm>

namespace exporter {

std::int32_t LoadDrawGroups(iff::iResFile& file, std::int16_t id, DrawGroupList& list)
{
    list = {};
    iff::Handle handle = file.GetResource(kTypeDrawGroups, id);
    if (!handle)
        return file.GetError();
    foundation::NameString name;
    file.GetResName(handle, name);
    auto images = ReadDrawGroupPayload(iff::HandleBytes(handle));
    // The handle is released before the parse result is looked at, so a short payload still gives
    // up the resource.
    if (std::int32_t error = file.ReleaseAndDispose(handle))
        return error;
    if (!images) {
        file.SetError(iff::kErrShortRead);
        return iff::kErrShortRead;
    }
    list.name = std::string(name.View());
    list.images = std::move(*images);
    return iff::kNoError;
}

std::int32_t StoreDrawGroups(iff::iResFile& file, std::int16_t id, const DrawGroupList& list)
{
    std::vector<std::uint8_t> payload = WriteDrawGroupPayload(list);
    iff::Handle handle = iff::NewHandle(static_cast<std::uint32_t>(payload.size()));
    if (!handle) {
        file.SetError(iff::HandleError());
        return iff::HandleError();
    }
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    // A failed add disposes the new handle here, instead of releasing it through the file.
    if (std::int32_t error = file.AddResource(handle, kTypeDrawGroups, id, list.name, true)) {
        iff::DisposeHandle(handle);
        return error;
    }
    return file.ReleaseAndDispose(handle);
}

}  // namespace exporter
