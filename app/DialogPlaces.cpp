/*
 * Builds the side-bar folder list from the known installations and the prefixes found on this
 * machine, keeping each place once by its normalised path text.
 */
#include "app/DialogPlaces.h"

#include <algorithm>

namespace app {

std::vector<std::string> GamePlaces(const std::vector<game::Installation>& installations,
                                    const std::vector<game::Prefix>& prefixes)
{
    std::vector<std::string> places;
    auto add = [&places](const std::filesystem::path& folder) {
        std::filesystem::path normal = folder.lexically_normal();
        // The root has no relative path and keeps its separator; only paths below it lose a
        // trailing one.
        if (normal.has_relative_path() && normal.filename().empty())
            normal = normal.parent_path();  // "a/b/" and "a/b" are one place
        const std::string place = normal.string();
        // Emptiness is tested on the folder as given and such folders are never added; places
        // compare as exact strings, so differently spelled paths to one folder stay separate.
        if (!folder.empty() && std::ranges::find(places, place) == places.end())
            places.push_back(place);
    };
    for (const game::Installation& installation : installations)
        add(installation.objectsFolderExists ? installation.objectsFolder : installation.gameFolder);
    for (const game::Prefix& prefix : prefixes)
        add(prefix.path);
    return places;
}

std::vector<std::string> FindGamePlaces(const game::GameChoice& game)
{
    return GamePlaces(game.installations, game::FindPrefixes(game::PlacesFromEnvironment()));
}

}  // namespace app
