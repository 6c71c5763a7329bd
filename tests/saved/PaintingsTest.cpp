/*
 * Tests the saved-painting tools against real object files: listing and describing them, making
 * thumbnails, editing catalog fields, cloning, and exporting and re-importing sprite frames. The
 * PaintingsTest fixture exports three paintings once per process into a cache folder and copies
 * them into each test's own objects folder, so every test may change its copies freely. Tests read
 * files back as raw bytes or as maps of resource payloads keyed by type and id, then compare
 * before and after to show that only the intended resources or bytes moved and that refusals leave
 * files untouched. Forked children give a memory measurement its own peak and let two edits race
 * on one file.
 */
#include "ForeignObject.h"
#include "PipelineFixture.h"
#include "export/core/ObjectDefinition.h"
#include "export/core/Sprite2.h"
#include "iff/Recon.h"
#include "iff/StringSet.h"
#include "saved/PaintingEdits.h"
#include "saved/PaintingList.h"
#include "saved/SpriteFrames.h"
#include "tests/MemoryMeasure.h"
#include "tests/SuiteFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace saved;

namespace {

namespace fs = std::filesystem;

// Resource type codes the tests look up; rsmp, the resource map, is skipped when files are
// compared.
constexpr uint32_t kSPR2 = foundation::TypeCode("SPR2");
constexpr uint32_t kCTSS = foundation::TypeCode("CTSS");
constexpr uint32_t kOBJD = foundation::TypeCode("OBJD");
constexpr uint32_t kRsmp = foundation::TypeCode("rsmp");

using Resources = std::map<std::pair<uint32_t, int16_t>, std::vector<uint8_t>>;

// Every resource's payload, the resource map aside (rebuilt whenever a file closes).
Resources ReadResources(const std::string& path)
{
    Resources resources;
    iff::IFFResFile2 file;
    file.SetReadOnlyOpen(true);
    // A file that will not open yields an empty map, so any later size or content comparison
    // against a real file fails.
    if (file.Open(path) != iff::kNoError)
        return resources;
    // Type and resource indexes count from 1 up to and including the counts.
    for (int t = 1; t <= file.CountTypes(); ++t) {
        const uint32_t type = file.GetIndType(t);
        if (type == kRsmp)
            continue;
        for (int k = 1; k <= file.CountResources(type); ++k) {
            iff::Handle handle = file.GetIndResource(type, k);
            int16_t id = 0;
            // The id is read from the handle; a second resource with the same type and id would
            // overwrite the first entry.
            file.GetResId(handle, id);
            auto bytes = iff::HandleBytes(handle);
            resources[{type, id}] = std::vector<uint8_t>(bytes.begin(), bytes.end());
            // Each handle is released once its bytes are copied.
            file.ReleaseAndDispose(handle);
        }
    }
    file.Close();
    return resources;
}

// The resources other than those of `changed` types are as they were.
void ExpectOthersKept(const Resources& before, const Resources& after, std::initializer_list<uint32_t> changed)
{
    // The totals must match with the changed types included, so an edit may rewrite a resource but
    // not add or drop one.
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [key, bytes] : before) {
        if (std::find(changed.begin(), changed.end(), key.first) != changed.end())
            continue;
        // Names the type and id of the resource a failure below refers to.
        SCOPED_TRACE(foundation::TypeCodeText(key.first) + " " + std::to_string(key.second));
        ASSERT_TRUE(after.count(key));
        EXPECT_EQ(after.at(key), bytes);
    }
}

// Reads four bytes low byte first; the caller must make sure at + 3 lies inside bytes. Bytes 01 00
// 01 00 give 0x00010001.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
        | uint32_t(bytes[at + 3]) << 24;
}

std::vector<uint8_t> Bytes(const std::string& path) { return ReadBytes(path); }

// The one object definition's payload.
const std::vector<uint8_t>& Definition(const Resources& resources)
{
    // Returns the first OBJD in map order, which is the lowest id; the static empty vector keeps
    // the returned reference valid when there is none, and the callers' size assertions then fail.
    for (const auto& [key, bytes] : resources)
        if (key.first == kOBJD)
            return bytes;
    static const std::vector<uint8_t> none;
    return none;
}

// One painting the fixture saves: its file name, catalog title and price, and the identifier the
// export is given.
struct Saved {
    std::string name;
    std::string title;
    int price;
    uint32_t identifier;
};
// Prices cover free, a middle value and 15000, which the price edit accepts while 15001 is
// refused; the second identifier comes back as a clone's template id.
const Saved kSaved[] = {
    {"a-harbour.iff", "Harbour at dusk", 250, 0x11110001u},
    {"b-meadow.iff", "Meadow", 0, 0x22220002u},
    {"c-tower.iff", "Tower", 15000, 0x33330003u},
};

// Three paintings saved by the export pipeline, once for all tests; each test works on copies.
class PaintingsTest : public PipelineFixture {
public:
    static inline SuiteFolder Cache;  // the saved paintings, made by the first test

    // Runs before each test: the first call in the process fills the cache by exporting every
    // painting, later calls only copy.
    void SetUp() override
    {
        PipelineFixture::SetUp();
        objects = folder / "objects";
        fs::create_directories(objects);
        if (Cache().empty()) {
            // The process id in the folder name keeps separate test processes from sharing or
            // overwriting one cache.
            fs::path cache = fs::temp_directory_path() / ("pictoria-paintings-" + std::to_string(::getpid()));
            fs::create_directories(cache);
            for (const Saved& saved : kSaved) {
                // The fixture's request is reused and changed per painting; the identifiers
                // function returns the fixed id, and host.answer points the export at this
                // painting's cache file.
                request.catalog.title = saved.title;
                request.catalog.price = saved.price;
                request.identifiers = [id = saved.identifier] { return id; };
                host.answer = (cache / saved.name).string();
                // A failed export returns from SetUp before Cache is set, so the next test starts
                // the cache over.
                ASSERT_TRUE(Export(ProgramFolder() + "/EWPaintingTemplate.iff").saved) << saved.name;
            }
            Cache() = cache;
        }
        for (const Saved& saved : kSaved)
            fs::copy_file(Cache() / saved.name, objects / saved.name);
    }

    // Path of a file in this test's own objects folder.
    std::string Object(const std::string& name) const { return (objects / name).string(); }

    fs::path objects;
};

TEST_F(PaintingsTest, ListsSavedDamagedAndForeignObjects)
{
    // Bytes that cannot be an object file, listed with a problem rather than left out.
    std::ofstream(Object("damaged.iff"), std::ios::binary) << "not an object at all";
    WriteForeignObject(Object("Foreign.IFF"));
    // A file without the object extension, which the list must leave out.
    std::ofstream(Object("notes.txt")) << "not listed";
    // Every file's bytes are kept to show below that listing writes nothing.
    std::map<std::string, std::vector<uint8_t>> before;
    for (const auto& entry : fs::directory_iterator(objects))
        before[entry.path().string()] = Bytes(entry.path().string());

    const std::vector<PaintingEntry> list = ListPaintings(objects.string());
    // Five entries: the three saved, damaged.iff and Foreign.IFF, with notes.txt left out.
    // Foreign.IFF after damaged.iff shows the order is not plain byte order, where capital F would
    // come first.
    ASSERT_EQ(list.size(), 5u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(kSaved[k].name);
        const PaintingEntry& entry = list[k];
        EXPECT_EQ(entry.fileName, kSaved[k].name);
        EXPECT_TRUE(entry.Readable()) << entry.problem;
        EXPECT_EQ(entry.title, kSaved[k].title);
        EXPECT_EQ(entry.price, kSaved[k].price);
        EXPECT_EQ(entry.description, "Boats.\nLights on the water.\n");
        // The saved painting's sprite has 12 frames.
        EXPECT_EQ(entry.frameCount, 12u);
        // Modification time in Unix seconds, checked only to be a plausible recent value.
        EXPECT_GT(entry.modified, 1'600'000'000);
        ASSERT_TRUE(entry.thumbnail);
        const Thumbnail& thumbnail = *entry.thumbnail;
        // Three bytes per pixel, row after row.
        ASSERT_EQ(thumbnail.rgb.size(), size_t(thumbnail.width) * thumbnail.height * 3);
        // The frame's corner is bare wall; somewhere the painting covers it.
        EXPECT_EQ((Colour{thumbnail.rgb[0], thumbnail.rgb[1], thumbnail.rgb[2]}), kWallColour);
        size_t painted = 0;
        for (size_t at = 0; at < thumbnail.rgb.size(); at += 3)
            painted += Colour{thumbnail.rgb[at], thumbnail.rgb[at + 1], thumbnail.rgb[at + 2]} != kWallColour;
        // More than a quarter of the pixels must differ from the wall.
        EXPECT_GT(painted, size_t(thumbnail.width) * thumbnail.height / 4);
    }
    EXPECT_EQ(list[3].fileName, "damaged.iff");
    EXPECT_EQ(list[3].problem, "Not an object file.");
    // A damaged file still appears, with a plain problem and no thumbnail.
    EXPECT_FALSE(list[3].thumbnail);

    // The foreign object's frames use offsets the save never writes, yet it lists as readable.
    const PaintingEntry& foreign = list[4];
    EXPECT_EQ(foreign.fileName, "Foreign.IFF");
    EXPECT_TRUE(foreign.Readable()) << foreign.problem;
    EXPECT_EQ(foreign.title, "Lamp");
    EXPECT_EQ(foreign.description, "A lamp of brass.");
    // 777 is what WriteObjectWithSprite stores at definition bytes 36 and 37.
    EXPECT_EQ(foreign.price, 777);
    EXPECT_EQ(foreign.frameCount, 2u);
    ASSERT_TRUE(foreign.thumbnail);
    // The thumbnail keeps the 3 by 2 frame size, since it is already small.
    ASSERT_EQ(foreign.thumbnail->width, 3);
    ASSERT_EQ(foreign.thumbnail->height, 2);
    // First row: wall, the painted column in palette 9's colour 1 (red), wall; undrawn pixels show
    // as the wall colour 192, 188, 180.
    const std::vector<uint8_t> row{192, 188, 180, 255, 0, 0, 192, 188, 180};
    EXPECT_EQ(std::vector<uint8_t>(foreign.thumbnail->rgb.begin(), foreign.thumbnail->rgb.begin() + 9), row);

    // Listing changed no byte of any file in the folder.
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(Bytes(path), bytes) << path;
}

// A painting whose file is cut short, or whose sprite is missing or broken, is damaged: listed
// with a plain reason, never as a whole painting.
TEST_F(PaintingsTest, APaintingMissingItsPictureIsDamaged)
{
    // The whole saved file, cut short below.
    const std::vector<uint8_t> saved = Bytes(Object("a-harbour.iff"));
    const auto write = [](const std::string& path, std::span<const uint8_t> bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    // A frame table that points past the sprite.
    std::vector<uint8_t> outside = exporter::EmptySprite2Frame();
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // Two cut lengths, one at half and one 600 bytes from the end, so damage is found in different
    // parts of the file.
    const Case cases[] = {
        {"cut short at half", [&](const std::string& path) { write(path, std::span(saved).first(saved.size() / 2)); },
         "the file may have been cut short"},
        {"cut short near its end",
         [&](const std::string& path) { write(path, std::span(saved).first(saved.size() - 600)); },
         "the file may have been cut short"},
        {"no sprite", [](const std::string& path) { WriteObjectWithSprite(path, {}); }, "Its picture is missing"},
        {"a frame of no pixels", [](const std::string& path) { WriteObjectWithSprite(path, {exporter::EmptySprite2Frame()}); },
         "Its picture is broken: the sprite's front view is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first so each case writes a fresh one.
        const std::string path = Object("damaged.iff");
        fs::remove(path);
        c.make(path);
        const PaintingEntry entry = DescribePainting(path);
        EXPECT_FALSE(entry.Whole());
        EXPECT_FALSE(entry.thumbnail);
        // A file that still opens as an object has damage text containing the reason; one that
        // does not open gives a non-empty problem instead.
        if (entry.Readable())
            EXPECT_NE(entry.damage.find(c.reason), std::string::npos) << entry.damage;
        else
            EXPECT_FALSE(entry.problem.empty());
    }
    // Whole paintings say nothing.
    EXPECT_TRUE(DescribePainting(Object("b-meadow.iff")).Whole()) << DescribePainting(Object("b-meadow.iff")).damage;
}

// A front view larger than a thumbnail is made small as it is decoded: each thumbnail pixel the
// average of the frame pixels it covers, undrawn ones counting as the wall.
TEST(Thumbnail, ALargeFrontViewIsAveragedDownAsItIsDecoded)
{
    // 128 by 2: even columns red (colour 1), odd ones undrawn.
    exporter::Bitmap8 colour(128, 2, 0), depth(128, 2, 255);
    // Even columns get colour 1 and depth 40; odd ones keep depth 255 and stay undrawn.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 128; x += 2)
            colour.RowFromTop(y)[x] = 1, depth.RowFromTop(y)[x] = 40;
    // Origin and bounds both cover the whole frame, so no offset shifts it.
    const exporter::Rect16 whole{0, 0, 2, 128};
    const std::vector<uint8_t> frame = *exporter::EncodeSprite2Frame(colour.View(), depth.View(), whole, whole);
    // Index 0 is black, so if undrawn pixels were read as colour 0 the averages would come out
    // darker than the wall.
    const std::vector<Colour> palette{{0, 0, 0}, {255, 0, 0}};
    const std::optional<Thumbnail> thumbnail = MakeThumbnail(frame, palette);
    ASSERT_TRUE(thumbnail);
    // 128 by 2 becomes 64 by 1, so each thumbnail pixel covers a 2 by 2 block of the frame.
    ASSERT_EQ(thumbnail->width, 64);
    ASSERT_EQ(thumbnail->height, 1);
    // Each block holds two red pixels (255, 0, 0) and two wall pixels (192, 188, 180), giving
    // (255+192)/2 = 223.5, rounded to 224, then (0+188)/2 = 94 and (0+180)/2 = 90.
    ASSERT_EQ(thumbnail->rgb.size(), 64u * 3);
    // Two rows of one red and one wall pixel per thumbnail pixel.
    for (size_t at = 0; at < thumbnail->rgb.size(); at += 3)
        ASSERT_EQ((Colour{thumbnail->rgb[at], thumbnail->rgb[at + 1], thumbnail->rgb[at + 2]}), (Colour{224, 94, 90}))
            << at / 3;
}

// A small file whose front view claims 1024 by 1024 pixels of empty rows costs a thumbnail's
// few kilobytes, not megabytes; a folder of many keeps memory flat.
TEST_F(PaintingsTest, AFolderOfHugeEmptyFramesStaysSmall)
{
    // A folder of its own, so the copies below are listed without the saved paintings.
    const fs::path huge = folder / "huge";
    fs::create_directories(huge);
    // The frame header (1024 by 1024), then 1024 empty rows and the end.
    std::vector<uint8_t> frame(exporter::kSprite2FrameHeaderSize, 0);
    // Bytes 1 and 3 are the high bytes of two 16-bit sizes, 4 × 256 = 1024 each.
    frame[1] = 4, frame[3] = 4;
    frame[4] = exporter::kSprite2FrameFlags;
    // Four bytes stand for all the empty rows and the end, so the file stays tiny while claiming a
    // million pixels.
    frame.insert(frame.end(), {0x00, 0x84, 0x00, 0xA0});
    const std::string first = (huge / "huge000.iff").string();
    WriteObjectWithSprite(first, {frame});
    const PaintingEntry entry = DescribePainting(first);
    // A front view of empty rows is whole and still gets a full square thumbnail of kThumbnailSize
    // on each side.
    EXPECT_TRUE(entry.Whole()) << entry.damage;
    ASSERT_TRUE(entry.thumbnail);
    EXPECT_EQ(entry.thumbnail->width, kThumbnailSize);
    EXPECT_EQ(entry.thumbnail->height, kThumbnailSize);
    EXPECT_EQ(entry.thumbnail->rgb.size(), size_t(kThumbnailSize) * kThumbnailSize * 3);
    // The file on disk stays under 3000 bytes although its front view claims 1024 by 1024.
    EXPECT_LT(fs::file_size(first), 3000u);

    constexpr int kCopies = 300;
    // From k = 1, this adds 299 copies to the first file, 300 in all.
    for (int k = 1; k < kCopies; ++k)
        fs::copy_file(first, huge / ("huge" + std::to_string(1000 + k) + ".iff"));
    // Listed in a child, whose peak resident memory is its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const std::vector<PaintingEntry> list = ListPaintings(huge.string());
        struct rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        // Peak rather than current memory, so even a short-lived large buffer while listing
        // counts. The child exits 0 only if all 300 files are listed and, where kMemoryMeasured is
        // set, the peak grew by less than 32 × 1024 KiB, which is 32 MiB.
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        std::printf("%d files listed; peak resident memory grew by %ld KiB\n", kCopies, grownKiB);
        // Flushed by hand because _exit skips the flushing of stdio buffers.
        std::fflush(stdout);
        ::_exit(list.size() == kCopies && (!kMemoryMeasured || grownKiB < 32 * 1024) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The verdict reaches the parent only through the child's exit status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PaintingsTest, CatalogEditsChangeTheirFieldAndKeepEveryOtherResource)
{
    struct Case {
        const char* name;
        std::function<Done(const std::string&)> edit;
        std::function<void(const PaintingEntry&)> check;
        // The one resource type the edit may rewrite; all other resources must stay as they were.
        uint32_t changedType;
    };
    // A title of 40 characters is kept as 39, a CR LF pair is read back as LF, and each case
    // checks that a field it did not set kept its saved value.
    const Case cases[] = {
        {"title", [](const std::string& p) { return SetTitle(p, std::string(40, 'T')); },
         [](const PaintingEntry& e) { EXPECT_EQ(e.title, std::string(39, 'T')); EXPECT_EQ(e.price, 250); }, kCTSS},
        {"description", [](const std::string& p) { return SetDescription(p, "New\r\nlines"); },
         [](const PaintingEntry& e) { EXPECT_EQ(e.description, "New\nlines"); EXPECT_EQ(e.title, "Harbour at dusk"); },
         kCTSS},
        {"price", [](const std::string& p) { return SetPrice(p, 15000); },
         [](const PaintingEntry& e) { EXPECT_EQ(e.price, 15000); EXPECT_EQ(e.title, "Harbour at dusk"); }, kOBJD},
        {"free", [](const std::string& p) { return SetPrice(p, 0); },
         [](const PaintingEntry& e) { EXPECT_EQ(e.price, 0); }, kOBJD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy of the harbour painting, so the edits do not build on one
        // another.
        const std::string path = Object(std::string(c.name) + ".iff");
        fs::copy_file(Object(kSaved[0].name), path);
        const Resources before = ReadResources(path);
        Done done = c.edit(path);
        ASSERT_TRUE(done) << done.Reason();
        c.check(DescribePainting(path));
        const Resources after = ReadResources(path);
        ExpectOthersKept(before, after, {c.changedType});
        if (c.changedType == kOBJD) {
            // Only the price and the room score move.
            const auto& old = Definition(before);
            const auto& now = Definition(after);
            // Makes sure index 177 exists; equal sizes mean the definition was rewritten in place.
            ASSERT_GT(old.size(), 177u);
            ASSERT_EQ(old.size(), now.size());
            for (size_t at = 0; at < old.size(); ++at)
                if (at != 36 && at != 37 && at != 176 && at != 177) {
                    EXPECT_EQ(old[at], now[at]) << at;
                }
        }
    }
    // Nothing is left beside the files.
    for (const auto& entry : fs::directory_iterator(objects))
        EXPECT_EQ(entry.path().extension(), ".iff") << entry.path();
}

TEST_F(PaintingsTest, RefusalsLeaveTheFileAsItWas)
{
    std::ofstream(Object("damaged.iff"), std::ios::binary) << "not an object at all";
    const std::string painting = Object(kSaved[0].name);
    struct Case {
        const char* name;
        std::string path;
        std::function<Done(const std::string&)> edit;
        std::string reason;
    };
    // Both clone cases watch the painting they would touch: the existing destination in the first,
    // the source in the second, where the target folder is missing.
    const Case cases[] = {
        {"too dear", painting, [](const std::string& p) { return SetPrice(p, 15001); }, kTooExpensive},
        {"negative", painting, [](const std::string& p) { return SetPrice(p, -5); }, kNegative},
        {"damaged title", Object("damaged.iff"), [](const std::string& p) { return SetTitle(p, "x"); },
         "Not an object file."},
        {"damaged price", Object("damaged.iff"), [](const std::string& p) { return SetPrice(p, 5); },
         "Not an object file."},
        {"clone onto a painting", painting,
         [&](const std::string& p) { return ClonePainting(Object(kSaved[1].name), p, [] { return 5u; }); },
         painting + " already exists; it was left as it is."},
        {"clone into a missing folder", painting,
         [&](const std::string&) { return ClonePainting(painting, Object("none/copy.iff"), [] { return 5u; }); },
         "The folder " + Object("none") + " does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = Bytes(c.path);
        Done done = c.edit(c.path);
        ASSERT_FALSE(done);
        // The reason must match exactly, not just begin the same.
        EXPECT_EQ(done.Reason(), c.reason);
        // A refused edit leaves every byte of the file as it was.
        EXPECT_EQ(Bytes(c.path), before);
    }
}

// As My Paintings' Edit and a script may: one process sets the price while another sets the
// title, each by the real read-change-replace. Both changes are in the file after every round.
TEST_F(PaintingsTest, EditsMadeAtOnceKeepBothChanges)
{
    const std::string path = Object(kSaved[0].name);
    // Each edit in a process of its own, let go at once when the pipe closes; its status
    // says whether it was refused.
    const auto start = [](const int gate[2], const std::function<Done()>& edit) {
        const pid_t pid = ::fork();
        // The child closes its copy of the write end, so only the parent's copy keeps the pipe
        // open; read blocks until the parent closes it and then returns 0, letting both children
        // go at once.
        if (pid == 0) {
            ::close(gate[1]);
            char byte;
            // The byte is never written; only the end of the pipe matters.
            [[maybe_unused]] ssize_t got = ::read(gate[0], &byte, 1);
            ::_exit(edit() ? 0 : 1);
        }
        return pid;
    };
    // True only when this child was reaped and exited with status 0, meaning its edit was not
    // refused.
    const auto succeeded = [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // Thirty rounds give the two edits many chances to interleave.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const std::string title = "Round " + std::to_string(round);
        int gate[2];
        // A fresh pipe each round, since the previous one was closed.
        ASSERT_EQ(::pipe(gate), 0);
        // Both children are forked before the parent closes its ends, so both wait on the same
        // gate.
        const pid_t price = start(gate, [&] { return SetPrice(path, 100 + round); });
        const pid_t retitle = start(gate, [&] { return SetTitle(path, title); });
        ::close(gate[0]);
        ::close(gate[1]);
        ASSERT_TRUE(succeeded(price));
        ASSERT_TRUE(succeeded(retitle));
        // Both values present shows that neither edit's write dropped the other's change.
        const PaintingEntry entry = DescribePainting(path);
        ASSERT_EQ(entry.price, 100 + round);
        ASSERT_EQ(entry.title, title);
    }
    // No temporary file is left beside the objects after the races.
    for (const auto& entry : fs::directory_iterator(objects))
        EXPECT_EQ(entry.path().extension(), ".iff") << entry.path();
}

TEST_F(PaintingsTest, CloneHasANewIdentifierAndKeepsTheOldWhereTheSaveDoes)
{
    const std::string source = Object(kSaved[1].name), copy = Object("copy.iff");
    const std::vector<uint8_t> sourceBytes = Bytes(source);
    Done done = ClonePainting(source, copy, exporter::DrawObjectIdentifier);
    ASSERT_TRUE(done) << done.Reason();
    // Cloning leaves the source's bytes untouched.
    EXPECT_EQ(Bytes(source), sourceBytes);

    const Resources before = ReadResources(source), after = ReadResources(copy);
    // Only the definition may differ between source and copy.
    ExpectOthersKept(before, after, {kOBJD});
    const auto& old = Definition(before);
    const auto& now = Definition(after);
    ASSERT_EQ(old.size(), now.size());
    // Makes sure the bytes up to 143 exist for the reads below.
    ASSERT_GT(old.size(), 143u);
    EXPECT_NE(U32At(now, exporter::kObjdUniqueIdOffset), U32At(old, exporter::kObjdUniqueIdOffset));
    // The template id is the identifier the save gave the source painting.
    EXPECT_EQ(U32At(now, exporter::kObjdTemplateIdOffset), kSaved[1].identifier);
    for (size_t at = 0; at < old.size(); ++at)
        if (at < 28 || (at >= 32 && at < 140) || at >= 144) {
            EXPECT_EQ(old[at], now[at]) << at;
        }

    // Named after its file, as the save names it.
    iff::IFFResFile2 file;
    ASSERT_EQ(file.Open(copy), iff::kNoError);
    // The copy's definition is its first OBJD.
    iff::Handle objd = file.GetIndResource(kOBJD, 1);
    foundation::NameString name;
    file.GetResName(objd, name);
    file.ReleaseAndDispose(objd);
    file.Close();
    // The definition is renamed after the copy's file.
    EXPECT_EQ(name.View(), "copy.iff");
    // The catalog title stays the source's.
    EXPECT_EQ(DescribePainting(copy).title, "Meadow");
}

TEST_F(PaintingsTest, FramesExportedAndImportedUnchangedGiveTheSameBytes)
{
    const std::string path = Object(kSaved[2].name);
    const std::string frames = (folder / "frames").string();
    const Resources before = ReadResources(path);
    Done done = ExportSpriteFrames(path, kPaintingSpriteId, frames);
    ASSERT_TRUE(done) << done.Reason();
    // Frames are numbered from 00 to 11, each with a depth picture beside it.
    EXPECT_TRUE(fs::exists(fs::path(frames) / "frame_00.png"));
    EXPECT_TRUE(fs::exists(fs::path(frames) / "frame_11_depth.png"));
    done = ImportSpriteFrames(path, kPaintingSpriteId, frames);
    ASSERT_TRUE(done) << done.Reason();
    // Importing the unchanged pictures rebuilds every resource byte for byte, the resource map
    // aside.
    EXPECT_EQ(ReadResources(path), before);
}

TEST_F(PaintingsTest, ARetouchedFrameTakesTheNearestPaletteColourAndKeepsItsDepth)
{
    const std::string path = Object(kSaved[0].name);
    const fs::path frames = folder / "frames";
    ASSERT_TRUE(ExportSpriteFrames(path, kPaintingSpriteId, frames.string()));
    const Resources before = ReadResources(path);
    // The sprite's payload before the retouch, kept for comparison.
    const std::vector<uint8_t>& sprite = before.at({kSPR2, kPaintingSpriteId});
    auto decoded = exporter::DecodeSprite2(sprite);
    ASSERT_TRUE(decoded);
    const exporter::DecodedSprite2Frame& frame = *decoded->Frame(0);

    // A painted pixel and an undrawn one, both turned nearly white in the picture.
    size_t painted = 0;
    // Index of the first drawn pixel; this relies on frame 0 having one.
    while (frame.depth[painted] == exporter::kTransparentDepth)
        ++painted;
    QImage picture((frames / "frame_00.png").c_str());
    // The decoded index runs row by row, so the width gives its column and row.
    const int px = int(painted % frame.width), py = int(painted / frame.width);
    picture.setPixel(px, py, qRgb(254, 253, 255));
    // The corner pixel is also turned nearly white.
    picture.setPixel(0, 0, qRgb(254, 253, 255));
    ASSERT_TRUE(picture.save((frames / "frame_00.png").c_str(), "PNG"));

    Done done = ImportSpriteFrames(path, kPaintingSpriteId, frames.string());
    ASSERT_TRUE(done) << done.Reason();
    const Resources after = ReadResources(path);
    // Only the sprite may change.
    ExpectOthersKept(before, after, {kSPR2});
    EXPECT_NE(after.at({kSPR2, kPaintingSpriteId}), sprite);
    auto retouched = exporter::DecodeSprite2(after.at({kSPR2, kPaintingSpriteId}));
    ASSERT_TRUE(retouched);
    const exporter::DecodedSprite2Frame& changed = *retouched->Frame(0);
    // Depth and the transparent colour index are kept, so a colour change does not redraw the
    // outline.
    EXPECT_EQ(changed.depth, frame.depth);
    EXPECT_EQ(changed.transparentColour, frame.transparentColour);

    iff::IFFResFile2 file;
    ASSERT_EQ(file.Open(path), iff::kNoError);
    // The palette named in the sprite's header, the one the import matches colours against.
    std::vector<Colour> palette = *ReadPaletteColours(file, decoded->header.paletteId);
    file.Close();
    // The drawn pixel takes the palette entry NearestColour picks for the new colour.
    EXPECT_EQ(changed.colour[painted], NearestColour(palette, {254, 253, 255}, 255));
    // Every other colour index, the corner's included, stays as it was.
    for (size_t at = 0; at < frame.colour.size(); ++at)
        if (at != painted) {
            EXPECT_EQ(changed.colour[at], frame.colour[at]) << at;
        }
    // Frames 1 to 11, whose pictures were not touched, keep their colours.
    for (size_t k = 1; k < 12; ++k)
        EXPECT_EQ(retouched->Frame(k)->colour, decoded->Frame(k)->colour) << k;
}

TEST_F(PaintingsTest, ImportRefusesWhatItCannotTakeBack)
{
    const std::string path = Object(kSaved[0].name);
    const fs::path frames = folder / "frames";
    // Written beside the paintings for the last case.
    WriteForeignObject(Object("foreign.iff"));
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::string object;
        int16_t id;
        std::string reason;
    };
    // Reasons are compared by their start, since the wrong-size message goes on with the frame's
    // size.
    const Case cases[] = {
        {"wrong size", [&] { QImage(3, 3, QImage::Format_ARGB32).save((frames / "frame_04.png").c_str(), "PNG"); },
         path, kPaintingSpriteId, "The picture frame_04.png is 3 by 3 pixels; the frame is "},
        {"missing", [&] { fs::remove(frames / "frame_07.png"); }, path, kPaintingSpriteId,
         "The picture frame_07.png is missing."},
        {"not a PNG",
         [&] { QImage((frames / "frame_02.png").c_str()).save((frames / "frame_02.png").c_str(), "BMP"); }, path,
         kPaintingSpriteId, "The picture frame_02.png is not a PNG picture."},
        {"damaged PNG",
         [&] { std::ofstream(frames / "frame_05.png", std::ios::binary) << "\x89PNG\r\n\x1a\n and nothing more"; },
         path, kPaintingSpriteId, "The picture frame_05.png could not be read."},
        {"no such sprite", [] {}, path, 101, "The object has no sprite 101."},
        {"foreign layout", [] {}, Object("foreign.iff"), 300,
         "The sprite is laid out in a way Pictoria does not know; it cannot be retouched."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from freshly exported frames.
        fs::remove_all(frames);
        // For "no such sprite" the painting's own sprite is exported, then id 101 is asked for on
        // import.
        ASSERT_TRUE(ExportSpriteFrames(c.object, c.id == 101 ? kPaintingSpriteId : c.id, frames.string()));
        c.spoil();
        const std::vector<uint8_t> before = Bytes(c.object);
        Done done = ImportSpriteFrames(c.object, c.id, frames.string());
        ASSERT_FALSE(done);
        EXPECT_EQ(done.Reason().substr(0, c.reason.size()), c.reason);
        // A refused import leaves the object's bytes unchanged.
        EXPECT_EQ(Bytes(c.object), before);
    }
    // No temporary file is left beside the objects.
    for (const auto& entry : fs::directory_iterator(objects))
        EXPECT_EQ(entry.path().extension(), ".iff") << entry.path();
}

TEST_F(PaintingsTest, AForeignObjectTakesCatalogEdits)
{
    const std::string path = Object("foreign.iff");
    // The foreign sprite cannot be retouched, yet its catalog fields can be edited.
    WriteForeignObject(path);
    const Resources before = ReadResources(path);
    ASSERT_TRUE(SetPrice(path, 1200));
    ASSERT_TRUE(SetTitle(path, "Brass lamp"));
    const PaintingEntry entry = DescribePainting(path);
    EXPECT_EQ(entry.price, 1200);
    EXPECT_EQ(entry.title, "Brass lamp");
    // The description, which was not edited, keeps its text.
    EXPECT_EQ(entry.description, "A lamp of brass.");
    // Only the definition and the catalog strings change.
    ExpectOthersKept(before, ReadResources(path), {kOBJD, kCTSS});
}

}  // namespace
