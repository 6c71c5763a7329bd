#include "foundation/WorkingFile.h"

#include "foundation/FileSystem.h"
#include "foundation/HostPath.h"

#include <filesystem>
#include <unistd.h>

namespace foundation {

std::string WorkingPathFor(const std::string& chosenPath, int attempt)
{
    return chosenPath + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".part";
}

std::optional<pid_t> WorkingFileOwner(std::string_view name)
{
    constexpr std::string_view kSuffix = ".part";
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    name.remove_suffix(kSuffix.size());
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    // "<pid>-<attempt>" after the last dot.
    const std::string_view tail = name.substr(dot + 1);
    const size_t dash = tail.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(tail.substr(0, dash))));
}

WorkingFile::WorkingFile(const std::string& chosenPath)
{
    const std::filesystem::path folder = std::filesystem::path(ToHostPath(chosenPath)).parent_path();
    RemoveLeftovers(folder.empty() ? "." : folder.string(), WorkingFileOwner);
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = WorkingPathFor(chosenPath, attempt);
        if (!FileSystem::Exists(m_path))
            break;
    }
    m_guard.emplace(ToHostPath(m_path));
}

WorkingFile::~WorkingFile()
{
    if (!m_placed)
        FileSystem::Delete(m_path);
}

bool WorkingFile::PlaceAs(const std::string& chosenPath)
{
    m_placed = FileSystem::ReplaceDurably(m_path, chosenPath);
    return m_placed;
}

}  // namespace foundation
