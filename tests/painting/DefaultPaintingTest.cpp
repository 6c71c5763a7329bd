/*
 * Tests how a new painting's design is built from stored values laid over the built-in painting,
 * using a temporary program folder with two style files and two texture bitmaps. SetUp writes the
 * files and scans them into a style list and a texture list. Each test then calls Default, which
 * hands the stored values, the folder and both lists to DefaultPainting. PassedOverDefaults is
 * checked alongside it: it gives one note for each stored value that was refused. The last test
 * feeds StoredCatalog's output back through Default to show a catalog survives the round trip.
 */
#include "painting/DefaultPainting.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Two styles, the second with a frame colour of its own, and two textures.
class DefaultPaintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty path would turn Folder() + "/Textures" into the root folder's "/Textures", so
        // the test stops here rather than write there.
        ASSERT_FALSE(m_folder.Path().empty());
        std::filesystem::create_directories(Folder() + "/Textures");
        // Both styles use CRLF lines. Width is the key that becomes cropWidth, so Landscape's crop
        // is 120 and Portrait's is 60. Only Portrait names a frame colour, 6.
        std::ofstream(Folder() + "/Landscape.PCS") << "[Texture]\r\nWidth=120\r\n";
        std::ofstream(Folder() + "/Portrait.PCS") << "[Texture]\r\nWidth=60\r\n[Frame]\r\nColor=6\r\n";
        // Each texture needs only to exist and be listed, so two bytes of content are enough.
        for (const char* texture : {"Metal", "WoodMd"})
            std::ofstream(Folder() + "/Textures/" + texture + ".bmp") << "BM";
        // Scanning must follow the writes, because the lists are filled from what is on disk at
        // this moment.
        painting::ScanStyles(Folder(), m_styles);
        painting::ScanTextures(Folder(), m_textures);
        // If either scan found fewer files, every later comparison would be made against short
        // lists, so SetUp fails here instead.
        ASSERT_EQ(m_styles.entries.size(), 2u);
        ASSERT_EQ(m_textures.names.size(), 2u);
    }

    std::string Folder() const { return m_folder.Path(); }
    // Supplies the fixture's folder and lists, so each test states only the stored values.
    painting::PaintingSpec Default(const platform::NewPaintingValues& stored) const
    {
        return painting::DefaultPainting(stored, Folder(), m_styles, m_textures);
    }

    TempFolder m_folder{"default-painting"};
    painting::StyleList m_styles;
    painting::TextureList m_textures;
};

TEST_F(DefaultPaintingTest, NothingStoredIsTheBuiltInPaintingInTheFirstStyle)
{
    // With nothing stored, the style is the first one scanned. Landscape sorts before Portrait, so
    // it is Landscape. Every other field comes from kDefaultPainting.
    const painting::PaintingSpec design = Default({});
    EXPECT_EQ(design.style.name, "Landscape");
    EXPECT_EQ(design.style.cropWidth, 120);
    // -1 is the marker for using the style's own frame colour rather than a chosen one.
    EXPECT_EQ(design.colourIndex, -1) << "the style's own";
    EXPECT_EQ(design.texture, painting::kDefaultPainting.texture);
    EXPECT_EQ(design.catalog.title, painting::kDefaultPainting.catalog.title);
    EXPECT_EQ(design.catalog.price, painting::kDefaultPainting.catalog.price);
    EXPECT_EQ(design.catalog.description, painting::kDefaultPainting.catalog.description);
    EXPECT_EQ(design.viewAngles.azimuth, painting::kDefaultPainting.viewAngles.azimuth);
    // Nothing stored means nothing was refused, so there are no notes.
    EXPECT_TRUE(painting::PassedOverDefaults({}, m_styles, m_textures).empty());
}

TEST_F(DefaultPaintingTest, StoredValuesAreLaidOverTheBuiltInOnes)
{
    // The style is matched whatever its case, but the design takes the spelling found on disk.
    const painting::PaintingSpec design = Default({.style = "portrait",  // as the disk spells it
                                                   .colour = "4",
                                                   .texture = "Metal",
                                                   .title = "Caf\u00e9 at night",
                                                   .price = "15000",
                                                   .description = ""});
    EXPECT_EQ(design.style.name, "Portrait");
    EXPECT_EQ(design.style.cropWidth, 60) << "the style is applied";
    // The chosen colour 4 overrides Portrait's own 6, both in the field and in FrameColourIndex.
    EXPECT_EQ(design.colourIndex, 4);
    EXPECT_EQ(painting::FrameColourIndex(design), 4);
    EXPECT_EQ(design.texture, "Metal");
    // The title arrives as UTF-8, where é is two bytes. The catalog holds it as the single Latin-1
    // byte 0xE9.
    EXPECT_EQ(design.catalog.title, "Caf\xe9 at night") << "kept in Latin-1";
    // 15000 is the highest price accepted; 15001 is refused in the next test.
    EXPECT_EQ(design.catalog.price, 15000);
    // An empty description replaces the built-in one instead of counting as absent.
    EXPECT_EQ(design.catalog.description, "") << "an empty text is a text";
}

// Each value that no longer fits gives the built-in one and a line saying why; the others
// still count.
TEST_F(DefaultPaintingTest, AValueThatNoLongerFitsGivesTheBuiltInOne)
{
    // Each case stores one value just past its limit: colours run 0 to 8, prices 0 to 15000,
    // titles up to 39 characters and descriptions up to 299. A null reason means only the start of
    // the note is checked, because the euro sign has no Latin-1 byte.
    const struct {
        const char* name;
        platform::NewPaintingValues stored;
        const char* reason;
    } cases[] = {
        {"style removed", {.style = "Square"}, "the style \"Square\" is no longer installed"},
        {"texture removed", {.texture = "Gold"}, "the texture \"Gold\" is no longer installed"},
        {"colour past the table", {.colour = "9"}, "the frame colour \"9\" is not a number from 0 to 8"},
        {"colour not a number", {.colour = "red"}, "the frame colour \"red\" is not a number from 0 to 8"},
        {"price too high", {.price = "15001"}, "the price \"15001\" is not a number from 0 to 15000"},
        {"price negative", {.price = "-5"}, "the price \"-5\" is not a number from 0 to 15000"},
        {"title too long", {.title = std::string(40, 'T')}, "the title is longer than 39 characters"},
        {"description too long",
         {.description = std::string(300, 'D')},
         "the description is longer than 299 characters"},
        {"title outside Latin-1", {.title = "\u20ac100"}, nullptr},
    };
    // Built once from empty values. Every case must match it field by field, so a refused value
    // falls back to the built-in one completely.
    const painting::PaintingSpec builtIn = Default({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const painting::PaintingSpec design = Default(c.stored);
        EXPECT_EQ(design.style.name, builtIn.style.name);
        EXPECT_EQ(design.colourIndex, builtIn.colourIndex);
        EXPECT_EQ(design.texture, builtIn.texture);
        EXPECT_EQ(design.catalog.title, builtIn.catalog.title);
        EXPECT_EQ(design.catalog.price, builtIn.catalog.price);
        EXPECT_EQ(design.catalog.description, builtIn.catalog.description);
        // Exactly one note per case, because only one value is stored in each.
        const std::vector<std::string> notes = painting::PassedOverDefaults(c.stored, m_styles, m_textures);
        ASSERT_EQ(notes.size(), 1u);
        if (c.reason)
            EXPECT_EQ(notes[0], c.reason);
        else
            EXPECT_TRUE(notes[0].starts_with("the title ")) << notes[0];
    }
}

TEST_F(DefaultPaintingTest, TheStoredFormOfACatalogReadsBackAsItWas)
{
    // Covers the lowest price, 0, a Latin-1 byte and a CRLF inside the description. All three must
    // read back unchanged after StoredCatalog and DefaultPainting.
    const painting::Catalog catalog{.title = "Caf\xe9", .price = 0, .description = "Two\r\nlines"};
    const painting::PaintingSpec design = Default(painting::StoredCatalog(catalog));
    EXPECT_EQ(design.catalog.title, catalog.title);
    EXPECT_EQ(design.catalog.price, 0);
    EXPECT_EQ(design.catalog.description, catalog.description);
}

}  // namespace
