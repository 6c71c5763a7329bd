/*
 * Builds an IFF file holding a SPR2 resource of three frames, two encoded from random colour and
 * depth bitmaps and one empty, plus a 256-colour palette, then runs pictoria-cli sprite on it.
 * Each written frame becomes a colour PNG and a depth PNG, and both are checked pixel by pixel
 * against the source views. Depth 255 must come out fully transparent, and every other pixel must
 * be its palette colour. An empty frame writes no file, and an id with no resource must make the
 * command exit nonzero.
 */
#include "BuildPaths.h"
#include "IffFixture.h"
#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

using namespace exporter;

namespace {

using ifftest::kSPR2;

// Copies the payload into a new handle, adds it under the given type and id with the name test,
// then releases the handle.
void Add(iff::IFFResFile2& file, std::uint32_t type, std::int16_t id, const std::vector<std::uint8_t>& payload)
{
    iff::Handle handle = iff::NewHandle(static_cast<std::uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), iff::HandleBytes(handle).begin());
    ASSERT_EQ(file.AddResource(handle, type, id, "test", false), iff::kNoError);
    ASSERT_EQ(file.ReleaseAndDispose(handle), iff::kNoError);
}

// Holds the source bitmaps of one view, kept so the decoded PNGs can be compared against them.
struct View {
    Bitmap8 colour;
    Bitmap8 depth;
};

}  // namespace

TEST(SpriteCommand, WritesEveryFrameThroughThePalette)
{
    auto folder =
        std::filesystem::temp_directory_path() / ("pictoria-sprite-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "painting.iff").string();

    // Two painted views and one missing view; colour i of the palette is (i, 255 - i, 3).
    std::mt19937 random(4);
    std::vector<View> views;
    std::vector<std::vector<std::uint8_t>> frames;
    for (int k = 0; k < 2; ++k) {
        View view{Bitmap8(9 + k, 7, 0), Bitmap8(9 + k, 7, 0)};
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < view.colour.width; ++x) {
                view.colour.RowFromTop(y)[x] = static_cast<std::uint8_t>(random() % 200);
                // About one pixel in three gets depth 255, the value the check below expects to be
                // transparent; the others take 0 to 254.
                view.depth.RowFromTop(y)[x] = random() % 3 == 0 ? 255 : static_cast<std::uint8_t>(random() % 255);
            }
        // The rectangle covers all 7 rows and every column, and it is passed as both rectangles so
        // the whole bitmap is encoded.
        Rect16 whole{0, 0, 7, static_cast<std::int16_t>(view.colour.width)};
        frames.push_back(*EncodeSprite2Frame(view.colour.View(), view.depth.View(), whole, whole));
        views.push_back(std::move(view));
    }
    frames.push_back(EmptySprite2Frame());
    std::vector<std::uint8_t> palt(16 + 3 * 256, 0);
    palt[4] = 0, palt[5] = 1;  // 256 colours
    for (int i = 0; i < 256; ++i) {
        palt[16 + 3 * i] = static_cast<std::uint8_t>(i);
        palt[16 + 3 * i + 1] = static_cast<std::uint8_t>(255 - i);
        palt[16 + 3 * i + 2] = 3;
    }
    {
        iff::IFFResFile2 file;
        ASSERT_EQ(file.Create(path), iff::kNoError);
        ASSERT_EQ(file.Open(path), iff::kNoError);
        // The 77 given to the payload matches the id under which the palette is added next.
        Add(file, kSPR2, 100, BuildSprite2Payload(77, frames));
        Add(file, iff::kTypePalette, 77, palt);
        ASSERT_EQ(file.Close(), iff::kNoError);
    }

    const std::string out = (folder / "frames").string();
    const std::string command =
        std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli sprite '" + path + "' 100 '" + out + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        QImage colour(QString::fromStdString(out + "/frame_0" + std::to_string(k) + ".png"));
        QImage depth(QString::fromStdString(out + "/frame_0" + std::to_string(k) + "_depth.png"));
        ASSERT_EQ(colour.width(), views[k].colour.width);
        ASSERT_EQ(colour.height(), 7);
        ASSERT_EQ(depth.size(), colour.size());
        // ARGB32 makes pixel() comparable with qRgb, which carries alpha 255, and Grayscale8 makes
        // each scanLine byte one depth value.
        colour = colour.convertToFormat(QImage::Format_ARGB32);
        depth = depth.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < colour.width(); ++x) {
                int index = views[k].colour.RowFromTop(y)[x];
                int d = views[k].depth.RowFromTop(y)[x];
                EXPECT_EQ(depth.scanLine(y)[x], d);
                if (d == 255)
                    EXPECT_EQ(qAlpha(colour.pixel(x, y)), 0);
                else
                    EXPECT_EQ(colour.pixel(x, y), qRgb(index, 255 - index, 3));
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(out + "/frame_02.png"));  // the missing view is empty

    std::string missing =
        std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli sprite '" + path + "' 101 '" + out + "' 2> /dev/null";
    // Id 101 has no SPR2 resource in the file, so the command must fail.
    EXPECT_NE(std::system(missing.c_str()), 0);
    std::filesystem::remove_all(folder);
}
