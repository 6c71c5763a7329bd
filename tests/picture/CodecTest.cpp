// The codec binding with the real libpixlode.so, and the program's stream callbacks.

#include "BuildPaths.h"
#include "picture/CodecBinding.h"
#include "picture/CodecStreams.h"
#include "foundation/GAlloc.h"
#include "pixlode/PixlodeApi.h"
#include "platform/library/DynamicLibrary.h"

#include "TestJpeg.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using testsupport::ProgramFolder;

using testsupport::CurrentFolder;

// Reads the index-th 32-bit word at byte offset 4 × index through memcpy, which avoids unaligned
// and aliasing access. The value is in native byte order.
int32_t Word(const void* block, int index)
{
    int32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(block) + 4 * index, 4);
    return value;
}

TEST(PlainEntryName, DropsDecoration)
{
    struct Case {
        const char* exported;
        const char* plain;
    };
    // The decoration is dropped only when a leading underscore and a trailing @ with digits are
    // both present. "_not_decorated" has no @ and "name@" has no leading underscore, so both stay
    // as they are.
    const Case cases[] = {
        {"_PIXLODE_gopen@8", "PIXLODE_gopen"}, {"_PIXLODE_open@16", "PIXLODE_open"},
        {"_PIXLODE_init@0", "PIXLODE_init"},   {"PIXLODEabout", "PIXLODEabout"},
        {"_not_decorated", "_not_decorated"},  {"name@", "name@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exported);
        EXPECT_EQ(platform::PlainEntryName(c.exported), c.plain);
    }
}

TEST(CodecBinding, MissingLibraryDoesNotBind)
{
    ProgramFolder folder(false);
    CurrentFolder current(folder.path);
    EXPECT_EQ(picture::BindCodec(), 0);
    EXPECT_FALSE(picture::CodecBound());
    // The starting value is non-null; only the return value is checked here.
    void* place = reinterpret_cast<void*>(1);
    EXPECT_EQ(picture::PixlodeOpen(&place, nullptr, "x"), 0);  // wrappers without a library give 0
    EXPECT_EQ(picture::PixlodeGopen("x", nullptr), nullptr);
}

TEST(CodecBinding, EveryEntryIsExported)
{
    // The library is loaded directly by path, not through BindCodec, so each decorated name is
    // looked up exactly as it is exported.
    auto library = platform::DynamicLibrary::Load(std::string(PICTORIA_PROGRAM_DIR) + "/libpixlode.so");
    ASSERT_NE(library, nullptr);
    // Both _PIXLODE_open@16 and _PIXLODE_open@12 are listed, and so is the undecorated
    // PIXLODEabout; each one must resolve.
    for (const char* name : {"_PIXLODE_installcallbacks@4",
                             "_PIXLODE_init@0",
                             "_PIXLODE_restore@0",
                             "_PIXLODE_gopen@8",
                             "_PIXLODE_is@4",
                             "_PIXLODE_about@0",
                             "_PIXLODE_get@0",
                             "_PIXLODE_open@16",
                             "_PIXLODE_open@12",
                             "_PIXLODE_info@8",
                             "_PIXLODE_read@16",
                             "_PIXLODE_close@4",
                             "_PIXLODE_scale@8",
                             "_PIXLODE_progress@12",
                             "_PIXLODE_wopen@16",
                             "_PIXLODE_write@16",
                             "_PIXLODE_wclose@4",
                             "_PIXLODE_gopenstream@8",
                             "_PIXLODE_set@4",
                             "_PIXLODE_find@8",
                             "_PIXLODE_count@0",
                             "_PIXLODE_freebitmap@4",
                             "_PIXLODE_loadframe@8",
                             "PIXLODEabout"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(library->Entry(name), nullptr);
    }
}

class BoundCodec : public testing::Test {
protected:
    // Members are initialised in declaration order, so `folder` exists before `current` reads its
    // path.
    ProgramFolder folder{true};
    CurrentFolder current{folder.path};

    // Every test in this fixture starts with the codec bound, and TearDown unbinds it so that the
    // next test binds afresh.
    void SetUp() override { ASSERT_NE(picture::BindCodec(), 0); }
    void TearDown() override { picture::UnbindCodec(); }

    // Decodes a file through the wrappers as the loader does; pitch in pixels.
    std::vector<uint8_t> Decode(const std::string& path, int pitchPixels, int& width, int& height)
    {
        char zeros[256] = {};
        void* stream = picture::PixlodeGopen(path.c_str(), zeros);
        EXPECT_NE(stream, nullptr);
        EXPECT_NE(picture::PixlodeIs(stream), 0);
        void* handle = nullptr;
        picture::PixlodeOpen(&handle, stream, path.c_str());
        EXPECT_NE(handle, nullptr);
        void* description = picture::PixlodeInfo(handle, 0);
        EXPECT_NE(description, nullptr);
        // The width, height and bit depth come from named words of the description. Each decode
        // here must deliver 32 bits per pixel.
        width = Word(description, kPixlodeWidthWord);
        height = Word(description, kPixlodeHeightWord);
        EXPECT_EQ(Word(description, kPixlodeBitsWord), 32);
        // The buffer is prefilled with 0xEE so that any byte the codec never writes, such as
        // padding past the width, can be seen.
        std::vector<uint8_t> pixels(size_t(pitchPixels) * 4 * height, 0xEE);
        // `read` takes the pitch in bytes, four per pixel.
        EXPECT_EQ(picture::PixlodeRead(handle, description, pixels.data(), pitchPixels * 4), 1);
        // The handle is closed first, then the stream. The description is released through gfree,
        // the program's allocator, and gfree must return 1 for it.
        EXPECT_EQ(picture::PixlodeClose(handle), 1);
        EXPECT_EQ(picture::StreamClose(stream), 1);
        EXPECT_EQ(gfree(description), 1);
        return pixels;
    }
};

TEST_F(BoundCodec, DecodesTopRowFirstWithinJpegTolerance)
{
    struct Case {
        const char* name;
        int width, height, subsampling, flags;
    };
    const Case cases[] = {
        {"4:4:4 baseline", 37, 23, TJSAMP_444, 0},
        {"4:2:0 progressive", 64, 50, TJSAMP_420, TJFLAG_PROGRESSIVE},
        {"single pixel", 1, 1, TJSAMP_444, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testjpeg::Pixels source = testjpeg::Gradient(c.width, c.height);
        const std::string path = folder.File("gradient.jpg");
        ASSERT_TRUE(testjpeg::WriteFile(path, testjpeg::Encode(source, 95, c.subsampling, c.flags)));
        int width = 0, height = 0;
        const int pitch = c.width + 3;  // a pitch wider than the row must be honoured
        std::vector<uint8_t> pixels = Decode(path, pitch, width, height);
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        int worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    worst = std::max(
                        worst, std::abs(int(pixels[(size_t(y) * pitch + x) * 4 + ch]) - int(source.At(x, y, ch))));
            for (int x = width; x < pitch; ++x)
                EXPECT_EQ(pixels[(size_t(y) * pitch + x) * 4], 0xEE) << "padding written at row " << y;
        }
        EXPECT_LE(worst, c.subsampling == TJSAMP_444 ? 6 : 24);
    }
}

TEST_F(BoundCodec, AboutBlockComesFromTheProgramsAllocator)
{
    void* about = picture::PixlodeAbout();
    ASSERT_NE(about, nullptr);
    // gfree returns 1 for the about block, so the codec must have allocated it through the
    // program's allocator.
    EXPECT_EQ(gfree(about), 1);
}

TEST_F(BoundCodec, RefusesWhatIsNoJpeg)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> valid = testjpeg::Encode(testjpeg::Gradient(40, 30));
    const Case cases[] = {
        {"empty file", {}},
        {"bitmap header", {'B', 'M', 0, 0, 0, 0}},
        {"two bytes of a start marker", {0xFF, 0xD8}},
        {"start marker then nothing", {0xFF, 0xD8, 0xFF}},
        {"first 100 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 100)},
        {"first half", std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2)},
        {"all but the end marker and the last scan bytes", std::vector<uint8_t>(valid.begin(), valid.end() - 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("bad.jpg");
        ASSERT_TRUE(testjpeg::WriteFile(path, c.bytes));
        // Opening the stream succeeds even for an empty file. The refusal may come from `is`, from
        // `open` leaving the handle null, or from `read` returning 0. Any of the three passes.
        void* stream = picture::PixlodeGopen(path.c_str(), nullptr);
        ASSERT_NE(stream, nullptr);
        void* handle = nullptr;
        if (picture::PixlodeIs(stream)) {
            picture::PixlodeOpen(&handle, stream, path.c_str());
            if (handle) {
                void* description = picture::PixlodeInfo(handle, 0);
                ASSERT_NE(description, nullptr);
                std::vector<uint8_t> pixels(size_t(Word(description, 4)) * Word(description, 5) * 4);
                EXPECT_EQ(picture::PixlodeRead(handle, description, pixels.data(), Word(description, 4) * 4), 0);
                gfree(description);
                picture::PixlodeClose(handle);
            }
        }
        // The stream is closed in every case, whichever step refused the file.
        EXPECT_EQ(picture::StreamClose(stream), 1);
    }
}

// A few hundred bytes of header may claim any size. Every size a JPEG can claim opens,
// as its eighth is within the limit; `info` gives the size it decodes at, and `read`
// refuses a size beyond the limit before it writes anything.
TEST_F(BoundCodec, ClaimedSizesOpenAndDecodeOnlyWithinThePixelLimit)
{
    const std::vector<uint8_t> valid = testjpeg::Encode(testjpeg::Gradient(16, 16));
    size_t sof = 0;
    // Scans for the FF C0 baseline frame marker. `sof + 9` keeps the height and width bytes inside
    // the file.
    while (sof + 9 < valid.size() && !(valid[sof] == 0xFF && valid[sof + 1] == 0xC0))
        ++sof;
    ASSERT_LT(sof + 9, valid.size()) << "no baseline frame header";
    struct Case {
        int width, height, scale;
        int scaledWidth, scaledHeight;
        bool beyondLimit;  // read refuses
    };
    // Worked sizes: 65500 / 8 is 8187.5, rounded up to 8188. 10001 / 2 is 5000.5, rounded up to
    // 5001. 23000 / 4 is 5750. The limit is 100,000,000 pixels, so 10000 × 10000 passes and 10000
    // × 10001 exceeds it by 10000.
    const Case cases[] = {
        // 16 GiB of pixels from a truncated file; 65500 is the most the codec takes
        {65500, 65500, 1, 65500, 65500, true},
        {65500, 65500, 8, 8188, 8188, false},
        {23000, 23000, 4, 5750, 5750, false},
        {10000, 10001, 1, 10000, 10001, true},
        {10000, 10001, 2, 5000, 5001, false},
        {10000, 10000, 1, 10000, 10000, false},  // exactly the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at 1/" << c.scale);
        // Frame header: FF C0, length, precision, height, width (big-endian); the scan
        // that follows holds a 16 by 16 picture's worth.
        std::vector<uint8_t> bytes = valid;
        bytes[sof + 5] = uint8_t(c.height >> 8), bytes[sof + 6] = uint8_t(c.height);
        bytes[sof + 7] = uint8_t(c.width >> 8), bytes[sof + 8] = uint8_t(c.width);
        const std::string path = folder.File("claims.jpg");
        ASSERT_TRUE(testjpeg::WriteFile(path, bytes));
        void* stream = picture::PixlodeGopen(path.c_str(), nullptr);
        ASSERT_NE(stream, nullptr);
        void* handle = nullptr;
        picture::PixlodeOpen(&handle, stream, path.c_str());
        ASSERT_NE(handle, nullptr);
        // A factor of 1 is also accepted and returns 1.
        EXPECT_EQ(picture::PixlodeScale(handle, c.scale), 1);
        void* description = picture::PixlodeInfo(handle, 0);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(Word(description, kPixlodeWidthWord), c.scaledWidth);
        EXPECT_EQ(Word(description, kPixlodeHeightWord), c.scaledHeight);
        if (c.beyondLimit) {
            // A buffer far too small: read must refuse before it writes.
            std::vector<uint8_t> pixels(64, 0xEE);
            EXPECT_EQ(picture::PixlodeRead(handle, description, pixels.data(), c.scaledWidth * 4), 0);
            // The buffer must still hold only 0xEE, which proves the refusal came before any
            // write.
            EXPECT_EQ(pixels, std::vector<uint8_t>(64, 0xEE));
        }
        gfree(description);
        picture::PixlodeClose(handle);
        EXPECT_EQ(picture::StreamClose(stream), 1);
    }
}

TEST_F(BoundCodec, ScaleTakesOnlyTheCodecsFactorsAndKnownHandles)
{
    const std::string path = folder.File("scale.jpg");
    ASSERT_TRUE(testjpeg::WriteFile(path, testjpeg::Encode(testjpeg::Gradient(30, 17))));
    void* stream = picture::PixlodeGopen(path.c_str(), nullptr);
    void* handle = nullptr;
    picture::PixlodeOpen(&handle, stream, path.c_str());
    ASSERT_NE(handle, nullptr);
    // The factors 0, 3, 16 and -2 are refused with 0; a factor of 8 is accepted below.
    for (int refused : {0, 3, 16, -2})
        EXPECT_EQ(picture::PixlodeScale(handle, refused), 0) << refused;
    int dummy = 0;
    // An address the codec never returned is refused even with a valid factor.
    EXPECT_EQ(picture::PixlodeScale(&dummy, 2), 0);
    // Sizes round up, as the codec's own scaling does.
    EXPECT_EQ(picture::PixlodeScale(handle, 8), 1);
    void* description = picture::PixlodeInfo(handle, 0);
    // 30 / 8 is 3.75, rounded up to 4; 17 / 8 is 2.125, rounded up to 3.
    EXPECT_EQ(Word(description, kPixlodeWidthWord), 4);
    EXPECT_EQ(Word(description, kPixlodeHeightWord), 3);
    gfree(description);
    picture::PixlodeClose(handle);
    // The handle is closed before the stream it was opened from.
    picture::StreamClose(stream);
}

TEST(PictureSizeAllowed, UpToTheLimitOnly)
{
    struct Case {
        int32_t width, height;
        bool allowed;
    };
    // A size is allowed only when both sides are positive and the product is at most 100,000,000.
    // 100000000 × 1 sits exactly at that product. INT32_MAX × INT32_MAX would overflow a 32-bit
    // product and is expected to be refused.
    const Case cases[] = {
        {1, 1, true},          {10000, 10000, true},          {100000000, 1, true}, {10000, 10001, false},
        {23000, 23000, false}, {INT32_MAX, INT32_MAX, false}, {0, 5, false},        {5, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(picture::PictureSizeAllowed(c.width, c.height), c.allowed);
    }
}

TEST_F(BoundCodec, StrayBytesBeforeTheEndMarkerStillDecode)
{
    std::vector<uint8_t> bytes = testjpeg::Encode(testjpeg::Gradient(40, 30));
    bytes.insert(bytes.end() - 2, {0x12, 0x34, 0x56});  // junk before FF D9, as some cameras write
    const std::string path = folder.File("stray.jpg");
    ASSERT_TRUE(testjpeg::WriteFile(path, bytes));
    int width = 0, height = 0;
    // Decode's own expectations check the stream, the 32 bits and a successful read; only the
    // width is checked here.
    Decode(path, 40, width, height);
    EXPECT_EQ(width, 40);
}

TEST_F(BoundCodec, ForeignHandlesAreRefused)
{
    int notAPicture = 0;
    void* place = &notAPicture;
    // The address of a plain int stands for a handle the codec never gave out. Every entry refuses
    // it, and `open` also sets the handle it fills to nullptr.
    EXPECT_EQ(picture::PixlodeInfo(&notAPicture, 0), nullptr);
    EXPECT_EQ(picture::PixlodeRead(&notAPicture, place, place, 4), 0);
    EXPECT_EQ(picture::PixlodeClose(&notAPicture), 0);
    EXPECT_EQ(picture::PixlodeIs(&notAPicture), 0);
    EXPECT_EQ(picture::PixlodeOpen(&place, &notAPicture, "x"), 0);
    EXPECT_EQ(place, nullptr);
}

// The stream callbacks, on a file of 20000 numbered bytes.
class Streams : public testing::Test {
protected:
    // False means the codec library is not needed, since only the stream callbacks are tested.
    ProgramFolder folder{false};
    // `path` is initialised from `folder`, which is declared before it.
    std::string path = folder.File("bytes.bin");
    std::vector<uint8_t> bytes;

    void SetUp() override
    {
        for (int i = 0; i < 20000; ++i)
            bytes.push_back(uint8_t(i * 7 + i / 256));
        ASSERT_TRUE(testjpeg::WriteFile(path, bytes));
    }
};

TEST_F(Streams, ReadsAcrossBufferRefillsUpToTheSize)
{
    void* stream = picture::StreamOpenRead(path.c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(picture::StreamSize(stream), 20000);
    EXPECT_EQ(picture::StreamTell(stream), 0);
    // The destination is larger than the file, so the over-long request below fits. 100 + 10000
    // bytes are read first, leaving 20000 − 10100 = 9900.
    std::vector<uint8_t> got(30000, 0);
    EXPECT_EQ(picture::StreamRead(stream, got.data(), 100), 100);
    EXPECT_EQ(picture::StreamRead(stream, got.data() + 100, 10000), 10000);   // crosses the 8192-byte buffer
    EXPECT_EQ(picture::StreamRead(stream, got.data() + 10100, 15000), 9900);  // stops at the size
    EXPECT_EQ(picture::StreamRead(stream, got.data(), 10), 0);
    got.resize(20000);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(picture::StreamTell(stream), 20000);
    EXPECT_EQ(picture::StreamClose(stream), 1);
}

TEST_F(Streams, SeekClampsAndReadsFromTheNewPosition)
{
    void* stream = picture::StreamOpenRead(path.c_str());
    ASSERT_NE(stream, nullptr);
    uint8_t b[4];
    struct Case {
        int32_t seekTo;
        int32_t expectedPosition;
    };
    // Inside the buffered bytes, before them, past the buffer, clamped at both ends.
    const Case cases[] = {{5, 5}, {3000, 3000}, {100, 100}, {15000, 15000}, {-40, 0}, {50000, 20000}, {19998, 19998}};
    // Reading one byte first fills the buffer, so the first seeks land inside and then before the
    // buffered bytes.
    ASSERT_EQ(picture::StreamRead(stream, b, 1), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seekTo);
        EXPECT_EQ(picture::StreamSeek(stream, c.seekTo), 1);
        EXPECT_EQ(picture::StreamTell(stream), c.expectedPosition);
        int32_t n = picture::StreamRead(stream, b, 4);
        // Near the end, fewer than 4 bytes come back: 2 at position 19998, and 0 at 20000 after
        // clamping.
        EXPECT_EQ(n, std::min(4, 20000 - c.expectedPosition));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(b[i], bytes[size_t(c.expectedPosition) + i]);
    }
    EXPECT_EQ(picture::StreamClose(stream), 1);
}

TEST_F(Streams, WriteModeGrowsAndRefusesNegativeSeek)
{
    const std::string out = folder.File("out.bin");
    void* stream = picture::StreamOpenWrite(out.c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(picture::StreamWrite(stream, bytes.data(), 300), 300);
    EXPECT_EQ(picture::StreamSize(stream), 300);
    EXPECT_EQ(picture::StreamSeek(stream, 100), 1);
    // Rewriting bytes 100 to 109 leaves the size at 300, because 110 is not past the end.
    EXPECT_EQ(picture::StreamWrite(stream, bytes.data(), 10), 10);
    EXPECT_EQ(picture::StreamTell(stream), 110);
    EXPECT_EQ(picture::StreamSize(stream), 300);
    // A negative seek is refused, and Tell then reports 0.
    EXPECT_EQ(picture::StreamSeek(stream, -1), 0);
    EXPECT_EQ(picture::StreamTell(stream), 0);
    uint8_t b[4];
    EXPECT_EQ(picture::StreamRead(stream, b, 4), 0);  // a write stream is not read
    EXPECT_EQ(picture::StreamClose(stream), 1);
    std::vector<uint8_t> written = testjpeg::ReadFile(out);
    ASSERT_EQ(written.size(), 300u);
    // The byte at 100 equals byte 0 of the source, so the second write landed at the seek
    // position.
    EXPECT_EQ(written[100], bytes[0]);
}

TEST_F(Streams, BadHandlesAndNames)
{
    EXPECT_EQ(picture::StreamOpenRead(folder.File("missing.bin").c_str()), nullptr);
    // Closing a null stream counts as success and returns 1.
    EXPECT_EQ(picture::StreamClose(nullptr), 1);
    void* stream = picture::StreamOpenRead(path.c_str());
    ASSERT_EQ(picture::StreamClose(stream), 1);
    // A closed record is no longer a stream: refused without being read.
    uint8_t b[4];
    EXPECT_EQ(picture::StreamClose(stream), 0);
    EXPECT_EQ(picture::StreamRead(stream, b, 4), 0);
    EXPECT_EQ(picture::StreamSeek(stream, 0), 0);
    stream = picture::StreamOpenRead(path.c_str());
    // A negative count and a null buffer are each refused with 0 before any read.
    EXPECT_EQ(picture::StreamRead(stream, b, -1), 0);
    EXPECT_EQ(picture::StreamRead(stream, nullptr, 4), 0);
    EXPECT_EQ(picture::StreamClose(stream), 1);
}

}  // namespace
