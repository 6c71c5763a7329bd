#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Wine keeps a prefix's machine registry in the text file system.reg: a header line
// "WINE REGISTRY Version 2", then one section per key, "[Software\\Torva\\The Nimos] 1700000000",
// whose backslashes are doubled, followed by its values, "Name"="text" or "Name"=str(2):"text"
// for a string that names environment variables. Strings and key names escape '\' and '"' with
// a backslash and write what is not ASCII as \xHHHH (a UTF-16 unit). Keys and value names
// compare without regard to case, as the registry compares them.

namespace game {

// Larger files are not registries we expect; they are skipped unread.
inline constexpr std::size_t kMaxRegistryBytes = 32u << 20;

struct RegistryString {
    std::string text;         // unescaped, UTF-8
    bool expandable = false;  // written as str(2): may hold %Variables%
};

// The string value `name` of key `keyPath` (single backslashes, e.g. "Software\Torva\The Nimos")
// in the text of a registry file. Nothing when the header is missing, the key or the value is
// not there, or the value is not a string.
std::optional<RegistryString> FindRegistryString(std::string_view file, std::string_view keyPath,
                                                 std::string_view name);

// A registry-quoted text without its quotes, escapes undone ("C:\\Games" gives "C:\Games").
// `text` starts after the opening quote; nothing when the closing quote is missing.
std::optional<std::string> UnescapeRegistryText(std::string_view text, std::size_t* consumed = nullptr);

// The folders a Wine prefix gives its usual variables (%ProgramFiles%, %SystemDrive%, ...);
// unknown variables stay as they are.
std::string ExpandWindowsVariables(std::string_view text);

}  // namespace game
