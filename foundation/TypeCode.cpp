/*
 * Converts resource type codes to and from file extensions and display text, the top byte always
 * being the first character.
 */
#include "foundation/TypeCode.h"

namespace foundation {

// 0x41 becomes 0x41000000 and 0x4142 becomes 0x41420000; zero stays zero.
std::uint32_t AlignTypeCode(std::uint32_t code)
{
    if (code == 0)
        return 0;
    if (code < 0x100)
        return code << 24;
    if (code <= 0xFFFF)
        return code << 16;
    if (code <= 0xFFFFFF)
        return code << 8;
    return code;
}

std::uint32_t TypeCodeFromExtension(std::string_view extension)
{
    std::uint32_t code = 0;
    // "BMP" gives 0x424D5000; characters after the fourth are ignored.
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint8_t c = i < extension.size() ? static_cast<std::uint8_t>(extension[i]) : 0;
        code = (code << 8) | c;
    }
    return code;
}

std::string ExtensionFromTypeCode(std::uint32_t code)
{
    code = AlignTypeCode(code);
    if (code == kAnyTypeCode)
        return ".*";
    std::string extension = ".";
    // Only the top three bytes are read, so a code's fourth character never reaches the extension.
    for (int shift = 24; shift >= 8; shift -= 8) {
        char c = static_cast<char>((code >> shift) & 0xFF);
        if (c == 0)
            break;
        extension += c;
    }
    return extension;
}

std::string TypeCodeText(std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = static_cast<unsigned char>((code >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return text;
}

std::uint32_t TypeCodeFromText(std::string_view text)
{
    std::uint32_t code = 0;
    // "BMP" is padded with a blank to 0x424D5020.
    for (std::size_t i = 0; i < 4; ++i)
        code = (code << 8) | static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
    return code;
}

}  // namespace foundation
