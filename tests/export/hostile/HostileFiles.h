#pragma once

// Object files made to make a reader work without end: frame tables that point a thousand
// times at one frame or claim more frames than the file holds, frames and palettes that
// state sizes they do not hold, draw groups that claim huge counts. Shared by the tests that
// put every reader of object files through them.

#include "export/core/DrawGroupStorage.h"
#include "export/core/ObjectDefinition.h"
#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

using Bytes = std::vector<uint8_t>;
inline constexpr uint32_t kTypeSprite2 = foundation::TypeCode("SPR2");
inline constexpr int16_t kSpriteId = 100;
inline constexpr uint32_t kPaletteId = 10;

inline void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 64 by 64 frame with a painted diagonal.
inline Bytes DiagonalFrame()
{
    exporter::Bitmap8 colour(64, 64, 3), depth(64, 64, exporter::kTransparentDepth);
    for (int i = 0; i < 64; ++i)
        depth.RowFromTop(i)[i] = 100;
    const exporter::Rect16 whole{0, 0, 64, 64};
    return *exporter::EncodeSprite2Frame(colour.View(), depth.View(), whole, whole);
}

// `count` frame offsets, all pointing at one frame.
inline Bytes SharedFrames(uint32_t count, const Bytes& frame)
{
    Bytes payload(12 + 4 * size_t(count), 0);
    PutU32(payload, 0, exporter::kSprite2Version);
    PutU32(payload, 4, count);
    PutU32(payload, 8, kPaletteId);
    for (uint32_t k = 0; k < count; ++k)
        PutU32(payload, 12 + 4 * size_t(k), static_cast<uint32_t>(payload.size()));
    payload.insert(payload.end(), frame.begin(), frame.end());
    return payload;
}

inline Bytes Palette(uint32_t claimedCount, size_t colours)
{
    Bytes palt(iff::kPALTHeaderSize + 3 * colours, 0x40);
    PutU32(palt, 0, 0);
    PutU32(palt, 4, claimedCount);
    return palt;
}

struct HostileFile {
    const char* name;
    Bytes sprite;
    Bytes palette;
    Bytes drawGroups;  // none when empty
};

inline std::vector<HostileFile> HostileFiles()
{
    const Bytes frame = DiagonalFrame();
    const Bytes palette = Palette(256, 256);
    Bytes countPastFile = SharedFrames(4, frame);
    PutU32(countPastFile, 4, 100'000'000);
    Bytes hugeFrame = frame;
    hugeFrame[0] = hugeFrame[1] = hugeFrame[2] = hugeFrame[3] = 0xFF;  // 65535 by 65535
    // Version 20004 (wide counts), then an image count no payload can hold.
    Bytes drawGroups = {0x24, 0x4E, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    return {
        {"shared frames", SharedFrames(4000, frame), palette, {}},
        {"a frame table of 100,000 shared frames", SharedFrames(100'000, frame), palette, {}},
        {"a frame count past the file", countPastFile, palette, {}},
        {"a frame stating a huge size", SharedFrames(12, hugeFrame), palette, {}},
        {"a palette claim past the file", SharedFrames(12, frame), Palette(0xFFFFFFFF, 1), {}},
        {"a draw group claiming huge counts", SharedFrames(12, frame), palette, drawGroups},
    };
}

inline void Add(iff::IFFResFile2& file, uint32_t type, int16_t id, const Bytes& payload)
{
    iff::Handle handle = iff::NewHandle(static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    ASSERT_EQ(file.AddResource(handle, type, id, "hostile", false), iff::kNoError);
    ASSERT_EQ(file.ReleaseAndDispose(handle), iff::kNoError);
}

// With `definition`, the file also holds an object definition, as a painting does, so that
// readers that want one go on to the sprite.
inline void Write(const HostileFile& hostile, const std::string& path, bool definition = false)
{
    iff::IFFResFile2 file;
    ASSERT_EQ(file.Create(path), iff::kNoError);
    ASSERT_EQ(file.Open(path), iff::kNoError);
    Add(file, kTypeSprite2, kSpriteId, hostile.sprite);
    Add(file, iff::kTypePalette, static_cast<int16_t>(kPaletteId), hostile.palette);
    if (!hostile.drawGroups.empty())
        Add(file, exporter::kTypeDrawGroups, kSpriteId, hostile.drawGroups);
    if (definition) {
        Bytes objd(200, 0);
        objd[exporter::kObjdPriceOffset] = 125;
        Add(file, exporter::kTypeObjectDefinition, 128, objd);
    }
    ASSERT_EQ(iff::WriteCatalogStrings(file, iff::kCatalogStringsId, {"Hostile", "Made to break readers."}),
              iff::kNoError);
    ASSERT_EQ(file.Close(), iff::kNoError);
}

}  // namespace hostile
