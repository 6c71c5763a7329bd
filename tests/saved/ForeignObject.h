#pragma once

#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Objects the paintings are listed beside in the tests of the library and of the window.

inline void AddTestResource(iff::IFFResFile2& file, uint32_t type, int16_t id, const std::vector<uint8_t>& payload)
{
    iff::Handle handle = iff::NewHandle(static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    ASSERT_EQ(file.AddResource(handle, type, id, "other", false), iff::kNoError);
    ASSERT_EQ(file.ReleaseAndDispose(handle), iff::kNoError);
}

// An object of another maker titled "Lamp", its sprite 300 made of `frames` over palette 9, whose
// colour 1 is red; without frames it has no sprite.
inline void WriteObjectWithSprite(const std::string& path, const std::vector<std::vector<uint8_t>>& frames)
{
    iff::IFFResFile2 file;
    ASSERT_EQ(file.Create(path), iff::kNoError);
    ASSERT_EQ(file.Open(path), iff::kNoError);
    std::vector<uint8_t> objd(200, 0);
    objd[36] = 777 & 0xFF, objd[37] = 777 >> 8;
    AddTestResource(file, foundation::TypeCode("OBJD"), 128, objd);
    ASSERT_EQ(iff::WriteCatalogStrings(file, iff::kCatalogStringsId, {"Lamp", "A lamp of brass."}), iff::kNoError);
    if (!frames.empty())
        AddTestResource(file, foundation::TypeCode("SPR2"), 300, exporter::BuildSprite2Payload(9, frames));
    std::vector<uint8_t> palt(16 + 6, 0);
    palt[4] = 2;
    palt[16 + 3] = 255;
    AddTestResource(file, iff::kTypePalette, 9, palt);
    ASSERT_EQ(file.Close(), iff::kNoError);
}

// An object of another maker: its sprite's frames carry offsets our save never writes.
inline void WriteForeignObject(const std::string& path)
{
    // 3 by 2: a painted column of colour 1 between undrawn pixels.
    exporter::Bitmap8 colour(3, 2, 0), depth(3, 2, 255);
    for (int y = 0; y < 2; ++y)
        colour.RowFromTop(y)[1] = 1, depth.RowFromTop(y)[1] = 40;
    const exporter::Rect16 origin{-1, -2, 2, 3}, bounds{0, 0, 2, 3};
    WriteObjectWithSprite(path, std::vector<std::vector<uint8_t>>(
                                    2, *exporter::EncodeSprite2Frame(colour.View(), depth.View(), origin, bounds)));
}
