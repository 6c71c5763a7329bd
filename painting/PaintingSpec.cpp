#include "painting/PaintingSpec.h"

namespace painting {

int FrameColourIndex(const PaintingSpec& design)
{
    return design.colourIndex >= 0 && design.colourIndex < kFrameColourCount ? design.colourIndex : design.style.colourIndex;
}

void ResetCatalog(PaintingSpec& design)
{
    design.price = kDefaultPainting.price;
    design.title = StoredTitle(kDefaultPainting.title);
    design.description = StoredDescription(kDefaultPainting.description);
}

std::string StoredTitle(const std::string& title) { return title.substr(0, kTitleLimit); }

std::string StoredDescription(const std::string& description) { return description.substr(0, kDescriptionLimit); }

}  // namespace painting
