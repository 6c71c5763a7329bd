/*
 * Tests the reader for style files in the private profile form: sections in brackets and key=value
 * lines. It checks that section and key names match whatever their case, values are trimmed,
 * quotes are removed, the first copy of a duplicate key wins, and lines without '=' are skipped.
 * It also checks that a missing section, key or file gives the caller's default, and that a size
 * limit on GetString truncates the text.
 */
#include "painting/ProfileFile.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileFile, FollowsThePrivateProfileRules)
{
    const painting::ProfileFile file = painting::ProfileFile::Parse("; comment\r\n"
                                                          "[Texture]\r\n"
                                                          "  SizeX = 256 \r\n"
                                                          "Default=\"My Picture.bmp\"\r\n"
                                                          "sizex=512\r\n"  // a later duplicate key is not seen
                                                          "Broken line without equals\r\n"
                                                          "Height=abc\r\n"
                                                          "Width=-12\r\n"
                                                          "[models]\n"
                                                          "Picture=Pic\n");
    const struct {
        const char* section;
        const char* key;
        int expected;
    } ints[] = {{"Texture", "SizeX", 256}, {"TEXTURE", "sizex", 256}, {"Texture", "SizeY", 128},
                {"Texture", "Height", 0},  {"Texture", "Width", -12}, {"Nothing", "SizeX", 128}};
    for (const auto& c : ints) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(file.GetInt(c.section, c.key, 128), c.expected);
    }
    // The quotes around the value are removed, and the spaces inside them are kept.
    EXPECT_EQ(file.GetString("texture", "DEFAULT", "*"), "My Picture.bmp");
    // The [models] section ends its lines with LF only and is still read.
    EXPECT_EQ(file.GetString("Models", "Picture", "*"), "Pic");
    EXPECT_EQ(file.GetString("Models", "Frame", "*"), "*");
    // A limit of 5 returns at most 4 characters, "My P".
    EXPECT_EQ(file.GetString("Texture", "Default", "*", 5), "My P");
}

TEST(ProfileFile, MissingFileGivesDefaults)
{
    const painting::ProfileFile file = painting::ProfileFile::Load("/no/such/folder/Style.PCS");
    EXPECT_EQ(file.GetString("Picture", "Selection", "*"), "*");
    EXPECT_EQ(file.GetInt("Texture", "Height", 86), 86);
}

}  // namespace
