#pragma once

#include "painting/PaintingSpec.h"
#include "painting/PaintingStyles.h"
#include "platform/settings/Preferences.h"

#include <string>
#include <vector>

// The painting a new one starts as, for the wizard, My Paintings and the command line alike:
// kDefaultPainting with what Preferences keeps laid over it, its style applied. A stored
// value that no longer fits (a style or texture gone, a colour outside the table, a text the
// game cannot hold or the catalog dialog would refuse) gives the built-in value; the stored
// one is left as it is.

namespace painting {

// The built-in style is the first listed; the built-in colour (-1) each style's own.
PaintingSpec DefaultPainting(const platform::NewPaintingValues& stored, const std::string& programFolder,
                             const StyleList& styles, const TextureList& textures);
// Over the values stored now.
PaintingSpec DefaultPainting(const std::string& programFolder, const StyleList& styles, const TextureList& textures);

// One line for each stored value passed over, saying which and why.
std::vector<std::string> PassedOverDefaults(const platform::NewPaintingValues& stored, const StyleList& styles,
                                            const TextureList& textures);

// The stored form of a catalog's price, title and description as Preferences keeps them.
platform::NewPaintingValues StoredCatalog(const Catalog& catalog);

}  // namespace painting
