#pragma once

#include "foundation/Refusable.h"
#include "iff/ResFile.h"
#include "painting/CatalogLimits.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Changes to a painting already made. Each builds the changed object in a working file
// beside the original and puts it in place with one sync, as the save does; every resource it
// does not mean to change keeps its bytes. A refusal leaves the file as it was. Each holds
// the file's lock from the read to the replace, so edits made at once (another process, the
// window and a script) take turns and none is lost.

namespace saved {

// Done, else the reason, worded for the player.
using foundation::Done;

using painting::kHighestPrice;
using painting::kNegative;
using painting::kTooExpensive;

// `change` made to the object at `path` as every edit here is made: on a copy, put in place
// once it is closed, the file left as it was on a refusal. For edits the functions below do
// not make.
Done ChangeObject(const std::string& path, const std::function<Done(iff::iResFile&)>& change);

// Texts in the game's single-byte code page; cut to the dialog's lengths, carriage returns
// dropped from the description.
Done SetTitle(const std::string& path, const std::string& title);
Done SetDescription(const std::string& path, const std::string& description);
// 0 to 15000; the room score follows the price as in the save.
Done SetPrice(const std::string& path, int price);

// Any of the three at once, in one change of the file; what is not given stays as stored.
struct CatalogChange {
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<int> price;
};
Done SetCatalog(const std::string& path, const CatalogChange& change);

// A copy at `destination` with a new identifier from `identifiers`; the source's identifier
// moves where the save keeps the template's, and the object definition is named after the
// new file. `destination` must not exist unless `replace` (a file the user named to be
// replaced), and its folder must.
Done ClonePainting(const std::string& source, const std::string& destination,
                   const std::function<std::uint32_t()>& identifiers, bool replace = false);

// The frames of sprite `id` as frame_NN.png (through the object's palette, undrawn pixels
// transparent) and frame_NN_depth.png (grey) in `folder`; empty frames and frames that share
// another's bytes are left out.
Done ExportSpriteFrames(const std::string& path, std::int16_t id, const std::string& folder);

// The frames read back from frame_NN.png in `folder`, each of its frame's size, reduced to the
// object's palette (nearest colour); the depth bytes and transparent colours stay the
// object's. Refused for a sprite laid out other than as the save lays it out. Counted in
// `approximated`, when given: the pixels whose colour the palette lacked.
Done ImportSpriteFrames(const std::string& path, std::int16_t id, const std::string& folder,
                        std::size_t* approximated = nullptr);

}  // namespace saved
