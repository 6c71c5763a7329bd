/*
 * Turns a hand-picked folder, a setting value or a Wine prefix's system.reg into an Installation.
 * For a prefix, system.reg is read with a size bound, GameFolderValue takes NIMOS_DATA from it,
 * HostFolderInPrefix maps that Windows path to a host folder, and Describe finds
 * GameData/UserObjects and counts its .iff files. FindInstallations does this for each prefix from
 * FindPrefixes and keeps one entry per canonical game folder, the earlier prefix winning.
 */
#include "game/Installations.h"

#include "foundation/NoCase.h"
#include "game/BoundedFiles.h"
#include "game/WineRegistry.h"

#include <set>

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxCountedEntries = 65536;

bool IsNamed(const fs::path& path, std::string_view name)
{
    return foundation::EqualNoCase(path.filename().string(), name);
}

// Fills the objects folder and its count from the game folder.
Installation Describe(Installation installation)
{
    // Without a GameData folder objectsFolder stays empty, so Usable() is false. With GameData but
    // no UserObjects folder, objectsFolder is GameData's on-disk spelling plus "UserObjects",
    // where it can be made, and the count stays zero.
    std::optional<fs::path> data = detail::ChildNoCase(installation.gameFolder, "GameData");
    if (!data || !detail::IsFolder(*data))
        return installation;
    std::optional<fs::path> objects = detail::ChildNoCase(*data, "UserObjects");
    installation.objectsFolder = objects ? *objects : *data / "UserObjects";
    installation.objectsFolderExists = objects && detail::IsFolder(*objects);
    if (installation.objectsFolderExists)
        installation.objectCount = CountObjects(installation.objectsFolder);
    return installation;
}

// The 64-bit key is tried before the Wow6432Node view; a str(2) value has its variables replaced,
// so "%ProgramFiles%\Torva" becomes "C:\Program Files\Torva".
std::optional<std::string> GameFolderValue(std::string_view registry)
{
    for (std::string_view key : {kGameKey, kGameKey32})
        if (std::optional<RegistryString> value = FindRegistryString(registry, key, kGameFolderValue))
            return value->expandable ? ExpandWindowsVariables(value->text) : value->text;
    return std::nullopt;
}

// True for "d:\Games" or a bare "C:"; an empty text reads '\0' instead of path[0].
bool IsWindowsPath(std::string_view path)
{
    const char letter = foundation::LowerAscii(path.empty() ? '\0' : path[0]);
    return path.size() >= 2 && letter >= 'a' && letter <= 'z' && path[1] == ':';
}

}  // namespace

std::string KindText(const Installation& installation)
{
    switch (installation.source) {
    case InstallationSource::Picked: return "picked by hand";
    case InstallationSource::Setting: return "machine setting";
    case InstallationSource::Prefix: break;
    }
    return std::string(KindName(installation.kind));
}

std::optional<fs::path> HostFolderInPrefix(const fs::path& prefix, std::string_view windowsPath)
{
    // A host path skips the prefix entirely and is accepted when it is a folder.
    if (windowsPath.starts_with('/'))
        return detail::IsFolder(fs::path(windowsPath)) ? std::optional(fs::path(windowsPath)) : std::nullopt;
    if (!IsWindowsPath(windowsPath))
        return std::nullopt;
    const char letter = foundation::LowerAscii(windowsPath[0]);
    // The drive link is matched without regard to case; only C: falls back to drive_c when no link
    // exists.
    std::optional<fs::path> folder = detail::ChildNoCase(prefix / "dosdevices", std::string{letter, ':'});
    if (!folder && letter == 'c')
        folder = prefix / "drive_c";
    if (!folder || !detail::IsFolder(*folder))
        return std::nullopt;
    // Paths shown to the user name the drive's real folder, not the link.
    std::error_code error;
    folder = fs::canonical(*folder, error);
    if (error)
        return std::nullopt;

    // Walks what follows "X:", splitting on either slash. For "C:\Program Files\Torva" the empty
    // first component is skipped, then each name is looked up case-insensitively below the
    // canonical drive folder; the first missing one gives nothing.
    std::string_view rest = windowsPath.substr(2);
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\\/");
        const std::string component(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            folder = folder->parent_path();
            continue;
        }
        folder = detail::ChildNoCase(*folder, component);
        if (!folder)
            return std::nullopt;
    }
    if (!detail::IsFolder(*folder))
        return std::nullopt;
    return folder;
}

std::optional<Installation> InstallationAt(const fs::path& folder, InstallationSource source)
{
    if (folder.empty() || !detail::IsFolder(folder))
        return std::nullopt;
    Installation installation;
    installation.source = source;
    // A trailing slash leaves filename() empty, so "/games/Nimos/" is handled as "/games/Nimos".
    const fs::path plain = folder.filename().empty() ? folder.parent_path() : folder;
    // A picked UserObjects inside GameData is the objects folder itself, with the game folder two
    // levels up.
    if (IsNamed(plain, "UserObjects") && IsNamed(plain.parent_path(), "GameData")) {
        installation.gameFolder = plain.parent_path().parent_path();
        installation.objectsFolder = plain;
        installation.objectsFolderExists = true;
        installation.objectCount = CountObjects(plain);
        return installation;
    }
    installation.gameFolder = plain;
    return Describe(std::move(installation));
}

std::optional<Installation> InstallationInPrefix(const Prefix& prefix)
{
    // Any failed step gives nothing, but a game folder without GameData still yields an
    // Installation, one that is not Usable().
    std::optional<std::string> registry = detail::ReadSmallFile(prefix.path / "system.reg", kMaxRegistryBytes);
    if (!registry)
        return std::nullopt;
    std::optional<std::string> value = GameFolderValue(*registry);
    if (!value)
        return std::nullopt;
    std::optional<fs::path> folder = HostFolderInPrefix(prefix.path, *value);
    if (!folder)
        return std::nullopt;
    Installation installation;
    installation.kind = prefix.kind;
    installation.prefix = prefix.path;
    installation.windowsPath = *value;
    installation.gameFolder = *folder;
    return Describe(std::move(installation));
}

std::optional<Installation> InstallationFromSetting(std::string_view value, const std::vector<Prefix>& prefixes)
{
    if (!IsWindowsPath(value))
        return InstallationAt(fs::path(value), InstallationSource::Setting);
    // The first prefix that maps the path to a folder wins, whether or not that folder holds
    // GameData.
    for (const Prefix& prefix : prefixes) {
        std::optional<fs::path> folder = HostFolderInPrefix(prefix.path, value);
        if (!folder)
            continue;
        Installation installation;
        installation.source = InstallationSource::Setting;
        installation.kind = prefix.kind;
        installation.prefix = prefix.path;
        installation.windowsPath = std::string(value);
        installation.gameFolder = *folder;
        return Describe(std::move(installation));
    }
    return std::nullopt;
}

std::vector<Installation> FindInstallations(const Places& places)
{
    std::vector<Installation> found;
    std::set<fs::path> folders;
    for (const Prefix& prefix : FindPrefixes(places)) {
        std::optional<Installation> installation = InstallationInPrefix(prefix);
        if (!installation)
            continue;
        std::error_code error;
        // Prefixes reaching one game folder through links collapse here; a folder whose canonical
        // path fails is dropped.
        const fs::path key = fs::canonical(installation->gameFolder, error);
        if (!error && folders.insert(key).second)
            found.push_back(std::move(*installation));
    }
    return found;
}

std::size_t CountObjects(const fs::path& folder)
{
    std::size_t count = 0;
    // Regular files ending in .iff in any case, such as "Rose.IFF", are counted.
    for (const fs::path& entry : detail::ListFolder(folder, kMaxCountedEntries))
        if (foundation::EqualNoCase(entry.extension().string(), ".iff") && detail::IsRegularFile(entry))
            ++count;
    return count;
}

}  // namespace game
