/*
 * Derives a suggested object file name from a picture path, checks a typed name against the naming
 * rules of the game's system, and finds an unused name in a folder. SuggestedFileName repairs
 * exactly what CheckObjectFileName refuses, using the same character test, device-name test and
 * stem limit. FreeFileName and CopyFileName scan the folder and compare names without regard to
 * case.
 */
#include "export/pipeline/SaveName.h"

#include "foundation/NoCase.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace exporter {

namespace {

// 63 − 4 = 59 bytes are left for the stem, so a full name with ".iff" is at most 63 bytes.
constexpr std::size_t kMaxStem = 63 - 4;  // the object name holds 63 bytes, ".iff" included

// Besides the four fixed names, COM or LPT followed by a single digit from 1 to 9 matches: "com3"
// does, but "COM0" and "COM10" do not.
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

// Only control bytes below 0x20 and these nine characters are refused. Bytes of 0x80 and up pass,
// so UTF-8 names are kept.
bool Refused(char c) { return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos; }

bool EndsWithExtension(std::string_view name)
{
    return name.size() >= 4 && foundation::EqualNoCase(name.substr(name.size() - 4), ".iff");
}

std::string WithoutObjectExtension(const std::string& fileName)
{
    return EndsWithExtension(fileName) ? fileName.substr(0, fileName.size() - 4) : fileName;
}

}  // namespace

std::string SuggestedFileName(const std::string& picturePath)
{
    std::string_view name = picturePath;
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // Only the last extension is dropped: "a.b.png" gives "a.b". Requiring dot > 0 keeps a name
    // such as ".png" whole instead of emptying it.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);

    std::string stem;
    for (const char c : name)
        stem += Refused(c) ? '_' : c;
    if (stem.size() > kMaxStem) {
        std::size_t cut = kMaxStem;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character sits at
        // bytes 58–59, stem[59] is a continuation byte, so cut steps back to 58 and the whole
        // character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;  // not inside a UTF-8 sequence
        stem.resize(cut);
    }
    // This runs after the cut, because cutting can leave a dot or blank at the end.
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' '))
        stem.pop_back();
    if (stem.empty())
        stem = "Painting";
    // The device test comes last, after stripping and the "Painting" default; "CON" becomes
    // "CON_", which no longer matches.
    if (IsDeviceName(stem))
        stem += '_';
    return stem + ".iff";
}

std::string WithObjectExtension(const std::string& fileName)
{
    return EndsWithExtension(fileName) ? fileName : fileName + ".iff";
}

foundation::Done CheckObjectFileName(const std::string& fileName)
{
    const std::string_view name = fileName;
    // The extension is tested first, which also guarantees at least four bytes for the stem
    // substring below.
    if (!EndsWithExtension(name))
        return foundation::Done::Refuse("does not end in .iff, so the game would not load it");
    const auto refused = std::find_if(name.begin(), name.end(), Refused);
    if (refused != name.end()) {
        const unsigned char c = static_cast<unsigned char>(*refused);
        // Only the first refused character is reported.
        return foundation::Done::Refuse(c < 0x20 ? "holds a control character, which the game's system refuses in names"
                                                 : "holds the character " + std::string(1, *refused)
                                                + ", which the game's system refuses in names");
    }
    const std::string_view stem = name.substr(0, name.size() - 4);
    if (stem.empty())
        return foundation::Done::Refuse("has nothing before .iff");
    if (stem.back() == '.' || stem.back() == ' ')
        return foundation::Done::Refuse("ends in a dot or blank before .iff, which the game's system drops");
    if (IsDeviceName(stem))
        return foundation::Done::Refuse("is a device name of the game's system");
    // The limit applies to the whole name, 59 + 4 = 63 bytes.
    if (name.size() > kMaxStem + 4)
        return foundation::Done::Refuse("is longer than the " + std::to_string(kMaxStem + 4)
                                        + " bytes the game keeps of a name");
    return {};
}

std::string CopyFileName(const std::string& folder, const std::string& fileName)
{
    // "Sunset.iff" gives "Sunset copy.iff"; if that is taken, "Sunset copy 2.iff", and so on.
    return FreeFileName(folder, WithoutObjectExtension(fileName) + " copy.iff");
}

std::string FreeFileName(const std::string& folder, const std::string& fileName, const std::vector<std::string>& taken)
{
    std::vector<std::string> names = taken;
    std::error_code error;
    // An unreadable folder ends the scan early, leaving only the names read so far and those in
    // `taken` to compare against.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    const auto isTaken = [&](const std::string& candidate) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& name) { return foundation::EqualNoCase(name, candidate); });
    };
    if (!isTaken(fileName))
        return fileName;
    const std::string stem = WithoutObjectExtension(fileName);
    // If "Sunset.iff" is taken, the first candidate is "Sunset 2.iff". The numbering stops after
    // 1000.
    for (int n = 2; n <= 1000; ++n) {
        const std::string candidate = stem + " " + std::to_string(n) + ".iff";
        if (!isTaken(candidate))
            return candidate;
    }
    return {};
}

}  // namespace exporter
