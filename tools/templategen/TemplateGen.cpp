// Writes the template object file that every saved painting is copied from:
//   OBJD 128  the object definition of a decorative painting hung on a wall, one tile
//   SPR2 100  twelve frames (four directions by three zooms), empty until a save fills them
//   DGRP 100  the draw groups: one image per direction 0, 2, 4, 6 and zoom 1, 2, 3
//   PALT 100  the sprite's 256-colour palette, rewritten by every save
//   CTSS 2000 the catalog name and description
//   "cst" 128 a string set of the type the copy routine copies through a string set
//
// The object definition is 220 bytes of little-endian 16-bit words (the 32-bit
// identifiers take two words, low word first). What the save changes:
//   28  unique object identifier (the template's own: 0x50435400; a save draws a new one)
//   36  price (125; a save writes the catalog price)
//   140 the identifier of the object a save was copied from (0 here; a save copies 28)
//   176 room score (1; a save writes price / 125 kept within 1 to 10)
// What describes the painting, chosen for a small decoration on a wall:
//   0   format version 138
//   2   one tile wide and one deep (words 2 and 4 hold 1)
//   6   placement: on a wall (bit 1) and against it, not on the floor (word value 0x0002)
//   8   kind: decorative (4)
//   10  the sprite and draw groups of the object: base id 100
// Every other byte is zero.

#include "export/core/DrawGroupStorage.h"
#include "export/core/Sprite2.h"
#include "foundation/ByteIO.h"
#include "foundation/TypeCode.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr std::int16_t kBaseId = 100;
constexpr std::int16_t kObjectId = 128;
constexpr std::uint32_t kTemplateIdentifier = 0x50435400;
constexpr std::uint32_t kTypeStringSetCopy = 0x63737400;
constexpr int kRotations = 4;
constexpr int kFrames = 3 * kRotations;

std::vector<std::uint8_t> ObjectDefinition()
{
    std::vector<std::uint8_t> bytes(220, 0);
    foundation::ByteWriter out(bytes);
    out.seek(0), out.u16le(138);
    out.seek(2), out.u16le(1);
    out.seek(4), out.u16le(1);
    out.seek(6), out.u16le(0x0002);
    out.seek(8), out.u16le(4);
    out.seek(10), out.u16le(kBaseId);
    out.seek(28), out.u32le(kTemplateIdentifier);
    out.seek(36), out.u16le(125);
    out.seek(176), out.u16le(1);
    return bytes;
}

std::vector<std::uint8_t> Sprite()
{
    std::vector<std::vector<std::uint8_t>> frames(kFrames, exporter::EmptySprite2Frame());
    return exporter::BuildSprite2Payload(kBaseId, frames);
}

// Direction d at zoom z (1 quarter, 2 half, 3 full size) shows frame 4 · (3 − z) + d / 2.
exporter::DrawGroupList DrawGroups()
{
    exporter::DrawGroupList list;
    list.name = "Painting";
    for (int direction : {0, 2, 4, 6})
        for (int zoom = 1; zoom <= 3; ++zoom) {
            exporter::DrawGroupImage image;
            image.directionMask = 1u << direction;
            image.zoom = static_cast<std::uint32_t>(zoom);
            exporter::DrawGroupSprite sprite;
            sprite.reference1 = kBaseId;
            sprite.reference2 = 4 * (3 - zoom) + direction / 2;
            image.sprites.push_back(sprite);
            list.images.push_back(image);
        }
    return list;
}

// 256 entries, grey until a save puts the painting's colours in.
std::vector<std::uint8_t> Palette()
{
    std::vector<std::uint8_t> bytes(iff::kPALTHeaderSize + 3 * 256, 0);
    foundation::ByteWriter out(bytes);
    out.seek(4), out.u32le(256);
    for (int i = 0; i < 256; ++i) {
        out.seek(iff::kPALTHeaderSize + 3 * static_cast<std::size_t>(i));
        for (int c = 0; c < 3; ++c)
            out.u8(static_cast<std::uint8_t>(i));
    }
    return bytes;
}

bool Add(iff::iResFile& file, std::uint32_t type, std::int16_t id, const char* name,
         const std::vector<std::uint8_t>& payload)
{
    iff::Handle handle = iff::NewHandle(static_cast<std::uint32_t>(payload.size()));
    if (!handle)
        return false;
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    if (file.AddResource(handle, type, id, name, true) != iff::kNoError) {
        iff::DisposeHandle(handle);
        return false;
    }
    return file.ReleaseAndDispose(handle) == iff::kNoError;
}

bool Write(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    iff::IFFResFile2 file;
    if (file.Create(path) || file.Open(path))
        return false;
    bool ok = Add(file, foundation::TypeCode("OBJD"), kObjectId, "Painting", ObjectDefinition())
        && Add(file, foundation::TypeCode("SPR2"), kBaseId, "Painting", Sprite())
        && exporter::StoreDrawGroups(file, kBaseId, DrawGroups()) == iff::kNoError
        && Add(file, iff::kTypePalette, kBaseId, "Painting", Palette());
    ok = ok
        && iff::WriteCatalogStrings(
               file, iff::kCatalogStringsId,
               {"A fine User Created Painting", "Dress up the walls with this fine User Created painting."})
            == iff::kNoError;
    if (ok) {
        iff::StringSet set;
        set.Bind(&file, kObjectId, kTypeStringSetCopy, false, iff::kCurrentLanguage);
        set.SetName("Painting strings");
        set.SetString(1, "Painting");
        set.SetString(2, "Made with Pictoria");
        ok = set.Save() == iff::kNoError;
    }
    return file.Close() == iff::kNoError && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: templategen OUT.iff\n");
        return 2;
    }
    if (!Write(argv[1])) {
        std::fprintf(stderr, "templategen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
