// The program's resources as the screen, the dialogs and the sound code will load them.

#include "platform/resources/Resources.h"

#include <QFontDatabase>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Bitmap {
    const char* name;
    int width, height;
    bool keyed;  // drawn with black as the colour key
};

// Every bitmap of the screen layout, the assistant and the dialogs, at the size the layout
// positions it by.
const Bitmap kBitmaps[] = {
    {"INT_BKG", 700, 560, false},
    {"EXIT1", 50, 50, true},
    {"EXIT2", 50, 50, true},
    {"BUTTONUP", 125, 41, true},
    {"BUTTONDOWN", 124, 41, true},
    {"WELL", 133, 43, true},
    {"SCROLLLEFT1", 8, 49, true},
    {"SCROLLLEFT2", 8, 49, true},
    {"SCROLLRIGHT1", 8, 49, true},
    {"SCROLLRIGHT2", 8, 49, true},
    {"EASEL1", 110, 192, true},
    {"EASEL2", 110, 192, true},
    {"EASEL3", 110, 192, true},
    {"EASEL4", 110, 192, true},
    {"GILOHEYT1", 150, 262, true},
    {"GILOHEYT2", 150, 262, true},
    {"GILOHEYT3", 150, 262, true},
    {"GILOHEY1", 150, 262, true},
    {"GILOHEY2", 150, 262, true},
    {"GILOHEY3", 150, 262, true},
    {"GILOHEY4", 150, 262, true},
    {"GILOGETPAINT", 119, 176, true},
    {"GILOPAINTREACH", 119, 176, true},
    {"GILOPAINTUP", 119, 176, true},
    {"GILOPAINTMID", 119, 176, true},
    {"GILOPAINTDOWN", 119, 176, true},
    {"GILOTIPBOX", 412, 207, true},
    {"GILOTIPBOXOK", 101, 42, true},
    {"267", 640, 480, false},
    {"Preview", 220, 259, false},
    {"OKU", 131, 40, false},
    {"OKD", 131, 40, false},
    {"OKF", 131, 40, false},
    {"OKX", 131, 40, false},
    {"CANCELU", 131, 40, false},
    {"CANCELD", 131, 40, false},
    {"CANCELF", 131, 40, false},
    {"CANCELX", 131, 40, false},
    {"HELPU", 131, 40, false},
    {"HELPD", 131, 40, false},
    {"HELPF", 131, 40, false},
    {"HELPX", 131, 40, false},
};

// The screen works in RGB565, where every colour this dark becomes the black colour key.
bool IsKey565(QRgb c) { return (qRed(c) >> 3) == 0 && (qGreen(c) >> 2) == 0 && (qBlue(c) >> 3) == 0; }

// Counts the pixels of a rectangle (right and bottom exclusive) that would show as transparent.
int KeyPixels(const QImage& image, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += IsKey565(image.pixel(x, y));
    return count;
}

double Luminance(QRgb c) { return 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c); }

TEST(Resources, EveryBitmapHasItsLayoutSize)
{
    for (const Bitmap& b : kBitmaps) {
        SCOPED_TRACE(b.name);
        QImage image = platform::ResourceImage(b.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), b.width);
        EXPECT_EQ(image.height(), b.height);
        // Bitmap resources are plain 24-bit pictures, as the surfaces load them.
        std::optional<QByteArray> bytes = platform::ResourceBytes(b.name);
        ASSERT_TRUE(bytes && bytes->size() > 30);
        EXPECT_EQ(bytes->left(2), QByteArray("BM"));
        EXPECT_EQ(uint8_t((*bytes)[28]), 24);
    }
}

TEST(Resources, NamesAreFoundWithoutRegardToCase)
{
    EXPECT_FALSE(platform::ResourceImage("int_bkg").isNull());
    EXPECT_FALSE(platform::ResourceImage("preview").isNull());
    EXPECT_FALSE(platform::ResourceImage(267).isNull());
    EXPECT_TRUE(platform::ResourceBytes("Click").has_value());
}

TEST(Resources, TransparentPartsArePureBlackAndOpaquePartsNeverTurnIntoTheKey)
{
    for (const Bitmap& b : kBitmaps) {
        SCOPED_TRACE(b.name);
        QImage image = platform::ResourceImage(b.name).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        int nearKey = 0, key = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb c = image.pixel(x, y);
                bool black = (c & 0xffffff) == 0;
                key += black;
                nearKey += !black && IsKey565(c);
            }
        // A dark pixel that is not exactly black would turn transparent on a 16-bit screen
        // although it was meant to be seen, and an unkeyed picture has no transparency at all.
        EXPECT_EQ(nearKey, 0);
        if (!b.keyed) {
            EXPECT_EQ(key, 0);
            continue;
        }
        // Every keyed element has a shaped outline: its corners are transparent.
        for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                              QPoint(image.width() - 1, image.height() - 1)}) {
            EXPECT_EQ(image.pixel(corner) & 0xffffff, 0u) << corner.x() << "," << corner.y();
        }
    }
}

TEST(Resources, ButtonLabelAreasAreOpaque)
{
    // The labels are drawn at run time into these rectangles; wherever they fall, the button
    // face must be there to carry them.
    struct Case {
        const char* name;
        int left, top, rightInset, bottomInset;
    } cases[] = {
        {"BUTTONUP", 15, 7, 15, 7},
        {"BUTTONDOWN", 17, 9, 17, 9},  // side buttons
        {"BUTTONUP", 3, 7, 0, 7},
        {"BUTTONDOWN", 3, 9, 0, 9},  // centre and step-3 buttons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.left));
        QImage image = platform::ResourceImage(c.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(KeyPixels(image, c.left, c.top, image.width() - c.rightInset, image.height() - c.bottomInset), 0);
    }
}

TEST(Resources, TipBoxCarriesItsTextAndItsOkButton)
{
    QImage box = platform::ResourceImage("GILOTIPBOX");
    ASSERT_FALSE(box.isNull());
    // The tip text is drawn in white at (106, 25)-(398, 138): opaque and dark enough to read.
    EXPECT_EQ(KeyPixels(box, 106, 25, 398, 138), 0);
    double brightest = 0;
    for (int y = 25; y < 138; ++y)
        for (int x = 106; x < 398; ++x)
            brightest = std::max(brightest, Luminance(box.pixel(x, y)));
    EXPECT_LT(brightest, 110);
    // The pressed OK lies over the box's own OK at (155, 150); its face is opaque.
    QImage ok = platform::ResourceImage("GILOTIPBOXOK");
    ASSERT_FALSE(ok.isNull());
    EXPECT_EQ(KeyPixels(ok, 10, 10, 91, 34), 0);
    EXPECT_EQ(KeyPixels(box, 165, 160, 246, 184), 0);
}

TEST(Resources, BackgroundLeavesRoomForPicturesAndWhiteText)
{
    QImage bg = platform::ResourceImage("INT_BKG");
    ASSERT_FALSE(bg.isNull());
    auto meanAndMax = [&](QRect r) {
        double sum = 0, max = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                double l = Luminance(bg.pixel(x, y));
                sum += l;
                max = std::max(max, l);
            }
        return std::pair(sum / (r.width() * r.height()), max);
    };
    // The picture area is calm and dark, whatever picture is shown over it.
    auto [pictureMean, pictureMax] = meanAndMax(QRect(QPoint(40, 17), QPoint(654, 421)));
    EXPECT_LT(pictureMean, 80);
    EXPECT_LT(pictureMax, 160);
    // The status text's first lines are white with a dark shadow.
    auto [statusMean, statusMax] = meanAndMax(QRect(QPoint(130, 440), QPoint(570, 464)));
    EXPECT_LT(statusMean, 50);
    EXPECT_LT(statusMax, 110);
}

uint32_t U32(const QByteArray& b, int at)
{
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

TEST(Resources, SoundsAreMono16BitPcmAt22050)
{
    const std::pair<const char*, uint32_t> sounds[] = {{"CLICK", 2360}, {"FINISHED", 297526}, {"NIMOS", 286804}};
    for (auto& [name, dataBytes] : sounds) {
        SCOPED_TRACE(name);
        std::optional<QByteArray> wav = platform::ResourceBytes(name);
        ASSERT_TRUE(wav.has_value());
        ASSERT_EQ(wav->size(), 44 + int(dataBytes));
        EXPECT_EQ(wav->mid(0, 4), QByteArray("RIFF"));
        EXPECT_EQ(U32(*wav, 4), uint32_t(wav->size() - 8));
        EXPECT_EQ(wav->mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(U32(*wav, 16), 16u);
        EXPECT_EQ(U16(*wav, 20), 1);  // PCM
        EXPECT_EQ(U16(*wav, 22), 1);  // mono
        EXPECT_EQ(U32(*wav, 24), 22050u);
        EXPECT_EQ(U32(*wav, 28), 44100u);
        EXPECT_EQ(U16(*wav, 32), 2);
        EXPECT_EQ(U16(*wav, 34), 16);
        EXPECT_EQ(wav->mid(36, 4), QByteArray("data"));
        EXPECT_EQ(U32(*wav, 40), dataBytes);
        // Not silence.
        int loud = 0;
        for (int i = 44; i + 1 < wav->size(); i += 2)
            loud += std::abs(int16_t(U16(*wav, i))) > 8000;
        EXPECT_GT(loud, 10);
    }
}

TEST(Resources, AboutAnimationLoopsThroughItsFrames)
{
    std::optional<QByteArray> gif = platform::ResourceBytes(251);
    ASSERT_TRUE(gif.has_value());
    QBuffer buffer(&*gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    ASSERT_TRUE(reader.canRead());
    EXPECT_GT(reader.imageCount(), 10);
    EXPECT_EQ(reader.loopCount(), -1);  // forever
    // Every frame decodes whole: a broken LZW stream shows up as a short or failed frame.
    QImage first = reader.read();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(72, 56));
    int frames = 1;
    while (reader.canRead()) {
        QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull()) << reader.errorString().toStdString();
        ++frames;
    }
    EXPECT_EQ(frames, reader.imageCount());
}

TEST(Resources, IconAndInterfaceFont)
{
    QImage icon = platform::ResourceImage(128);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_GE(icon.width(), 32);

    int argc = 1;
    char name[] = "resources_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    std::optional<QByteArray> font = platform::ResourceBytes("ComicNeue-Regular");
    ASSERT_TRUE(font.has_value());
    int id = QFontDatabase::addApplicationFontFromData(*font);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains("Comic Neue"));
}

}  // namespace
