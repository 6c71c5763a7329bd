#pragma once

#include "game/Prefixes.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the Nimos game is installed. Under Wine its machine key Software\Torva\The Nimos
// (or the 32-bit view Software\Wow6432Node\Torva\The Nimos) holds NIMOS_DATA, the game's
// folder as Windows sees it ("C:\Program Files\Torva\The Nimos"); the drive letter maps through
// the prefix's dosdevices/<letter>: link (drive_c for C: when the link is missing) and every
// component is looked up without regard to case, as Windows does. The painting goes into the
// game's GameData/UserObjects folder.

namespace game {

inline constexpr std::string_view kGameKey = "Software\\Torva\\The Nimos";
inline constexpr std::string_view kGameKey32 = "Software\\Wow6432Node\\Torva\\The Nimos";
inline constexpr std::string_view kGameFolderValue = "NIMOS_DATA";

enum class InstallationSource {
    Picked,   // a folder the user picked by hand
    Setting,  // NIMOS_DATA in our own machine-wide settings
    Prefix,   // found in a Wine prefix
};

struct Installation {
    InstallationSource source = InstallationSource::Prefix;
    PrefixKind kind = PrefixKind::Wine;  // for a prefix
    std::filesystem::path prefix;        // empty when the folder is not inside a prefix
    std::string windowsPath;             // NIMOS_DATA as written, when it was a Windows path
    std::filesystem::path gameFolder;
    // GameData/UserObjects with the names the disk uses; where it will be made when GameData
    // exists without it; empty without GameData.
    std::filesystem::path objectsFolder;
    bool objectsFolderExists = false;
    std::size_t objectCount = 0;  // the .iff files in it

    bool Usable() const { return !objectsFolder.empty(); }
};

// "Wine", "Proton (Flatpak)", ..., "picked by hand", "machine setting".
std::string KindText(const Installation& installation);

// The host folder of a Windows path ("D:\Games\Nimos") in `prefix`; nothing when the drive
// is not mapped or a component does not exist. A path that starts with '/' is a host path.
std::optional<std::filesystem::path> HostFolderInPrefix(const std::filesystem::path& prefix,
                                                        std::string_view windowsPath);

// The game at `folder`, which may be the game's folder or its UserObjects folder; nothing
// when it is not a folder.
std::optional<Installation> InstallationAt(const std::filesystem::path& folder,
                                           InstallationSource source = InstallationSource::Picked);

// The game as a prefix's system.reg names it; nothing when it names none or the folder is missing.
std::optional<Installation> InstallationInPrefix(const Prefix& prefix);

// NIMOS_DATA of our own settings: a host folder, or a Windows path looked up in each prefix.
std::optional<Installation> InstallationFromSetting(std::string_view value, const std::vector<Prefix>& prefixes);

// Every game found in the prefixes of `places`, each game folder once.
std::vector<Installation> FindInstallations(const Places& places);

// The objects (.iff files) in a folder, counted up to a bound.
std::size_t CountObjects(const std::filesystem::path& folder);

}  // namespace game
