/*
 * Reads, lists and tests paths through the error_code overloads of std::filesystem, so a failure
 * gives an empty or false answer rather than an exception. ReadSmallFile and ChildNoCase build on
 * IsRegularFile and ListFolder.
 */
#include "game/BoundedFiles.h"

#include "foundation/NoCase.h"

#include <algorithm>
#include <fstream>

namespace game::detail {

namespace fs = std::filesystem;

std::optional<std::string> ReadSmallFile(const fs::path& file, std::size_t limit)
{
    if (!IsRegularFile(file))
        return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > limit)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The file may have grown since: read one byte more than allowed to notice.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // `got` is what was actually read. With a limit of 100 and a file of 100 bytes that grew, 101
    // bytes arrive and the file is refused. A file that shrank reads short and is kept, because
    // reaching end of file does not set bad().
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got > limit || in.bad())
        return std::nullopt;
    text.resize(got);
    return text;
}

std::vector<fs::path> ListFolder(const fs::path& folder, std::size_t limit)
{
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    // Stops at the first error, at `limit` entries, or at the end. The cap falls on directory
    // order, and the sort happens afterwards.
    for (; !error && it != fs::directory_iterator() && entries.size() < limit; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<fs::path> ChildNoCase(const fs::path& base, const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    std::error_code error;
    const fs::path exact = base / name;
    // symlink_status counts a link as present even when its target is missing, so an exact name
    // wins without following it.
    if (fs::exists(fs::symlink_status(exact, error)))
        return exact;
    // The scan allows up to 16 times the usual count, 65536 entries. The first match in name order
    // is returned.
    for (const fs::path& entry : ListFolder(base, kMaxListedEntries * 16))
        if (foundation::EqualNoCase(entry.filename().string(), name))
            return entry;
    return std::nullopt;
}

}  // namespace game::detail
