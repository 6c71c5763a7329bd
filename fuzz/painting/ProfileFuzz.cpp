// The style-file (".PCS") reader on arbitrary text: every key a style file is asked for,
// and the first section and key the text names, read back through the lookup rules.
#include "painting/ProfileFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const painting::ProfileFile file = painting::ProfileFile::Parse(text);
    static const struct {
        const char* section;
        const char* key;
    } kStyleKeys[] = {{"Picture", "Selection"}, {"Texture", "Default"}, {"Models", "Picture"}, {"Models", "Frame"},
                      {"Texture", "LRFlip"},    {"Texture", "SizeX"},   {"Texture", "SizeY"},  {"Texture", "Width"},
                      {"Texture", "Height"},    {"Frame", "Color"}};
    for (const auto& [section, key] : kStyleKeys) {
        // A value is cut to the caller's buffer, terminator included.
        if (file.GetString(section, key, "*", 16).size() > 15)
            std::abort();
        (void)file.GetInt(section, key, -1);
    }
    // A section and key taken from the text itself, so lookups also find what was read.
    const size_t open = text.find('['), close = text.find(']');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
        const std::string_view section = text.substr(open + 1, close - open - 1);
        const size_t equals = text.find('=', close);
        const size_t line = text.find('\n', close);
        if (equals != std::string_view::npos && line != std::string_view::npos && line < equals) {
            const std::string_view key = text.substr(line + 1, equals - line - 1);
            (void)file.GetString(section, key, "");
            (void)file.GetInt(section, key, 0);
        }
    }
    return 0;
}
