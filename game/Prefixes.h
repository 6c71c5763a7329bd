#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Where Wine prefixes live on a Linux desktop: plain Wine, Lutris, Bottles (native and
// Flatpak) and Steam's Proton (every Steam library, native and Flatpak Steam). Only folders
// and small text files are read; a place that is missing, unreadable or damaged is skipped.

namespace game {

enum class PrefixKind {
    Wine,
    Lutris,
    Bottles,
    BottlesFlatpak,
    Proton,
    ProtonFlatpak,
};

// "Wine", "Lutris", "Bottles", "Bottles (Flatpak)", "Proton", "Proton (Flatpak)".
std::string_view KindName(PrefixKind kind);

struct Prefix {
    PrefixKind kind = PrefixKind::Wine;
    std::filesystem::path path;  // the folder holding system.reg and drive_c
};

// The user's folders the search starts from; PlacesFromEnvironment() fills them from $HOME,
// $WINEPREFIX, $XDG_DATA_HOME and $XDG_CONFIG_HOME.
struct Places {
    std::filesystem::path home;
    std::filesystem::path winePrefix;  // empty when not set
    std::filesystem::path dataHome;    // ~/.local/share
    std::filesystem::path configHome;  // ~/.config
};
Places PlacesFromEnvironment();

// Every prefix found, each folder once (the first kind that names it), in this order:
// $WINEPREFIX, ~/.wine, ~/.local/share/wineprefixes/*, Lutris, Bottles, Proton. Only folders
// holding a system.reg count.
std::vector<Prefix> FindPrefixes(const Places& places);

// The libraries listed in a Steam libraryfolders.vdf: the "path" values (and the bare
// values of numbered entries, the older form of the file).
std::vector<std::filesystem::path> ParseLibraryFolders(std::string_view vdf);

// The `prefix:` of a Lutris game's yml, "~" and "$HOME" expanded; empty when there is none.
std::filesystem::path ParseLutrisPrefix(std::string_view yml, const std::filesystem::path& home);

}  // namespace game
