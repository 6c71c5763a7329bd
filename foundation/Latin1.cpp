#include "foundation/Latin1.h"

#include <cstdint>
#include <cstdio>

namespace foundation {

namespace {

// What the first byte of a UTF-8 sequence says: the sequence's length (0 for a byte that
// starts none, or only an overlong form) and the character's bits it carries.
struct Lead {
    std::size_t length;
    char32_t bits;
};

Lead ReadLead(std::uint8_t byte)
{
    if (byte < 0x80)
        return {1, byte};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, byte & 0x1Fu};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {3, byte & 0x0Fu};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {4, byte & 0x07u};
    return {0, 0};
}

// The character at the start of `text`, and its length; nothing when the bytes there are not
// a well-formed, shortest UTF-8 sequence of a character other than a surrogate.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& length)
{
    const Lead lead = ReadLead(static_cast<std::uint8_t>(text[0]));
    length = lead.length;
    char32_t character = lead.bits;
    if (length == 0 || length > text.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        character = (character << 6) | (byte & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < kShortest[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    return character;
}

}  // namespace

std::string Utf8FromLatin1(std::string_view latin1)
{
    std::string text;
    text.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

Latin1Text Latin1FromUtf8(std::string_view utf8)
{
    std::string text;
    for (std::size_t at = 0, length = 0; at < utf8.size(); at += length) {
        const std::optional<char32_t> character = NextCharacter(utf8.substr(at), length);
        if (!character)
            return Latin1Refusal{"is not UTF-8 text", at, 1};
        if (*character > 0xFF) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*character));
            return Latin1Refusal{"holds " + std::string(utf8.substr(at, length)) + " (" + code
                                     + "), which the game's Latin-1 text cannot hold",
                                 at, length};
        }
        text += static_cast<char>(*character);
    }
    return text;
}

}  // namespace foundation
