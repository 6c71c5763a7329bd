/*
 * Tests how .PCS style files are read into a PaintingStyle by ApplyStyle. It covers defaults for
 * missing keys, how keys are matched, how out-of-range sizes are held within limits and logged,
 * how style and texture folders are scanned, and the frame colour table with its index stepping.
 * The fixture gives each test its own temporary folder, with a Textures subfolder, and removes it
 * afterwards. Write stores text in binary mode so line endings reach the parser exactly as given.
 */
#include "painting/PaintingStyles.h"
#include "painting/PictureFitting.h"
#include "foundation/RunLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PaintingStylesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test so tests never share files. Any folder left from an earlier
        // run is removed before it is recreated.
        m_folder = std::filesystem::temp_directory_path()
            / ("styles-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "Textures");
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    std::string Folder() const { return m_folder.string(); }

    std::filesystem::path m_folder;
    painting::PaintingStyle m_style;
};

TEST_F(PaintingStylesTest, MissingKeysGiveTheDefaults)
{
    // Only SizeX is given. The expected values show the other defaults: 128 high, a 128 x 86 crop,
    // "*" for each file name, no mirror and colour 0.
    Write("Bare.PCS", "[Texture]\r\nSizeX=256\r\n");
    painting::ApplyStyle(m_style, Folder(), "Bare");
    const painting::PaintingStyle& style = m_style;
    EXPECT_EQ(style.name, "Bare");
    EXPECT_EQ(style.textureWidth, 256);
    EXPECT_EQ(style.textureHeight, 128);
    EXPECT_EQ(style.cropWidth, 128);
    EXPECT_EQ(style.cropHeight, 86);
    EXPECT_EQ(style.defaultPicture, "*");
    EXPECT_EQ(style.pictureMesh, "*");
    EXPECT_EQ(style.frameMesh, "*");
    EXPECT_FALSE(style.mirror);
    EXPECT_EQ(style.colourIndex, 0);

    // A missing file: all defaults, the name still taken.
    painting::ApplyStyle(m_style, Folder(), "Missing");
    EXPECT_EQ(m_style.name, "Missing");
    EXPECT_EQ(m_style.textureWidth, 128);
}

TEST_F(PaintingStylesTest, OnlyLRFlipOneMirrors)
{
    const struct {
        const char* value;
        bool mirror;
    } cases[] = {{"1", true}, {"2", false}, {"0", false}, {"-1", false}, {"yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Starting from the opposite value proves ApplyStyle wrote the field, instead of leaving
        // it as it was.
        m_style.mirror = !c.mirror;
        Write("Flip.PCS", std::string("[Texture]\nLRFlip=") + c.value + "\n");
        painting::ApplyStyle(m_style, Folder(), "Flip");
        EXPECT_EQ(m_style.mirror, c.mirror);
    }
}

TEST_F(PaintingStylesTest, ReadsEveryKeyOfAStyle)
{
    // Sections and keys are written in mixed case and still found. The [Picture] Selection key is
    // the list's preview, and is not the style's default picture.
    Write("Tall.PCS",
          "[picture]\nselection=Prev.bmp\n[TEXTURE]\nDefault=Pic.bmp\nLRFlip=1\nSizeX=64\nSizeY=256\n"
          "Width=60\nHeight=200\n[Models]\nPicture=PicMesh\nFrame=FrameMesh\n[Frame]\nColor=7\n");
    painting::ApplyStyle(m_style, Folder(), "Tall");
    const painting::PaintingStyle& s = m_style;
    EXPECT_EQ(s.defaultPicture, "Pic.bmp");
    EXPECT_EQ(s.pictureMesh, "PicMesh");
    EXPECT_EQ(s.frameMesh, "FrameMesh");
    EXPECT_TRUE(s.mirror);
    EXPECT_EQ(s.textureWidth, 64);
    EXPECT_EQ(s.textureHeight, 256);
    EXPECT_EQ(s.cropWidth, 60);
    EXPECT_EQ(s.cropHeight, 200);
    EXPECT_EQ(s.colourIndex, 7);

    // An index outside the nine colours would read past the table.
    for (const char* colour : {"9", "-1", "1000"}) {
        SCOPED_TRACE(colour);
        Write("Odd.PCS", std::string("[Frame]\nColor=") + colour + "\n");
        painting::ApplyStyle(m_style, Folder(), "Odd");
        EXPECT_EQ(m_style.colourIndex, 0);
    }
}

TEST_F(PaintingStylesTest, SizesOutOfReachAreKeptWithinItAndLogged)
{
    // The log is written to the start folder, so the file read back below sits in this test's
    // folder.
    foundation::SetStartFolder(Folder());
    foundation::StartLog("Log Started");
    struct Case {
        const char* text;
        int textureWidth, textureHeight, cropWidth, cropHeight;
    };
    // Huge values are held to kMaxTextureSide and the fit area. Zero and negative values become 1.
    // A crop larger than its texture shrinks to the texture's size, so 128 x 86 becomes 64 x 32.
    const Case cases[] = {
        {"SizeX=2000000000\nSizeY=2147483647\nWidth=2147483647\nHeight=2147483647\n", painting::kMaxTextureSide,
         painting::kMaxTextureSide, painting::kFitWidth, painting::kFitHeight},
        {"SizeX=0\nSizeY=-7\nWidth=-1\nHeight=0\n", 1, 1, 1, 1},
        {"SizeX=64\nSizeY=32\nWidth=128\nHeight=86\n", 64, 32, 64, 32},  // crop within the texture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("Huge.PCS", std::string("[Texture]\n") + c.text);
        painting::ApplyStyle(m_style, Folder(), "Huge");
        EXPECT_EQ(m_style.textureWidth, c.textureWidth);
        EXPECT_EQ(m_style.textureHeight, c.textureHeight);
        EXPECT_EQ(m_style.cropWidth, c.cropWidth);
        EXPECT_EQ(m_style.cropHeight, c.cropHeight);
    }
    std::ifstream log(m_folder / "PICT_Log.txt");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(log, line))
        lines.push_back(line.substr(0, line.find('\r')));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Painting style value out of range:");
    // The first clamped key is logged under a heading with its value and its replacement; 1024 is
    // the texture side that replaced it.
    EXPECT_EQ(lines[2], "SizeX=2000000000, using 1024");
}

TEST_F(PaintingStylesTest, ScanListsStylesInOrderWithTheirPreviews)
{
    // A lower-case .pcs extension still counts, and the .txt file is ignored. Sorting ignores
    // case, which puts Alpha before beta before Gamma. The current index is reset from 5 to 0, and
    // a style without a Selection key gets the preview "*".
    Write("beta.pcs", "[Picture]\nSelection=B.bmp\n");
    Write("Alpha.PCS", "[Picture]\nSelection=A.bmp\n");
    Write("Gamma.PCS", "");
    Write("NotAStyle.txt", "");
    painting::StyleList list;
    list.current = 5;
    painting::ScanStyles(Folder(), list);
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.current, 0);
    EXPECT_EQ(list.entries[0].name, "Alpha");
    EXPECT_EQ(list.entries[0].preview, "A.bmp");
    EXPECT_EQ(list.entries[1].name, "beta");
    EXPECT_EQ(list.entries[1].preview, "B.bmp");
    EXPECT_EQ(list.entries[2].preview, "*");
}

TEST_F(PaintingStylesTest, ListsStopAtTwenty)
{
    // 25 of each are written, and only the first 20 in name order are listed: S00 through S19,
    // with T00 first.
    for (int i = 0; i < 25; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "S%02d.PCS", i);
        Write(name, "");
        std::snprintf(name, sizeof name, "Textures/T%02d.bmp", i);
        Write(name, "");
    }
    painting::StyleList styles;
    painting::ScanStyles(Folder(), styles);
    ASSERT_EQ(styles.entries.size(), 20u);
    EXPECT_EQ(styles.entries.back().name, "S19");
    painting::TextureList textures;
    painting::ScanTextures(Folder(), textures);
    ASSERT_EQ(textures.names.size(), 20u);
    EXPECT_EQ(textures.names.front(), "T00");
}

TEST(FrameColours, TableAndCycle)
{
    const painting::ColourTable& table = painting::kFrameColours;
    EXPECT_FLOAT_EQ(table[0].red, 0.05f);
    EXPECT_FLOAT_EQ(table[5].green, 0.65f);
    EXPECT_FLOAT_EQ(table[7].blue, 0.45f);

    int index = 0;
    std::vector<int> seen;
    // Stepping goes 1 to 8 and then wraps to 0, so the table holds nine colours.
    for (int i = 0; i < 10; ++i) {
        index = painting::NextColourIndex(index);
        seen.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));

    // WrapIndex wraps in both directions: 0 - 1 in 4 gives 3, and 3 + 1 gives 0. A count of 0
    // returns 0.
    EXPECT_EQ(painting::WrapIndex(0, -1, 4), 3);
    EXPECT_EQ(painting::WrapIndex(3, 1, 4), 0);
    EXPECT_EQ(painting::WrapIndex(0, -1, 0), 0);  // no styles: the arrows do nothing
}

}  // namespace
