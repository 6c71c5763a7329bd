#include "export/pipeline/SaveName.h"

#include "foundation/NoCase.h"

#include <array>
#include <string_view>

namespace exporter {

namespace {

constexpr std::size_t kMaxStem = 63 - 4;  // the object name holds 63 bytes, ".iff" included

bool IsDeviceName(std::string_view stem)
{
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view device : kDevices)
        if (foundation::EqualNoCase(stem, device))
            return true;
    return stem.size() == 4 && (foundation::EqualNoCase(stem.substr(0, 3), "COM")
                                || foundation::EqualNoCase(stem.substr(0, 3), "LPT"))
        && stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

std::string SuggestedFileName(const std::string& picturePath)
{
    std::string_view name = picturePath;
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);

    std::string stem;
    for (const char c : name) {
        const bool refused = static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
        stem += refused ? '_' : c;
    }
    if (stem.size() > kMaxStem) {
        std::size_t cut = kMaxStem;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;  // not inside a UTF-8 sequence
        stem.resize(cut);
    }
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' '))
        stem.pop_back();
    if (stem.empty())
        stem = "Painting";
    if (IsDeviceName(stem))
        stem += '_';
    return stem + ".iff";
}

}  // namespace exporter
