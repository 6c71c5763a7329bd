/*
 * Finds resources stored one per file along a SearchPath, by id or by name, and opens the first
 * match into a LocatedResource. Each lookup resets the record first, then walks the folders in
 * order. A match that fails to open sends the search on to the next folder, but running out of
 * memory while opening ends the search at once. The label and id of a match are read back from its
 * file name by LabelOfResourceFile and IdOfResourceFile, and the lookups by index and count find
 * nothing.
 */
#include "foundation/ResourceLocator.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "foundation/HostPath.h"
#include "foundation/TypeCode.h"

namespace foundation {

namespace {

// Clears every field, so a lookup that fails leaves no stream, label or id from an earlier one in
// the record.
void Reset(LocatedResource& out)
{
    out.stream.reset();
    out.type = 0;
    out.label = CTGString();
    out.id = kNoResourceId;
    out.size = 0;
}

// Gives kLocated with size and stream set, kNotLocated when the file does not open, or
// kLocateOutOfMemory when opening throws bad_alloc. The size is read before the file is moved into
// the record.
int OpenResourceFile(const std::string& path, LocatedResource& out)
{
    std::unique_ptr<DiskFile> file;
    try {
        file = FileSystem::Open(path, false);
    } catch (const std::bad_alloc&) {
        return kLocateOutOfMemory;
    }
    if (!file)
        return kNotLocated;
    out.size = file->Size();
    out.stream = std::move(file);
    return kLocated;
}

}  // namespace

// "_129_picture.BMP" has '_' at 0 and 4, leaving "picture.BMP", cut at the '.' to "picture". With
// fewer than two '_' the label is empty, and with no later '.' the whole rest is kept.
CTGString LabelOfResourceFile(std::string_view fileName)
{
    std::size_t first = fileName.find('_');
    std::size_t second = first == std::string_view::npos ? first : fileName.find('_', first + 1);
    if (second == std::string_view::npos)
        return CTGString();
    std::string_view label = fileName.substr(second + 1);
    return CTGString(label.substr(0, label.find('.')));
}

std::int32_t IdOfResourceFile(std::string_view fileName)
{
    // "_-5_x" gives -5, "_12abc" gives 12, and "_x" gives 0 because no digit is read.
    if (fileName.empty() || fileName[0] != '_')
        return kNoResourceId;
    // As atoi reads it: optional sign, then digits up to the next non-digit.
    std::size_t pos = 1;
    bool negative = false;
    if (pos < fileName.size() && (fileName[pos] == '-' || fileName[pos] == '+'))
        negative = fileName[pos++] == '-';
    std::int64_t value = 0;
    // Reading stops once the value passes 2^31, so the int64 cannot overflow; the clamp then maps
    // larger numbers to INT32_MAX and "_-99999999999" to INT32_MIN, which equals kNoResourceId.
    while (pos < fileName.size() && fileName[pos] >= '0' && fileName[pos] <= '9' && value <= 0x80000000LL)
        value = value * 10 + (fileName[pos++] - '0');
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

int ResourceLocator::FindById(const SearchPath& path, std::uint32_t type, std::int32_t id, LocatedResource& out)
{
    Reset(out);
    std::string extension = ExtensionFromTypeCode(type);
    for (const CTGString& folder : path.Folders()) {
        // With folder ".\res\", id 129 and type "BMP_" the pattern is ".\res\_129_*.BMP".
        std::string pattern = folder.str() + "_" + std::to_string(id) + "_*" + extension;
        std::vector<std::string> found = FindFiles(pattern);
        if (found.empty())
            continue;
        // Only the first name FindFiles returns is tried; if it fails to open, the next folder is
        // searched rather than the other matches.
        int result = OpenResourceFile(folder.str() + found.front(), out);
        if (result == kLocateOutOfMemory)
            return result;
        if (result != kLocated)
            continue;
        out.type = type;
        out.label = LabelOfResourceFile(found.front());
        out.id = id;
        return kLocated;
    }
    return kNotLocated;
}

int ResourceLocator::FindByName(const SearchPath& path, std::uint32_t type, std::string_view name, LocatedResource& out)
{
    Reset(out);
    // A name is one file name inside a folder; a separator would let it reach
    // files outside the search path.
    if (name.find_first_of("\\/") != std::string_view::npos)
        return kNotLocated;
    std::string extension = ExtensionFromTypeCode(type);
    for (const CTGString& folder : path.Folders()) {
        // The exact name is tried before the pattern, so <name><ext> wins over _<id>_<name><ext>
        // in the same folder.
        int result = OpenResourceFile(folder.str() + std::string(name) + extension, out);
        if (result == kLocateOutOfMemory)
            return result;
        if (result == kLocated) {
            out.type = type;
            out.label = CTGString(name);
            out.id = kNoResourceId;
            return kLocated;
        }
        // The folder itself, not "./" + folder + "/": the same place for relative
        // folders, and the only right one for anchored ones.
        std::vector<std::string> found = FindFiles(folder.str() + "_*_" + std::string(name) + extension);
        if (found.empty())
            continue;
        result = OpenResourceFile(folder.str() + found.front(), out);
        if (result == kLocateOutOfMemory)
            return result;
        if (result != kLocated)
            continue;
        out.type = type;
        out.label = CTGString(name);
        out.id = IdOfResourceFile(found.front());
        return kLocated;
    }
    return kNotLocated;
}

std::int32_t ResourceLocator::CountOfType(const SearchPath&, std::uint32_t) { return 0; }

// The record is still reset, so it is empty as after any other failed lookup.
int ResourceLocator::FindByIndex(const SearchPath&, std::uint32_t, std::int32_t, LocatedResource& out)
{
    Reset(out);
    return kNotLocated;
}

}  // namespace foundation
