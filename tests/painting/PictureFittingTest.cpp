/*
 * Tests the size and position arithmetic used to fit a picture. CoverSize finds the smallest size
 * that covers the crop. BiggerSize and SmallerSize step by a tenth. NeedsFitting and FittedSize
 * shrink a picture into a 593 x 385 area placed at (51, 27). The remaining helpers clamp, centre
 * and place the crop, and AutoresizeCrop chains fitting, covering and centring. kCrop is a 128 x
 * 86 crop, and Text renders an optional size so failures print readably.
 */
#include "painting/PictureFitting.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

using painting::Point;
using painting::Size;

namespace {

// The 128 x 86 crop that most cases below are measured against.
constexpr Size kCrop{128, 86};

std::string Text(std::optional<Size> size)
{
    return size ? std::to_string(size->width) + "x" + std::to_string(size->height) : "none";
}

}  // namespace

TEST(PictureFitting, CoverSizeIsTheSmallestThatCoversTheCrop)
{
    struct Case {
        Size picture, crop;
        std::optional<Size> expected;
    };
    // The width starts at the crop width and grows until the height at the picture's aspect,
    // rounded down, reaches the crop height. For 593 x 385, a width of 132 gives 85 and 133 gives
    // 86, so the result is 133 x 86. An empty picture, or a crop no width can cover, gives none
    // instead of looping forever.
    const Case cases[] = {
        {{100, 50}, kCrop, Size{172, 86}},
        {{128, 86}, kCrop, Size{128, 86}},
        {{593, 385}, kCrop, Size{133, 86}},
        {{50, 400}, kCrop, Size{128, 1024}},  // tall pictures start at the crop width
        {{0, 0}, kCrop, std::nullopt},        // no picture: no endless search
        {{10, 0}, kCrop, std::nullopt},
        {{100, 50}, {128, INT_MAX}, std::nullopt},  // a crop no width covers: no endless search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.picture));
        EXPECT_EQ(Text(painting::CoverSize(c.picture, c.crop)), Text(c.expected));
    }
}

TEST(PictureFitting, MakeBiggerAndSmallerStayWithinTheirLimits)
{
    struct Case {
        const char* name;
        Size picture;
        std::optional<Size> bigger, smaller;
    };
    // Sizes change by a factor of 1.1 or 0.9, rounded down: 128 x 86 grows to 140 x 94. Growth is
    // refused past 593 wide (540 would become 594) or past 386 high (352 would become 387).
    // Shrinking is refused below the crop, as 400 x 95 would drop to 85 high. Anything larger than
    // the area comes back as 593 x 385.
    const Case cases[] = {
        {"ordinary", {300, 200}, Size{330, 220}, Size{270, 180}},
        {"540 wide cannot grow", {540, 300}, std::nullopt, Size{486, 270}},
        {"height 386 is still allowed", {300, 351}, Size{330, 386}, Size{270, 315}},
        {"height 387 is not", {300, 352}, std::nullopt, Size{270, 316}},
        {"just the crop cannot shrink", {128, 86}, Size{140, 94}, std::nullopt},
        {"too low to shrink", {400, 95}, Size{440, 104}, std::nullopt},
        {"oversized shrinks within the area", {700, 500}, std::nullopt, Size{593, 385}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(painting::BiggerSize(c.picture)), Text(c.bigger));
        EXPECT_EQ(Text(painting::SmallerSize(c.picture, kCrop)), Text(c.smaller));
    }
}

TEST(PictureFitting, FittingKeepsTheAspectWithinTheArea)
{
    struct Case {
        Size picture;
        bool needs;
        Size fitted;
    };
    // The limiting side decides the result. 1000 x 500 is width-bound, giving 593 x 296. 500 x
    // 1000 is height-bound, giving 192 x 385. 400 x 390 is only too tall, so it narrows to 394 x
    // 385.
    const Case cases[] = {
        {{1000, 500}, true, {593, 296}}, {{500, 1000}, true, {192, 385}}, {{600, 300}, true, {593, 296}},
        {{400, 390}, true, {394, 385}},  {{593, 385}, false, {593, 385}}, {{1186, 770}, true, {593, 385}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.picture));
        EXPECT_EQ(painting::NeedsFitting(c.picture), c.needs);
        EXPECT_EQ(Text(painting::FittedSize(c.picture)), Text(c.fitted));
    }
    // Centring is measured within the area at (51, 27): (51 + (593 - 172) / 2, 27 + (385 - 86) /
    // 2), rounded down, is (261, 176).
    EXPECT_EQ(painting::CentredPosition({172, 86}), (Point{261, 176}));
    EXPECT_EQ(painting::CentredPosition({593, 385}), (Point{51, 27}));
}

TEST(PictureFitting, CropIsClampedAtEveryEdge)
{
    // On 300 x 200 with the crop, the largest corner is (300 - 128, 200 - 86) = (172, 114).
    const Size picture{300, 200};
    struct Case {
        const char* name;
        Point offset, expected;
    };
    const Case cases[] = {
        {"inside", {10, 20}, {10, 20}},
        {"left of the picture", {-1, 20}, {0, 20}},
        {"above it", {10, -5}, {10, 0}},
        {"past the right edge", {173, 20}, {172, 20}},
        {"past the bottom edge", {10, 115}, {10, 114}},
        {"at the far corner", {172, 114}, {172, 114}},
        {"far outside", {1000, -1000}, {172, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(painting::ClampCrop(c.offset, picture, kCrop), c.expected);
    }
    // The centred crop is ((172 - 128) / 2, 0) = (22, 0).
    EXPECT_EQ(painting::CentredCrop({172, 86}, kCrop), (Point{22, 0}));
    // The frame position is the picture position plus the crop offset, less 2 on each axis: 261 +
    // 22 - 2 = 281 and 176 + 0 - 2 = 174.
    EXPECT_EQ(painting::CropFramePosition({261, 176}, {22, 0}), (Point{281, 174}));
    // The point (400, 250), taken relative to the picture at (261, 176), is (139, 74). Taking off
    // half the crop, (64, 43), gives the corner (75, 31).
    EXPECT_EQ(painting::CropCentredOn({400, 250}, {261, 176}, kCrop), (Point{75, 31}));
}

// Where Autoresize leaves a picture, for the wizard and the command line alike: fitted into
// the area first, then the smallest size covering the crop, the crop in its middle.
TEST(PictureFitting, AutoresizeCoversTheCropAndCentresIt)
{
    struct Case {
        const char* name;
        Size natural;
        std::optional<painting::PictureFit> expected;
    };
    // 1600 x 1200 first fits the area. At its 4:3 aspect the crop width 128 gives a height of 96,
    // and centring gives (0, (96 - 86) / 2) = (0, 5). A 50 x 100 picture covers at 128 x 256, with
    // its crop at (0, 85).
    const Case cases[] = {
        {"a photo larger than the area", {1600, 1200}, painting::PictureFit{{128, 96}, {0, 5}}},
        {"a wide strip, enlarged", {100, 50}, painting::PictureFit{{172, 86}, {22, 0}}},
        {"a tall one", {50, 100}, painting::PictureFit{{128, 256}, {0, 85}}},
        {"no pixels", {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<painting::PictureFit> fit = painting::AutoresizeCrop(c.natural, kCrop);
        ASSERT_EQ(fit.has_value(), c.expected.has_value());
        if (!fit)
            continue;
        EXPECT_EQ(Text(fit->picture), Text(c.expected->picture));
        EXPECT_EQ(fit->crop.x, c.expected->crop.x);
        EXPECT_EQ(fit->crop.y, c.expected->crop.y);
    }
}
