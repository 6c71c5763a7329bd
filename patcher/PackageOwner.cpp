/*
 * Finds the package whose package-manager file list names a given file. It builds every spelling
 * the file may have in a list, as given and resolved, each with and without the /usr prefix. It
 * then scans the .list files in the lists folder for a whole line equal to one of those spellings.
 * The scan stops at limits on the number of entries, the size of each list and the total bytes
 * read.
 */
#include "PackageOwner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A Debian system with a few thousand packages keeps some tens of megabytes of lists.
constexpr std::uintmax_t kMaximumListBytes = 64u << 20;
// Once the sizes of the lists read so far pass 512 MiB, the scan stops without an answer.
constexpr std::uintmax_t kMaximumTotalBytes = 512u << 20;
// Every directory entry counts toward this limit, not just .list files.
constexpr std::size_t kMaximumLists = 50'000;

// The spellings a list may use for `file`: as given and resolved, each also in the form a merged
// /usr gives it (the lists of older packages say /bin/x for what now lives in /usr/bin/x).
std::vector<std::string> Spellings(const std::string& file)
{
    // Duplicates and empty strings are never added, so a failed absolute() adds nothing.
    std::vector<std::string> spellings;
    auto add = [&](const std::string& path) {
        if (!path.empty() && std::find(spellings.begin(), spellings.end(), path) == spellings.end())
            spellings.push_back(path);
    };
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error).lexically_normal();
    add(absolute.string());
    // canonical fails for a path that does not exist, and that spelling is then skipped.
    const fs::path resolved = fs::canonical(file, error);
    if (!error)
        add(resolved.string());
    // Only the spellings present before the loop are rewritten, so a rewritten form is not
    // rewritten back. For example, /bin/x adds /usr/bin/x, and /usr/lib/y adds /lib/y.
    for (std::size_t i = 0, count = spellings.size(); i < count; ++i) {
        const std::string path = spellings[i];
        if (path.rfind("/usr/", 0) == 0)
            add(path.substr(4));
        else if (path.rfind("/bin/", 0) == 0 || path.rfind("/sbin/", 0) == 0 || path.rfind("/lib", 0) == 0)
            add("/usr" + path);
    }
    return spellings;
}

bool ListNames(const std::string& list, const std::vector<std::string>& spellings)
{
    for (const std::string& path : spellings) {
        // Each occurrence is tried in turn; a match counts only when it fills a whole line. For
        // example, "/usr/bin/p" inside "/usr/bin/p2" fails the end-of-line test.
        for (std::size_t at = list.find(path); at != std::string::npos; at = list.find(path, at + 1)) {
            const std::size_t end = at + path.size();
            const bool lineStart = at == 0 || list[at - 1] == '\n';
            const bool lineEnd = end == list.size() || list[end] == '\n';
            if (lineStart && lineEnd)
                return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> PackageOwning(const std::string& file, const std::string& listsFolder)
{
    const std::vector<std::string> spellings = Spellings(file);
    std::error_code error;
    fs::directory_iterator entries(listsFolder, error);
    if (error)
        return std::nullopt;
    std::uintmax_t total = 0;
    std::size_t lists = 0;
    for (const fs::directory_entry& entry : entries) {
        // The scan stops at the limit rather than skipping, so later lists are never read.
        if (++lists > kMaximumLists)
            break;
        const fs::path& path = entry.path();
        if (path.extension() != ".list" || !entry.is_regular_file(error))
            continue;
        const std::uintmax_t size = entry.file_size(error);
        // A list that is too large, or whose size cannot be read, is skipped without counting
        // toward the total.
        if (error || size > kMaximumListBytes)
            continue;
        total += size;
        if (total > kMaximumTotalBytes)
            break;
        std::ifstream in(path, std::ios::binary);
        std::string list(static_cast<std::size_t>(size), '\0');
        // A list that cannot be read in full is skipped.
        if (!in.read(list.data(), static_cast<std::streamsize>(size)))
            continue;
        // The first matching list in directory order wins, and that order is whatever the
        // filesystem returns.
        if (ListNames(list, spellings)) {
            const std::string name = path.stem().string();
            // The architecture is cut off the stem, so "name:arch.list" gives "name".
            return name.substr(0, name.find(':'));
        }
    }
    return std::nullopt;
}
