/*
 * Loads a mesh or texture file whole into memory, trying the path as given and then each search
 * folder in turn.
 */
#include "render/ModelFiles.h"

#include "foundation/HostPath.h"

#include <fstream>
#include <iterator>

namespace render {

namespace {

// Meshes and textures of the program folder are small; anything larger is not ours.
constexpr std::streamoff kMaxFileSize = 64 * 1024 * 1024;

std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path)
{
    std::ifstream file(foundation::ToHostPath(path), std::ios::binary);
    if (!file)
        return std::nullopt;
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    // A failed tellg gives -1 and is refused like an oversized file; an empty file passes and
    // yields an empty buffer without any read.
    if (size < 0 || size > kMaxFileSize)
        return std::nullopt;
    file.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadModelFile(const std::string& path, const std::vector<std::string>& searchPath)
{
    if (path.empty())
        return std::nullopt;
    if (auto bytes = ReadWhole(path))
        return bytes;
    bool absolute = path[0] == '/' || path[0] == '\\';
    // A path starting with a slash or backslash is tried only as given. A relative one such as
    // "frame.x" next tries "<folder>\frame.x" for each folder in order, and the first hit wins.
    if (!absolute)
        for (const std::string& folder : searchPath)
            if (auto bytes = ReadWhole(folder + "\\" + path))
                return bytes;
    return std::nullopt;
}

}  // namespace render
