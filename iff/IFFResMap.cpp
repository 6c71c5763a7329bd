/*
 * Serialises the 2.x resource map and the 1.0 name list through ReconStream, with one Transfer per
 * structure serving both reading and writing. Each count goes through stream.Count together with
 * the smallest size one stored element can take. When reading, the containers are resized to the
 * count and then filled; when writing, their current sizes are sent. Each loop stops at the first
 * stream error, leaving the remaining elements at their defaults.
 */
#include "iff/IFFResMap.h"

#include "iff/IFFFormat.h"
#include "iff/Recon.h"

namespace iff {

namespace {

// Smallest stored sizes: a type is its code and count; an entry is offset, id,
// flags and at least a zero byte and its pad; a name is its key and the same.
constexpr std::uint32_t kMinTypeBytes = 8;
constexpr std::uint32_t kMinEntryBytes = 10;
constexpr std::uint32_t kMinNameBytes = 6;

}  // namespace

void IFFResMap::Transfer(ReconStream& stream)
{
    stream.Int32(&freeBytes);
    std::int32_t typeCount = static_cast<std::int32_t>(types.size());
    if (!stream.Count(typeCount, kMinTypeBytes))
        return;
    if (stream.reading())
        types.assign(static_cast<std::size_t>(typeCount), IFFTypeEntry{});
    for (IFFTypeEntry& type : types) {
        // The unsigned type code travels as a signed 32-bit field and is copied back after the
        // call.
        auto code = static_cast<std::int32_t>(type.type);
        stream.Int32(&code);
        type.type = static_cast<std::uint32_t>(code);
        std::int32_t entryCount = static_cast<std::int32_t>(type.entries.size());
        if (!stream.Count(entryCount, kMinEntryBytes))
            return;
        if (stream.reading())
            type.entries.assign(static_cast<std::size_t>(entryCount), IFFResEntry{});
        for (IFFResEntry& entry : type.entries) {
            // Id and flags are staged in 16-bit locals, so writing truncates them. Reading
            // sign-extends the id and sets both flags and diskFlags, so a freshly read entry
            // counts as unchanged.
            auto id = static_cast<std::int16_t>(entry.id);
            auto flags = static_cast<std::int16_t>(entry.diskFlags);
            stream.Int32(&entry.offset);
            stream.Int16(&id);
            stream.Int16(&flags);
            stream.String(entry.label, kLabelFieldSize);
            if (stream.error())
                return;
            if (stream.reading()) {
                entry.id = id;
                entry.flags = entry.diskFlags = static_cast<std::uint16_t>(flags);
            }
        }
    }
}

void IFFNameList::Transfer(ReconStream& stream)
{
    std::int32_t count = static_cast<std::int32_t>(names.size());
    if (!stream.Count(count, kMinNameBytes))
        return;
    if (stream.reading())
        names.assign(static_cast<std::size_t>(count), IFFName{});
    for (IFFName& name : names) {
        stream.Int32(&name.key);
        stream.String(name.name, kLabelFieldSize);
        if (stream.error())
            return;
    }
}

}  // namespace iff
