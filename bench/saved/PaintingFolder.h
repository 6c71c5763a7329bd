/*
 * Builds a temporary folder of painting files for the listing benchmarks. One painting is made
 * from the shipped template with a generated sprite, and the rest are byte copies of it under
 * numbered names. The folder is deleted when the object is destroyed.
 */
#pragma once

#include "BuildPaths.h"
#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"
#include "tests/TempPath.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

// A folder of paintings (200 unless told) for the benchmarks that list them: the library's and
// the window's.

namespace paintingbench {

namespace fs = std::filesystem;

inline constexpr int kObjects = 200;

// The shipped template with a sprite of a painting's size: per rotation a full view of about
// 70 by 100 pixels and its half and quarter, painted but for a border.
inline void MakePainting(const fs::path& path)
{
    fs::copy_file(fs::path(PICTORIA_PROGRAM_DIR) / "EWPaintingTemplate.iff", path);
    iff::IFFResFile2 file;
    if (file.Open(path.string()) != iff::kNoError)
        return;
    // The new sprite reuses the template's palette id, or 0 when the template has no SPR2 100.
    iff::Handle old = file.GetResource(foundation::TypeCode("SPR2"), 100);
    const uint32_t paletteId = old ? exporter::ReadSprite2Header(iff::HandleBytes(old))->paletteId : 0;
    file.ReleaseAndDispose(old);
    std::vector<std::vector<uint8_t>> frames;
    for (int zoom = 0; zoom < 3; ++zoom)
        for (int rotation = 0; rotation < 4; ++rotation) {
            // This makes twelve frames, one for each zoom and rotation. Each halving comes from
            // the shift: rotation 3 at zoom 2 gives 73 >> 2 = 18 by 100 >> 2 = 25.
            const int width = (70 + rotation) >> zoom, height = 100 >> zoom;
            exporter::Bitmap8 colour(width, height, 0), depth(width, height, 255);
            // A two-pixel border is left at colour 0 and depth 255.
            for (int y = 2; y < height - 2; ++y)
                for (int x = 2; x < width - 2; ++x) {
                    colour.RowFromTop(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
                    depth.RowFromTop(y)[x] = static_cast<uint8_t>(100 + x % 50);
                }
            // The whole frame serves as both rectangles passed to the encoder.
            const exporter::Rect16 whole{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
            frames.push_back(*exporter::EncodeSprite2Frame(colour.View(), depth.View(), whole, whole));
        }
    const std::vector<uint8_t> payload = exporter::BuildSprite2Payload(paletteId, frames);
    iff::Handle handle = iff::NewHandle(static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    // The sprite is written under the same type and id as the one read from the template.
    file.AddResource(handle, foundation::TypeCode("SPR2"), 100, "", false);
    file.ReleaseAndDispose(handle);
    iff::WriteCatalogStrings(file, iff::kCatalogStringsId, {"A painting", "Made for the benchmark."});
    file.Close();
}

class PaintingFolder {
public:
    explicit PaintingFolder(int count = kObjects)
    {
        m_root = MakeTempFolder("pictoria-paintings-bench");
        // Only this file is built. For count 2000, the copies are named painting0001.iff through
        // painting1999.iff.
        MakePainting(m_root / "painting000.iff");
        for (int k = 1; k < count; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "painting%04d.iff", k);
            fs::copy_file(m_root / "painting000.iff", m_root / name);
        }
    }
    ~PaintingFolder() { fs::remove_all(m_root); }
    std::string Path() const { return m_root.string(); }

private:
    fs::path m_root;
};

}  // namespace paintingbench
