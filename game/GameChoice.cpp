/*
 * Gathers candidate installations in a fixed order: the picked folder, then the machine setting,
 * then one per prefix. It drops any whose normalised game folder was already seen, and chooses one
 * by a ranked reason. It also decides where saves go, creating the chosen installation's objects
 * folder when it is recorded as absent. It tells whether an ".iff" file lies in an installation's
 * objects folder.
 */
#include "game/GameChoice.h"

#include "foundation/NoCase.h"
#include "game/BoundedFiles.h"

#include <set>

namespace game {

namespace fs = std::filesystem;

namespace {

// Without "." and "..", and without a trailing separator.
fs::path Lexical(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    // lexically_normal keeps a trailing separator as an empty filename, so "a/b/" becomes "a/b". A
    // bare root such as "/" stays as it is.
    return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

fs::path Normal(const fs::path& path)
{
    std::error_code error;
    // Resolves links for the part that exists. On error the path is used as given.
    fs::path canonical = fs::weakly_canonical(path, error);
    return Lexical(error ? path : canonical);
}

}  // namespace

GameChoice ChooseInstallation(std::vector<Installation> installations, const std::string& remembered)
{
    GameChoice choice;
    choice.installations = std::move(installations);
    std::vector<std::size_t> usable;
    for (std::size_t i = 0; i < choice.installations.size(); ++i)
        if (choice.installations[i].Usable())
            usable.push_back(i);
    if (usable.empty())
        return choice;
    auto pick = [&](std::size_t index, ChoiceReason reason) {
        choice.chosen = index;
        choice.reason = reason;
        return choice;
    };
    // A picked installation wins only when it is the first usable one. FindGame lists it first.
    if (choice.installations[usable.front()].source == InstallationSource::Picked)
        return pick(usable.front(), ChoiceReason::Picked);
    // Compared lexically, without resolving links, and only against usable entries in list order.
    if (!remembered.empty())
        for (std::size_t i : usable)
            if (Lexical(remembered) == Lexical(choice.installations[i].gameFolder))
                return pick(i, ChoiceReason::Remembered);
    // Only when exactly one is usable, otherwise First.
    return pick(usable.front(), usable.size() == 1 ? ChoiceReason::Only : ChoiceReason::First);
}

GameChoice FindGame(const GameSettings& settings, const Places& places)
{
    std::vector<Installation> known;
    if (!settings.pickedFolder.empty())
        if (std::optional<Installation> picked = InstallationAt(settings.pickedFolder, InstallationSource::Picked))
            known.push_back(std::move(*picked));
    const std::vector<Prefix> prefixes = FindPrefixes(places);
    if (!settings.machineValue.empty())
        if (std::optional<Installation> set = InstallationFromSetting(settings.machineValue, prefixes))
            known.push_back(std::move(*set));
    for (const Prefix& prefix : prefixes)
        if (std::optional<Installation> found = InstallationInPrefix(prefix))
            known.push_back(std::move(*found));

    // The same game folder reached twice is listed once, as it was first reached.
    std::vector<Installation> unique;
    std::set<fs::path> folders;
    // insert reports false for a folder already seen, so the earlier entry is kept and later
    // duplicates are dropped.
    for (Installation& installation : known)
        if (folders.insert(Normal(installation.gameFolder)).second)
            unique.push_back(std::move(installation));
    return ChooseInstallation(std::move(unique), settings.chosenFolder);
}

SaveFolder ChooseSaveFolder(const Installation* chosen, const std::vector<fs::path>& fallbacks)
{
    if (chosen && chosen->Usable()) {
        std::error_code error;
        // Any error from creation is ignored. The IsFolder check below decides.
        if (!chosen->objectsFolderExists)
            fs::create_directory(chosen->objectsFolder, error);
        // The true flag marks the installation's own folder; a fallback returns false.
        if (detail::IsFolder(chosen->objectsFolder))
            return {chosen->objectsFolder, true};
    }
    // The first existing, non-empty fallback is used, in the order given. When none exists, an
    // empty SaveFolder is returned.
    for (const fs::path& folder : fallbacks)
        if (!folder.empty() && detail::IsFolder(folder))
            return {folder, false};
    return {};
}

bool GameWillSee(const fs::path& file, const Installation& installation)
{
    // The extension is compared without regard to case, so "X.IFF" qualifies.
    if (!installation.Usable() || !foundation::EqualNoCase(file.extension().string(), ".iff"))
        return false;
    // Both sides are normalised, so links and "." or ".." do not hide a match.
    return Normal(file.parent_path()) == Normal(installation.objectsFolder);
}

std::optional<std::size_t> InstallationSeeing(const fs::path& file, const GameChoice& choice)
{
    // The chosen installation answers first. Otherwise the first matching installation in list
    // order does.
    if (choice.chosen && GameWillSee(file, choice.installations[*choice.chosen]))
        return choice.chosen;
    for (std::size_t i = 0; i < choice.installations.size(); ++i)
        if (GameWillSee(file, choice.installations[i]))
            return i;
    return std::nullopt;
}

}  // namespace game
