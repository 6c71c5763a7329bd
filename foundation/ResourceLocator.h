#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/CTGString.h"
#include "foundation/FileSystem.h"
#include "foundation/SearchPath.h"

// Resources stored one per file, named "_" id "_" label extension
// (_129_picture.BMP: type "BMP_", id 129, label picture), found along a SearchPath.

namespace foundation {

// Results of the locator operations.
enum LocateResult : int {
    kLocated = 0,
    kNotLocated = 5,
    kLocateOutOfMemory = 6,
};

inline constexpr std::int32_t kNoResourceId = static_cast<std::int32_t>(0x80000000u);

struct LocatedResource {
    std::unique_ptr<DiskFile> stream;  // opened read-only; closed with this record
    std::uint32_t type = 0;
    CTGString label;
    std::int32_t id = kNoResourceId;
    std::int32_t size = 0;  // the file's length in bytes
};

// Stateless, so one process-wide set of operations. Each fills a fresh record.
class ResourceLocator {
public:
    // The first folder holding a file _<id>_*<extension of the type>.
    static int FindById(const SearchPath& path, std::uint32_t type, std::int32_t id, LocatedResource& out);
    // Per folder: the file <name><extension>, else a file _*_<name><extension>
    // (whose id is the number between its first two '_'). A name holding a path
    // separator is not found.
    static int FindByName(const SearchPath& path, std::uint32_t type, std::string_view name, LocatedResource& out);
    // These enumerate only files already known to the process, and none is ever
    // recorded: no resources of any type.
    static std::int32_t CountOfType(const SearchPath& path, std::uint32_t type);
    static int FindByIndex(const SearchPath& path, std::uint32_t type, std::int32_t index, LocatedResource& out);
};

// The label of a resource file name: after the second '_', up to the next '.'.
CTGString LabelOfResourceFile(std::string_view fileName);
// The number between the first two '_'; kNoResourceId unless the name starts with '_'.
std::int32_t IdOfResourceFile(std::string_view fileName);

}  // namespace foundation
