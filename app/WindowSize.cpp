/*
 * Loads and saves the main window's width, height and maximized flag in the "Window" settings
 * section, and falls back to WindowSize's own default for each value that is missing or unusable.
 */
#include "app/WindowSize.h"

#include "platform/settings/Settings.h"

#include <charconv>
#include <string>

namespace app {

namespace {

constexpr char kWindowSection[] = "Window";

int ReadPositive(const char* key, int fallback)
{
    const std::string text = platform::GetProfileString(kWindowSection, key, "");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse and be above zero, so "800px" (parsing stops early), "0" and "-5"
    // all give the fallback.
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

}  // namespace

WindowSize ReadWindowSize()
{
    const WindowSize fallback;
    return {ReadPositive("Width", fallback.width), ReadPositive("Height", fallback.height),
            platform::GetProfileString(kWindowSection, "Maximized", "No") == "Yes"};
}

bool WriteWindowSize(const WindowSize& size)
{
    // Stops at the first failed write and returns false, so any later keys are left as they were.
    return platform::WriteProfileString(kWindowSection, "Width", std::to_string(size.width))
        && platform::WriteProfileString(kWindowSection, "Height", std::to_string(size.height))
        && platform::WriteProfileString(kWindowSection, "Maximized", size.maximized ? "Yes" : "No");
}

}  // namespace app
