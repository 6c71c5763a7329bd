/*
 * Reads one string value from a Wine registry file. FindRegistryString checks the header, then
 * walks lines with Lines, passing over each section SectionIs rejects without reading its values.
 * In the wanted section it matches value names and takes the quoted text, flagging str(2): as
 * expandable. Names and texts are undone by Unescape, which feeds raw bytes and escaped UTF-16
 * units through UnitWriter to build UTF-8. ExpandWindowsVariables then replaces a fixed set of
 * %variables% with fixed C: folders.
 */
#include "game/WineRegistry.h"

#include "foundation/NoCase.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace game {

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";

// Encodes a code point as one to four UTF-8 bytes by its range; 0xE9 gives 0xC3 (0xC0 | 3) then
// 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 units from escapes, joined into UTF-8; a surrogate without its partner becomes U+FFFD.
class UnitWriter {
public:
    explicit UnitWriter(std::string& out)
        : m_out(out)
    {
    }
    void Unit(uint32_t unit)
    {
        // A held high unit waits for this one: a low unit completes the pair, so 0xD83D then
        // 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (m_high) {
            const uint32_t high = std::exchange(m_high, 0);
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                AppendUtf8(m_out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                return;
            }
            AppendUtf8(m_out, 0xFFFD);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            m_high = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            AppendUtf8(m_out, 0xFFFD);
        else
            AppendUtf8(m_out, unit);
    }
    // Raw bytes of the file pass through unchanged, not re-encoded, after any held high surrogate
    // is flushed.
    void Byte(char c)
    {
        Flush();
        m_out += c;
    }
    void Flush()
    {
        if (std::exchange(m_high, 0))
            AppendUtf8(m_out, 0xFFFD);
    }

private:
    std::string& m_out;
    uint32_t m_high = 0;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Text up to an unescaped `terminator`, escapes undone; `consumed` counts the terminator.
std::optional<std::string> Unescape(std::string_view text, char terminator, std::size_t* consumed)
{
    // Gives nothing when no unescaped terminator is found, as on a line cut short; a backslash as
    // the last character is kept as itself.
    std::string out;
    UnitWriter writer(out);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == terminator) {
            writer.Flush();
            if (consumed)
                *consumed = i + 1;
            return out;
        }
        if (c != '\\' || i + 1 == text.size()) {
            writer.Byte(c);
            continue;
        }
        const char n = text[++i];
        switch (n) {
        case 'a': writer.Unit('\a'); break;
        case 'b': writer.Unit('\b'); break;
        case 'e': writer.Unit(0x1B); break;
        case 'f': writer.Unit('\f'); break;
        case 'n': writer.Unit('\n'); break;
        case 'r': writer.Unit('\r'); break;
        case 't': writer.Unit('\t'); break;
        case 'v': writer.Unit('\v'); break;
        // Takes up to four hex digits greedily: "\x41" is 'A' but "\x41BC" is the single unit
        // 0x41BC, and "\x" with no digit leaves a plain 'x'.
        case 'x': {
            uint32_t unit = 0;
            int digits = 0;
            for (int d; digits < 4 && i + 1 < text.size() && (d = HexDigit(text[i + 1])) >= 0; ++digits, ++i)
                unit = unit * 16 + static_cast<uint32_t>(d);
            if (digits == 0)
                writer.Byte('x');
            else
                writer.Unit(unit);
            break;
        }
        default:
            if (n >= '0' && n <= '7') {
                uint32_t unit = static_cast<uint32_t>(n - '0');
                for (int digits = 1; digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7';
                     ++digits, ++i)
                    unit = unit * 8 + static_cast<uint32_t>(text[i + 1] - '0');
                writer.Unit(unit);
            } else {
                writer.Byte(n);
            }
        }
    }
    return std::nullopt;
}

// Lines without their line end (LF or CR LF).
class Lines {
public:
    explicit Lines(std::string_view text)
        : m_text(text)
    {
    }
    // Splits at LF and drops one trailing CR; after a last line with no LF the position passes the
    // end, so the next call returns false.
    bool Next(std::string_view& line)
    {
        if (m_position >= m_text.size())
            return false;
        const char* start = m_text.data() + m_position;
        const void* end = std::memchr(start, '\n', m_text.size() - m_position);
        const std::size_t length =
            end ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : m_text.size() - m_position;
        line = std::string_view(start, length);
        m_position += length + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

    // Moves to the next line that starts a section; values are passed over unread.
    void SkipToSection()
    {
        // Stops at a '[' under the position. Otherwise finds the next '[': after a newline it
        // starts a section; if not, the search goes on from just past it. at is at least
        // m_position + 1, so at - 1 is in range.
        while (m_position < m_text.size() && m_text[m_position] != '[') {
            const void* open = std::memchr(m_text.data() + m_position, '[', m_text.size() - m_position);
            if (!open) {
                m_position = m_text.size();
                return;
            }
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(open) - m_text.data());
            m_position = m_text[at - 1] == '\n' ? at : at + 1;
        }
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

bool SectionIs(std::string_view line, std::string_view keyPath)
{
    // Escapes only make a name shorter: a shorter line cannot hold the key.
    if (line.size() < keyPath.size() + 2)
        return false;
    // Most sections differ early: compare while the name holds only plain characters and
    // doubled backslashes, and unescape it whole only when it holds other escapes.
    std::size_t at = 1;
    // Starts after the '['. A doubled backslash in the line matches one in keyPath; a lone
    // backslash before another character hands over to the full unescape, and an early ']' means
    // the name is shorter than the key.
    for (const char wanted : keyPath) {
        // Keeps line[at + 1] in range; a line that ends before the key does is rejected.
        if (at + 1 >= line.size())
            return false;
        char c = line[at];
        if (c == '\\') {
            if (line[at + 1] != '\\')
                break;
            ++at;
        } else if (c == ']') {
            return false;
        }
        if (foundation::LowerAscii(c) != foundation::LowerAscii(wanted))
            return false;
        ++at;
    }
    // Also reached when every character matched, since the name may go on past the key:
    // "[Software\\Torva\\The Nimos2]" matches all of "Software\Torva\The Nimos" yet differs here.
    std::optional<std::string> name = Unescape(line.substr(1), ']', nullptr);
    return name && foundation::EqualNoCase(*name, keyPath);
}

}  // namespace

std::optional<std::string> UnescapeRegistryText(std::string_view text, std::size_t* consumed)
{
    return Unescape(text, '"', consumed);
}

std::optional<RegistryString> FindRegistryString(std::string_view file, std::string_view keyPath,
                                                 std::string_view name)
{
    if (file.size() > kMaxRegistryBytes)
        return std::nullopt;
    Lines lines(file);
    std::string_view line;
    if (!lines.Next(line) || !line.starts_with(kHeader))
        return std::nullopt;
    bool inKey = false;
    // The first SkipToSection passes over the header lines; a section that is not the key is then
    // passed over whole.
    for (lines.SkipToSection(); lines.Next(line);) {
        if (line.starts_with('[')) {
            inKey = SectionIs(line, keyPath);
            if (!inKey)
                lines.SkipToSection();
            continue;
        }
        if (!inKey || !line.starts_with('"'))
            continue;
        std::size_t used = 0;
        // Value lines look like "name"=...; used counts the name and its closing quote, so rest
        // starts at the '='. Default values written as @= are passed over.
        std::optional<std::string> valueName = Unescape(line.substr(1), '"', &used);
        if (!valueName || !foundation::EqualNoCase(*valueName, name))
            continue;
        std::string_view rest = line.substr(1 + used);
        if (!rest.starts_with('='))
            continue;
        rest.remove_prefix(1);
        RegistryString value;
        constexpr std::string_view kExpandable = "str(2):";
        if (rest.starts_with(kExpandable)) {
            value.expandable = true;
            rest.remove_prefix(kExpandable.size());
        }
        // The search ends at the first value with the wanted name, whatever its type.
        if (!rest.starts_with('"'))
            return std::nullopt;  // a number or binary data: not a folder
        std::optional<std::string> text = Unescape(rest.substr(1), '"', nullptr);
        if (!text)
            return std::nullopt;
        value.text = std::move(*text);
        return value;
    }
    return std::nullopt;
}

std::string ExpandWindowsVariables(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kVariables{{
        {"ProgramFiles", "C:\\Program Files"},
        {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
        {"ProgramW6432", "C:\\Program Files"},
        {"CommonProgramFiles", "C:\\Program Files\\Common Files"},
        {"CommonProgramFiles(x86)", "C:\\Program Files (x86)\\Common Files"},
        {"SystemDrive", "C:"},
        {"SystemRoot", "C:\\windows"},
        {"windir", "C:\\windows"},
        {"ProgramData", "C:\\ProgramData"},
    }};
    // Replaces each %name% in the table, case-insensitively; unknown names stay as written. In
    // "50%off%ProgramFiles%" the unknown "off" is copied as "%off", and its closing '%' then opens
    // "%ProgramFiles%", giving "50%offC:\Program Files". A '%' with no partner is copied along
    // with the rest.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('%', i);
        const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::string_view variable = text.substr(open + 1, close - open - 1);
        bool known = false;
        for (const auto& [name, folder] : kVariables) {
            if (foundation::EqualNoCase(name, variable)) {
                out += folder;
                known = true;
                break;
            }
        }
        if (known) {
            i = close + 1;
        } else {
            // The closing '%' may open the next variable.
            out += text.substr(open, close - open);
            i = close;
        }
    }
    return out;
}

}  // namespace game
