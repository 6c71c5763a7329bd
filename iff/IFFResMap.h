#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "iff/MemoryHandle.h"

// The in-memory indexes of the two IFF layouts, and how they travel through the
// serialiser (the 2.x `rsmp` map and the 1.0 `NAME` list).

namespace iff {

class ReconStream;

struct IFFResEntry {
    std::int32_t offset = -1;     // chunk header position; -1 = not yet written
    std::int32_t id = 0;          // sign-extended from 16 bits
    std::uint16_t flags = 0;      // current: flag bits, variant in the high byte
    std::uint16_t diskFlags = 0;  // as last read or written
    Handle handle = nullptr;      // loaded payload, owned by the file
    std::string label;            // at most 63 bytes

    std::uint8_t Variant() const { return static_cast<std::uint8_t>(flags >> 8); }
};

struct IFFTypeEntry {
    std::uint32_t type = 0;
    std::vector<IFFResEntry> entries;  // in order of appearance
};

// The 2.x resource map: types in order of appearance, and the free-byte count.
struct IFFResMap {
    std::vector<IFFTypeEntry> types;
    std::int32_t freeBytes = 0;

    // Free-byte count, then per type: type, count, then per entry offset, id, flags, label.
    void Transfer(ReconStream& stream);
};

struct IFFName {
    std::int32_t key = 0;
    std::string name;
};

// A 1.0 resource: named through the name list rather than a label.
struct IFFResNode {
    std::int32_t id = 0;
    std::uint16_t flags = 0;
    std::uint16_t diskFlags = 0;
    std::int32_t offset = -1;
    std::int32_t nameKey = -1;  // -1 = unnamed
    Handle handle = nullptr;
};

struct IFFTypeNode {
    std::uint32_t type = 0;
    std::list<IFFResNode> entries;  // head first
};

// The 1.0 name list: count, then per name its key and text.
struct IFFNameList {
    std::vector<IFFName> names;

    void Transfer(ReconStream& stream);
};

}  // namespace iff
