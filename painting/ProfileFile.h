#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace painting {

// An INI file read with the private-profile rules: sections and keys match without regard
// to case, the first of several equal keys wins, values are trimmed and lose one pair of
// surrounding quotes, and a missing file, section or key gives the caller's default.
class ProfileFile {
public:
    ProfileFile() = default;  // no file: every read gives its default
    static ProfileFile Parse(std::string_view text);
    static ProfileFile Load(const std::string& path);  // program path ('\' allowed)

    // Strings are cut to fit a buffer of `bufferSize` bytes with its terminator.
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                          size_t bufferSize = 260) const;
    // The value's leading sign and decimal digits (none: 0); missing: the default.
    int GetInt(std::string_view section, std::string_view key, int fallback) const;

private:
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> m_entries;
};

}  // namespace painting
