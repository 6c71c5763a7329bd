/*
 * Turns INI text into a flat list of section, key and value entries and answers lookups from it.
 * Load reads the whole file and hands it to Parse; GetString and GetInt both go through Find,
 * which scans the list in file order and so returns the first match.
 */
#include "painting/ProfileFile.h"

#include "foundation/HostPath.h"
#include "foundation/NoCase.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace painting {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

}  // namespace

ProfileFile ProfileFile::Parse(std::string_view text)
{
    ProfileFile file;
    std::string section;
    bool inSection = false;
    while (!text.empty()) {
        // Both '\r' and '\n' end a line, so a CRLF pair leaves an empty line between them that the
        // check below skips.
        size_t end = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            // A header without ']' takes the rest of the line: '[Style' and '[Style]' both name
            // section Style.
            section = std::string(Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
            inSection = true;
            continue;
        }
        size_t equals = line.find('=');
        // Pairs before the first header, and lines without '=', are dropped.
        if (!inSection || equals == std::string_view::npos)
            continue;
        std::string_view value = Trim(line.substr(equals + 1));
        // Only a matching pair is removed: "abc" gives abc, while "abc' stays as written.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        file.m_entries.push_back({section, std::string(Trim(line.substr(0, equals))), std::string(value)});
    }
    return file;
}

ProfileFile ProfileFile::Load(const std::string& path)
{
    std::ifstream in(foundation::ToHostPath(path), std::ios::binary);
    if (!in)
        return {};
    std::string text{std::istreambuf_iterator<char>(in), {}};
    return Parse(text);
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const
{
    for (const Entry& e : m_entries)
        if (foundation::EqualNoCase(e.section, section) && foundation::EqualNoCase(e.key, key))
            return e.value;
    return std::nullopt;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view fallback,
                                   size_t bufferSize) const
{
    std::string value = Find(section, key).value_or(std::string(fallback));
    // A buffer of 260 keeps at most 259 characters; a size of 0 sets no limit.
    if (bufferSize > 0 && value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    auto value = Find(section, key);
    if (!value)
        return fallback;
    std::string_view s = *value;
    // Only digits right after the sign count: "12px" reads 12, and "px" or an empty value reads 0,
    // since the default applies only to a missing key.
    bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    long long result = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        result = result * 10 + (c - '0');
        // Saturates instead of overflowing, so "99999999999" reads 2147483647 and its negative
        // -2147483647.
        if (result > 0x7FFFFFFF)
            result = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -result : result);
}

}  // namespace painting
