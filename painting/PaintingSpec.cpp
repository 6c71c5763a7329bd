/*
 * Picks a painting's frame colour and cuts catalog texts to the dialog's limits.
 */
#include "painting/PaintingSpec.h"

namespace painting {

int FrameColourIndex(const PaintingSpec& design)
{
    // Any index outside the table, not only -1, takes the style's own.
    return design.colourIndex >= 0 && design.colourIndex < kFrameColourCount ? design.colourIndex : design.style.colourIndex;
}

std::string StoredTitle(const std::string& title) { return title.substr(0, kTitleCharacters); }

std::string StoredDescription(const std::string& description) { return description.substr(0, kDescriptionCharacters); }

}  // namespace painting
