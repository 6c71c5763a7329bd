#include "painting/PaintingSpec.h"

namespace painting {

int FrameColourIndex(const PaintingSpec& spec)
{
    return spec.colourIndex >= 0 && spec.colourIndex < kFrameColourCount ? spec.colourIndex : spec.style.colourIndex;
}

std::string StoredTitle(const std::string& title) { return title.substr(0, kTitleLimit); }

std::string StoredDescription(const std::string& description) { return description.substr(0, kDescriptionLimit); }

}  // namespace painting
