/*
 * Maps the program's '\'-separated paths onto a case-sensitive host file system and lists folders
 * by glob pattern. ToHostPath tries the path as given first; otherwise it walks the path one
 * component at a time, lists each parent with ListDirectory and swaps in the entry whose name
 * matches without regard to case. FindFiles and DirectoryExists both resolve folders through
 * ToHostPath. ListDirectory's fixed sort order makes the chosen match the same on every run.
 * MatchPattern is the filter FindFiles applies to each listed name.
 */
#include "foundation/HostPath.h"

#include "foundation/NoCase.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace foundation {

namespace {

// lstat rather than stat, so a dangling symbolic link still counts as existing and is not swapped
// for a lookalike.
bool PathExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListDirectory(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return names;
    while (dirent* entry = ::readdir(d)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(d);
    // Case-insensitive order, with names that differ only in case ordered by bytes ("Readme"
    // before "readme"), so ties never depend on what readdir returned.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return LessNoCase(a, b) || (!LessNoCase(b, a) && a < b);
    });
    return names;
}

}  // namespace

std::string ToHostPath(std::string_view path)
{
    std::string host(path);
    std::replace(host.begin(), host.end(), '\\', '/');
    // The exact spelling exists, so no folder needs to be read.
    if (host.empty() || PathExists(host))
        return host;

    // Resolve component by component; `resolved` always ends in '/' or is empty.
    std::string resolved;
    std::size_t pos = 0;
    if (host[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool parentMissing = false;
    // A trailing '/' yields one last empty component: "a/" resolves "a", appends '/', then appends
    // "" and stops.
    while (pos <= host.size()) {
        std::size_t end = host.find('/', pos);
        if (end == std::string::npos)
            end = host.size();
        std::string component = host.substr(pos, end - pos);
        bool last = end == host.size();
        // Empty, "." and ".." components are kept as written; after one component finds no match,
        // the rest are appended unchanged without listing.
        if (!component.empty() && component != "." && component != ".." && !parentMissing
            && !PathExists(resolved + component)) {
            // A relative path starts by listing the current folder.
            std::string dir = resolved.empty() ? std::string(".") : resolved;
            std::string found;
            for (const std::string& name : ListDirectory(dir)) {
                if (EqualNoCase(name, component)) {
                    found = name;
                    break;
                }
            }
            // Example: "Data\STYLES\x.pcs" on a disk holding data/Styles/ gives
            // "data/Styles/x.pcs" when x.pcs does not exist yet.
            if (found.empty())
                parentMissing = true;  // nothing below a missing folder can match
            else
                component = found;
        }
        resolved += component;
        if (last)
            break;
        resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

bool MatchPattern(std::string_view pattern, std::string_view name)
{
    // Plain '*' also matches names without a dot.
    if (pattern == "*.*")
        pattern = "*";
    // Iterative glob with one backtrack point for the last '*'.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool DirectoryExists(std::string_view path)
{
    std::string host = path.empty() ? std::string(".") : ToHostPath(path);
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FindFiles(std::string_view pattern)
{
    std::string host(pattern);
    std::replace(host.begin(), host.end(), '\\', '/');
    std::size_t slash = host.find_last_of('/');
    // The folder part keeps its trailing '/', and only it is case-resolved; the file part is
    // matched case-insensitively by MatchPattern.
    std::string dir = slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
    std::string filePattern = slash == std::string::npos ? host : host.substr(slash + 1);
    std::vector<std::string> matches;
    for (std::string& name : ListDirectory(dir.empty() ? std::string() : ToHostPath(dir)))
        if (MatchPattern(filePattern, name))
            matches.push_back(std::move(name));
    return matches;
}

}  // namespace foundation
