#include "app/RecentPictures.h"

#include "foundation/FileSystem.h"
#include "platform/settings/Settings.h"

#include <algorithm>

namespace app {

namespace {

constexpr char kSection[] = "Recent Pictures";

// Keys "1" to "8"; an empty value ends the list.
std::vector<std::string> Stored()
{
    std::vector<std::string> stored;
    for (std::size_t i = 1; i <= kRecentPictures; ++i) {
        std::string path = platform::GetProfileString(kSection, std::to_string(i), "");
        if (path.empty())
            break;
        stored.push_back(std::move(path));
    }
    return stored;
}

void Store(const std::vector<std::string>& recent)
{
    for (std::size_t i = 1; i <= kRecentPictures; ++i)
        platform::WriteProfileString(kSection, std::to_string(i), i <= recent.size() ? recent[i - 1] : "");
}

}  // namespace

std::vector<std::string> WithRecent(std::span<const std::string> recent, const std::string& path)
{
    std::vector<std::string> list{path};
    for (const std::string& older : recent)
        if (older != path && list.size() < kRecentPictures)
            list.push_back(older);
    return list;
}

std::vector<std::string> RecentPictures()
{
    std::vector<std::string> recent = Stored();
    std::erase_if(recent, [](const std::string& path) { return !foundation::FileSystem::IsRegularFile(path); });
    return recent;
}

void RememberRecentPicture(const std::string& path)
{
    // The missing stay out of what is written back, so the list does not fill with the gone.
    Store(WithRecent(RecentPictures(), path));
}

}  // namespace app
