#pragma once

#include <optional>
#include <string>

// What the Preferences window keeps, beside the game's place (GameSettings.h): the values a
// new painting starts with (per-user section "New Paintings"), Gilo ("Gilo Tips") and the
// interface's sounds ("Sounds"). Values are kept as the user gave them; whoever reads one
// checks it, so a value that no longer fits (a style removed) is passed over, never rewritten.

namespace platform {

// As stored; nothing where the user never set a value. An empty style, colour or texture
// means the built-in one; an empty title or description is a text like any other.
struct NewPaintingValues {
    std::optional<std::string> style = {};        // a style's name
    std::optional<std::string> colour = {};       // an index into the frame colour table
    std::optional<std::string> texture = {};      // a frame texture's name
    std::optional<std::string> title = {};        // UTF-8
    std::optional<std::string> price = {};        // decimal
    std::optional<std::string> description = {};  // UTF-8, lines ending in CR LF
};

NewPaintingValues ReadNewPaintingValues();
// Writes the values that are set and leaves the others as they are stored.
bool WriteNewPaintingValues(const NewPaintingValues& values);

// Only the exact "Yes" shows Gilo; shown when nothing is stored.
bool GiloEnabled();
bool RememberGiloEnabled(bool enabled);

// "No" silences the interface; anything else (or nothing) lets it play.
bool SoundsEnabled();
bool RememberSoundsEnabled(bool enabled);

}  // namespace platform
