/*
 * Gathers the paths that belong to the program and tests whether a save target falls within any of
 * them. It also lists the entries beside a path whose names match it apart from case. ProgramPaths
 * supplies the list that IsProgramFile checks against. IsProgramFile compares up to three forms of
 * the target (as written, with its folders' links followed, and fully resolved) with two forms of
 * each program path (normalised and resolved), so a link on either side still matches.
 * CaseVariantsOf reads the target's folder directly and needs neither of the other two.
 */
#include "export/pipeline/ProgramFiles.h"

#include "foundation/HostPath.h"
#include "foundation/NoCase.h"
#include "platform/system/UserProgramFolder.h"

#include <algorithm>
#include <iterator>

namespace exporter {

namespace fs = std::filesystem;

namespace {

// weakly_canonical follows links through the part of the path that exists. When it fails, the
// absolute, lexically normalised path is used, so the comparison still has a path to work with.
fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error).lexically_normal() : resolved;
}

// Paths are compared element by element, not as text, so "/a/b" contains "/a/b" and "/a/b/c.iff"
// but not "/a/bc". A target shorter than the folder leaves the mismatch inside the folder and
// gives false.
bool Within(const fs::path& path, const fs::path& folder)
{
    const auto end = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first;
    // A trailing separator leaves an empty last element.
    return end == folder.end() || (std::next(end) == folder.end() && end->empty());
}

}  // namespace

std::vector<fs::path> ProgramPaths(const std::string& templatePath, const std::string& programFolder)
{
    std::vector<fs::path> paths;
    if (!templatePath.empty())
        paths.emplace_back(foundation::ToHostPath(templatePath));
    if (!programFolder.empty())
        paths.emplace_back(foundation::ToHostPath(programFolder));
    // The running folder is added only when it is known, and an installation's folders only when
    // one is found for it.
    const fs::path running = platform::RunningProgramFolder();
    if (!running.empty()) {
        paths.push_back(running);
        if (std::optional<platform::Installation> installation = platform::FindInstallation(running))
            paths.insert(paths.end(), installation->sourceFolders.begin(), installation->sourceFolders.end());
    }
    return paths;
}

bool IsProgramFile(const std::string& path, const std::vector<fs::path>& programPaths)
{
    std::error_code error;
    const fs::path host = fs::absolute(foundation::ToHostPath(path), error).lexically_normal();
    // symlink_status is used so that a dangling link still counts as an existing entry, while a
    // name with nothing behind it is never a program file.
    if (error || host.empty() || !fs::exists(fs::symlink_status(host, error)))
        return false;
    // Where the entry stands as written and with its folders' links followed (a link stays a
    // link: replacing it breaks the program's folder), and what it leads to.
    const fs::path places[] = {host, Resolved(host.has_filename() ? host.parent_path() : host) / host.filename(),
                               Resolved(host)};
    // An empty folder has no elements, so Within would report every path as inside it. Skipping
    // empty entries keeps that from happening.
    for (const fs::path& own : programPaths) {
        if (own.empty())
            continue;
        const fs::path folders[] = {fs::absolute(own, error).lexically_normal(), Resolved(own)};
        for (const fs::path& folder : folders)
            for (const fs::path& place : places)
                if (Within(place, folder))
                    return true;
    }
    return false;
}

std::vector<std::string> CaseVariantsOf(const std::string& path)
{
    std::string written(path);
    // Backslashes become slashes first, so splitting the path into folder and name works whichever
    // separator the caller used.
    std::replace(written.begin(), written.end(), '\\', '/');
    const std::string name = fs::path(written).filename().string();
    const fs::path folder = foundation::ToHostPath(fs::path(written).parent_path().string());
    std::vector<std::string> variants;
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    // A read error ends the listing, and the variants found so far are returned.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string other = it->path().filename().string();
        // The exact name is left out; only spellings that differ in case are listed.
        if (other != name && foundation::EqualNoCase(other, name))
            variants.push_back(it->path().string());
    }
    return variants;
}

}  // namespace exporter
