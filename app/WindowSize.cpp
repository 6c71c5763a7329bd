#include "app/WindowSize.h"

#include "platform/settings/Settings.h"

#include <charconv>
#include <string>

namespace app {

namespace {

constexpr char kSection[] = "Window";

int ReadPositive(const char* key, int fallback)
{
    const std::string text = platform::GetProfileString(kSection, key, "");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

}  // namespace

WindowSize ReadWindowSize()
{
    const WindowSize fallback;
    return {ReadPositive("Width", fallback.width), ReadPositive("Height", fallback.height),
            platform::GetProfileString(kSection, "Maximized", "No") == "Yes"};
}

bool WriteWindowSize(const WindowSize& size)
{
    return platform::WriteProfileString(kSection, "Width", std::to_string(size.width))
        && platform::WriteProfileString(kSection, "Height", std::to_string(size.height))
        && platform::WriteProfileString(kSection, "Maximized", size.maximized ? "Yes" : "No");
}

}  // namespace app
