/*
 * Collects Wine prefixes from the places a Linux desktop keeps them: plain Wine folders, Lutris
 * game files, Bottles and Steam compatdata, native and Flatpak. Every candidate goes through one
 * PrefixCollector, which keeps only folders holding a regular system.reg, drops one already seen
 * by canonical path and stops at kMaxPrefixes, so the order of calls in FindPrefixes decides which
 * kind a shared folder gets. Lutris yml and Steam libraryfolders.vdf files are read with a size
 * bound and parsed by small scanners.
 */
#include "game/Prefixes.h"

#include "foundation/NoCase.h"
#include "game/BoundedFiles.h"

#include <cstdlib>
#include <set>

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxSmallFileBytes = 1u << 20;  // a yml or vdf is a few kilobytes
constexpr std::size_t kMaxPrefixes = 1024;

class PrefixCollector {
public:
    // The stored path is the folder as given; its canonical form only serves as the duplicate key,
    // and a folder whose canonical path fails is skipped.
    void Add(PrefixKind kind, const fs::path& folder)
    {
        if (folder.empty() || m_prefixes.size() >= kMaxPrefixes || !detail::IsRegularFile(folder / "system.reg"))
            return;
        std::error_code error;
        fs::path key = fs::canonical(folder, error);
        if (error)
            return;
        if (m_seen.insert(key).second)
            m_prefixes.push_back({kind, folder});
    }
    // Tries each entry of `parent`, with `below` appended when given, as in compatdata/<appid>/pfx
    // for Steam.
    void AddEach(PrefixKind kind, const fs::path& parent, const fs::path& below = {})
    {
        for (const fs::path& entry : detail::ListFolder(parent))
            Add(kind, below.empty() ? entry : entry / below);
    }
    // Moves the list out, so it is called once, after the last Add.
    std::vector<Prefix> Take() { return std::move(m_prefixes); }

private:
    std::vector<Prefix> m_prefixes;
    std::set<fs::path> m_seen;
};

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

void AddLutris(PrefixCollector& prefixes, const Places& places)
{
    // Both the config and the data Lutris folders are read; a yml without a prefix: line parses to
    // an empty path, which Add ignores.
    for (const fs::path& games : {places.configHome / "lutris/games", places.dataHome / "lutris/games"}) {
        for (const fs::path& yml : detail::ListFolder(games)) {
            if (!foundation::EqualNoCase(yml.extension().string(), ".yml"))
                continue;
            if (std::optional<std::string> text = detail::ReadSmallFile(yml, kMaxSmallFileBytes))
                prefixes.Add(PrefixKind::Lutris, ParseLutrisPrefix(*text, places.home));
        }
    }
    // Lutris installs a game's prefix in ~/Games/<game> unless told otherwise.
    prefixes.AddEach(PrefixKind::Lutris, places.home / "Games");
}

void AddSteam(PrefixCollector& prefixes, PrefixKind kind, const std::vector<fs::path>& roots)
{
    // Libraries are deduplicated by canonical path within one call, so roots such as
    // ~/.steam/steam that link to one Steam folder are searched once; a listed library that no
    // longer exists fails canonical() and is skipped.
    std::set<fs::path> seen;
    auto addLibrary = [&](const fs::path& library) {
        std::error_code error;
        fs::path key = fs::canonical(library, error);
        if (error || !seen.insert(key).second)
            return;
        prefixes.AddEach(kind, library / "steamapps/compatdata", "pfx");
    };
    for (const fs::path& root : roots) {
        if (!detail::IsFolder(root))
            continue;
        addLibrary(root);
        for (const char* listing : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
            if (std::optional<std::string> vdf = detail::ReadSmallFile(root / listing, kMaxSmallFileBytes))
                for (const fs::path& library : ParseLibraryFolders(*vdf))
                    addLibrary(library);
    }
}

// One token of a vdf: a quoted text, or a brace.
struct VdfToken {
    enum Kind { Text, Open, Close, End } kind = End;
    std::string text;
};

// Splits a vdf into quoted texts and braces; a // comment runs to the line end, and anything else,
// whitespace or unquoted text, is passed over a character at a time.
class VdfReader {
public:
    explicit VdfReader(std::string_view text)
        : m_text(text)
    {
    }
    VdfToken Next()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                const std::size_t end = m_text.find('\n', m_at);
                m_at = end == std::string_view::npos ? m_text.size() : end;
            } else if (c == '{' || c == '}') {
                ++m_at;
                return {c == '{' ? VdfToken::Open : VdfToken::Close, {}};
            } else if (c == '"') {
                return {VdfToken::Text, Quoted()};
            } else {
                ++m_at;
            }
        }
        return {};
    }

private:
    std::string Quoted()
    {
        std::string text;
        for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size()) {
                const char n = m_text[++m_at];
                text += n == 'n' ? '\n' : n == 't' ? '\t' : n;
            } else {
                text += m_text[m_at];
            }
        }
        ++m_at;
        return text;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string_view KindName(PrefixKind kind)
{
    switch (kind) {
    case PrefixKind::Wine: return "Wine";
    case PrefixKind::Lutris: return "Lutris";
    case PrefixKind::Bottles: return "Bottles";
    case PrefixKind::BottlesFlatpak: return "Bottles (Flatpak)";
    case PrefixKind::Proton: return "Proton";
    case PrefixKind::ProtonFlatpak: return "Proton (Flatpak)";
    }
    return "Wine";
}

Places PlacesFromEnvironment()
{
    auto variable = [](const char* name) -> fs::path {
        const char* value = std::getenv(name);
        return value && *value ? fs::path(value) : fs::path();
    };
    Places places;
    places.home = variable("HOME");
    places.winePrefix = variable("WINEPREFIX");
    places.dataHome = variable("XDG_DATA_HOME");
    // The XDG folders default to .local/share and .config below home when their variables are
    // unset or empty.
    if (places.dataHome.empty())
        places.dataHome = places.home / ".local/share";
    places.configHome = variable("XDG_CONFIG_HOME");
    if (places.configHome.empty())
        places.configHome = places.home / ".config";
    return places;
}

std::vector<Prefix> FindPrefixes(const Places& places)
{
    PrefixCollector prefixes;
    prefixes.Add(PrefixKind::Wine, places.winePrefix);
    if (!places.home.empty())
        prefixes.Add(PrefixKind::Wine, places.home / ".wine");
    if (!places.dataHome.empty())
        prefixes.AddEach(PrefixKind::Wine, places.dataHome / "wineprefixes");
    // Without a home only $WINEPREFIX and the data-home wineprefixes are tried, since every later
    // place lies below home.
    if (places.home.empty())
        return prefixes.Take();

    AddLutris(prefixes, places);
    prefixes.AddEach(PrefixKind::Bottles, places.dataHome / "bottles/bottles");
    prefixes.AddEach(PrefixKind::BottlesFlatpak, places.home / ".var/app/com.usebottles.bottles/data/bottles/bottles");
    AddSteam(prefixes, PrefixKind::Proton,
             {places.dataHome / "Steam", places.home / ".local/share/Steam", places.home / ".steam/steam",
              places.home / ".steam/root"});
    const fs::path flatpakSteam = places.home / ".var/app/com.valvesoftware.Steam";
    AddSteam(prefixes, PrefixKind::ProtonFlatpak,
             {flatpakSteam / ".local/share/Steam", flatpakSteam / "data/Steam", flatpakSteam / ".steam/steam"});
    return prefixes.Take();
}

// Pairs texts into key and value, a brace clearing any pending key. For `"libraryfolders" { "0" {
// "path" "/mnt/games" } }` the first brace clears "libraryfolders", the second clears "0", and
// "path" takes "/mnt/games" at depth 2. For the older `"LibraryFolders" { "1" "/mnt/games" }` the
// digit key "1" at depth 1 does. Only values starting with '/' are kept.
std::vector<fs::path> ParseLibraryFolders(std::string_view vdf)
{
    std::vector<fs::path> libraries;
    VdfReader reader(vdf);
    int depth = 0;
    std::optional<std::string> key;
    for (VdfToken token = reader.Next(); token.kind != VdfToken::End; token = reader.Next()) {
        if (token.kind != VdfToken::Text) {
            depth += token.kind == VdfToken::Open ? 1 : -1;
            key.reset();
            continue;
        }
        if (!key) {
            key = std::move(token.text);
            continue;
        }
        // Older files list "1" "/path" at the top level; newer ones a "path" in each entry.
        const bool library = foundation::EqualNoCase(*key, "path") || (depth == 1 && AllDigits(*key));
        if (library && token.text.starts_with('/'))
            libraries.emplace_back(token.text);
        key.reset();
    }
    return libraries;
}

// Scans line by line with indentation trimmed, so a nested prefix: counts too, and the first with
// a non-empty value wins. A matching pair of quotes is removed. "~" or "$HOME" alone gives home,
// "~/x" gives home/x, and "~user/x" or any other value comes back unchanged.
fs::path ParseLutrisPrefix(std::string_view yml, const fs::path& home)
{
    std::size_t at = 0;
    while (at < yml.size()) {
        std::size_t end = yml.find('\n', at);
        if (end == std::string_view::npos)
            end = yml.size();
        std::string_view line = Trim(yml.substr(at, end - at));
        at = end + 1;
        if (!line.starts_with("prefix:"))
            continue;
        std::string_view value = Trim(line.substr(7));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.empty())
            continue;
        for (std::string_view lead : {std::string_view("~"), std::string_view("$HOME")}) {
            if (value == lead)
                return home;
            if (value.starts_with(lead) && value[lead.size()] == '/')
                return home / value.substr(lead.size() + 1);
        }
        return fs::path(value);
    }
    return {};
}

}  // namespace game
