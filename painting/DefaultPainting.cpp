/*
 * Builds the starting painting by checking each value Preferences stored, then laying only the
 * accepted ones over kDefaultPainting. Each value is checked against the installed styles and
 * textures, a number range or the catalog text limits. Check gives one Checked slot per field:
 * nothing when nothing is stored, a refused Refusable with its reason, or an accepted value.
 * DefaultPainting takes the accepted values through Overlay, and PassedOverDefaults reports the
 * refused ones through Note, so both work from the same verdicts.
 */
#include "painting/DefaultPainting.h"

#include "foundation/Latin1.h"
#include "foundation/NoCase.h"
#include "foundation/Refusable.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace painting {

namespace {

using foundation::Refusable;

template <class T> using Checked = std::optional<Refusable<T>>;  // nothing where nothing is stored

// Matches case-insensitively and returns the installed spelling rather than the stored one: a
// stored "woodmd" yields "WoodMd" when that is the listed name. An empty stored string counts as
// nothing stored.
Checked<std::string> Listed(const std::optional<std::string>& stored, const std::vector<std::string>& names,
                            const char* noun)
{
    if (!stored || stored->empty())
        return std::nullopt;
    const auto found =
        std::ranges::find_if(names, [&](const std::string& name) { return foundation::EqualNoCase(name, *stored); });
    if (found == names.end())
        return Refusable<std::string>::Refuse(std::string("the ") + noun + " \"" + *stored
                                              + "\" is no longer installed");
    return *found;
}

std::vector<std::string> StyleNames(const StyleList& styles)
{
    std::vector<std::string> names;
    for (const StyleEntry& entry : styles.entries)
        names.push_back(entry.name);
    return names;
}

Checked<int> Number(const std::optional<std::string>& stored, int low, int high, const char* what)
{
    if (!stored || stored->empty())
        return std::nullopt;
    int value = 0;
    const char* end = stored->data() + stored->size();
    // from_chars must consume the whole string, so "12x" stops at 'x' and is refused, as are a
    // leading '+' or blank, which it does not accept; for the price "-1" parses but is refused as
    // below 0.
    const auto [at, error] = std::from_chars(stored->data(), end, value);
    if (error != std::errc() || at != end || value < low || value > high)
        return Refusable<int>::Refuse(std::string("the ") + what + " \"" + *stored + "\" is not a number from "
                                      + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Unlike Listed and Number, an empty string is a stored value here and is accepted as an empty
// text.
Checked<std::string> GameText(const std::optional<std::string>& stored, std::size_t most, const char* what)
{
    if (!stored)
        return std::nullopt;
    foundation::Latin1Text text = foundation::Latin1FromUtf8(*stored);
    if (!text)
        return Refusable<std::string>::Refuse(std::string("the ") + what + " " + text.Reason().problem);
    // The length is counted after conversion to Latin-1, in bytes of the game's code page: a
    // 39-character title with accented letters passes although its UTF-8 is longer.
    if (text->size() > most)
        return Refusable<std::string>::Refuse(std::string("the ") + what + " is longer than " + std::to_string(most)
                                              + " characters");
    return std::move(*text);
}

struct CheckedValues {
    Checked<std::string> style, texture, title, description;
    Checked<int> colour, price;
};

// Each field is checked on its own, so refusing one leaves the others free to apply.
CheckedValues Check(const platform::NewPaintingValues& stored, const StyleList& styles, const TextureList& textures)
{
    return {.style = Listed(stored.style, StyleNames(styles), "style"),
            .texture = Listed(stored.texture, textures.names, "texture"),
            .title = GameText(stored.title, kTitleCharacters, "title"),
            .description = GameText(stored.description, kDescriptionCharacters, "description"),
            .colour = Number(stored.colour, 0, kFrameColourCount - 1, "frame colour"),
            .price = Number(stored.price, 0, kHighestPrice, "price")};
}

template <class T> void Overlay(T& target, const Checked<T>& checked)
{
    // Both nothing stored and a refused value leave the target untouched, so either case keeps the
    // built-in value.
    if (checked && *checked)
        target = **checked;
}

template <class T> void Note(std::vector<std::string>& notes, const Checked<T>& checked)
{
    // Only refused values give a line; absent and accepted ones add nothing.
    if (checked && !*checked)
        notes.push_back(checked->Reason());
}

}  // namespace

PaintingSpec DefaultPainting(const platform::NewPaintingValues& stored, const std::string& programFolder,
                             const StyleList& styles, const TextureList& textures)
{
    const CheckedValues checked = Check(stored, styles, textures);
    PaintingSpec design = kDefaultPainting;
    // The style is chosen before ApplyStyle reads its file: the stored one when it is still
    // installed, else the first scanned, or an empty name when none were found.
    std::string style = FirstStyle(styles);
    Overlay(style, checked.style);
    // ApplyStyle also sets the style's own colour index, which FrameColourIndex falls back to
    // while design.colourIndex stays -1.
    ApplyStyle(design.style, programFolder, style);
    Overlay(design.colourIndex, checked.colour);
    Overlay(design.texture, checked.texture);
    Overlay(design.catalog.title, checked.title);
    Overlay(design.catalog.price, checked.price);
    Overlay(design.catalog.description, checked.description);
    return design;
}

PaintingSpec DefaultPainting(const std::string& programFolder, const StyleList& styles, const TextureList& textures)
{
    return DefaultPainting(platform::ReadNewPaintingValues(), programFolder, styles, textures);
}

std::vector<std::string> PassedOverDefaults(const platform::NewPaintingValues& stored, const StyleList& styles,
                                            const TextureList& textures)
{
    const CheckedValues checked = Check(stored, styles, textures);
    std::vector<std::string> notes;
    Note(notes, checked.style);
    Note(notes, checked.colour);
    Note(notes, checked.texture);
    Note(notes, checked.title);
    Note(notes, checked.price);
    Note(notes, checked.description);
    return notes;
}

platform::NewPaintingValues StoredCatalog(const Catalog& catalog)
{
    // Turns the Latin-1 texts back into UTF-8 and the price into decimal text; the other fields
    // keep their defaults.
    return {.title = foundation::Utf8FromLatin1(catalog.title),
            .price = std::to_string(catalog.price),
            .description = foundation::Utf8FromLatin1(catalog.description)};
}

}  // namespace painting
