// The whole save on the offscreen renderer with the shipped template: what the file holds,
// what the log says, and that every failure leaves an old file as it was and no working
// file behind.

#include "PipelineFixture.h"
#include "tests/TempFolder.h"

#include "export/core/DrawGroupStorage.h"
#include "export/core/ObjectDefinition.h"
#include "export/core/Sprite2.h"
#include "export/pipeline/ObjectCloner.h"
#include "foundation/ByteIO.h"
#include "foundation/TypeCode.h"
#include "iff/Recon.h"
#include "iff/StringSet.h"

#include <cmath>
#include <csignal>
#include <set>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace exporter;

namespace {

// Four-character type codes for the object definition, sprite and draw-group resources that are
// read back from the saved file.
constexpr uint32_t kOBJD = foundation::TypeCode("OBJD");
constexpr uint32_t kSPR2 = foundation::TypeCode("SPR2");
constexpr uint32_t kDGRP = foundation::TypeCode("DGRP");
// The id under which the template holds its object definition and string set; the saved object
// keeps the same id.
constexpr int16_t kTemplateObjectId = 128;
// These are the same 8 bytes that WriteOld writes, so a byte-for-byte compare shows whether a
// failed save left the old file untouched.
const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

// Reads a little-endian value: bytes 78 56 34 12 give 0x12345678. The top byte is widened to
// uint32_t before the 24-bit shift, so the shift is not done in signed int.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}
// Reads a 16-bit little-endian value: bytes FA 00 give 250.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

// Compares every element exactly, with no tolerance, and reports the first one that differs. A
// restored transform must match its old value exactly.
testing::AssertionResult Same(const scene::Matrix4& a, const scene::Matrix4& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a.m[i][j] != b.m[i][j])
                return testing::AssertionFailure()
                    << "differs at " << i << "," << j << ": " << a.m[i][j] << " against " << b.m[i][j];
    return testing::AssertionSuccess();
}

// The temporary stream writes and closes within this statement, so the file is complete before the
// save starts.
void WriteOld(const std::string& path) { std::ofstream(path, std::ios::binary).write("old file", 8); }

}  // namespace

class SavePaintingTest : public PipelineFixture { };

// A full export with the shipped template. The file is then read back resource by resource, and
// the log is checked for the expected steps in order.
TEST_F(SavePaintingTest, WritesTheFinishedObject)
{
    // The template's bytes are read before the export so they can be compared afterwards, showing
    // the export left the template unchanged.
    const std::vector<uint8_t> templateBytes = ReadBytes(ProgramFolder() + "/EWPaintingTemplate.iff");
    ExportOutcome outcome = Export(ProgramFolder() + "/EWPaintingTemplate.iff");
    ASSERT_TRUE(outcome.saved) << (host.messages.empty() ? "" : host.messages.front());
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.presented, 12);  // four rotations, three passes
    EXPECT_EQ(Files(), std::vector<std::string>{"painting.iff"});
    EXPECT_EQ(ReadBytes(ProgramFolder() + "/EWPaintingTemplate.iff"), templateBytes);

    // Full views inside the limits; smaller views halve the view four places earlier.
    for (int r = 0; r < 4; ++r) {
        // A 128-pixel window from column 284 ends at 284 + 128 = 412. These are the same limits
        // that LimitViewBox applies in the view-capture tests.
        const ViewBox& box = job.boxes[r];
        EXPECT_GE(box.left, 284);
        EXPECT_LE(box.left + box.width, 412);
        EXPECT_GT(box.width, 0);
        EXPECT_LE(box.width, 128);
        EXPECT_GT(box.height, 0);
    }
    // Integer division rounds down: a full view 65 × 101 gives 32 × 50, and its quarter gives 16 ×
    // 25.
    for (int v = 4; v < 12; ++v) {
        EXPECT_EQ(job.boxes[v].width, job.boxes[v - 4].width / 2);
        EXPECT_EQ(job.boxes[v].height, job.boxes[v - 4].height / 2);
    }

    const std::string path = Path("painting.iff");
    auto sprite = ReadResource(path, kSPR2, 100);
    ASSERT_TRUE(sprite);
    auto header = ReadSprite2Header(*sprite);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 1000u);
    EXPECT_EQ(header->frameCount, 12u);
    EXPECT_EQ(header->paletteId, 100u);
    // Frame 0 starts at 576 rather than right after the offset table, so every byte of the gap is
    // checked.
    EXPECT_EQ(header->frameOffsets[0], 576u);
    for (size_t at = 12 + 4 * 12; at < 576; ++at)
        ASSERT_EQ((*sprite)[at], 0xA3) << at;  // the table ends at byte 60; the rest keeps the fill

    auto palt = ReadResource(path, iff::kTypePalette, 100);
    ASSERT_TRUE(palt);
    // Counts opaque pixels and the distinct colour indices over all 12 frames; pixels at the
    // transparent depth are skipped.
    int painted = 0;
    std::set<uint8_t> indices;
    for (uint32_t k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        auto frame = DecodeSprite2Frame(*Sprite2FrameBytes(*sprite, *header, k));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->width, job.boxes[k].width);
        EXPECT_EQ(frame->height, job.boxes[k].height);
        for (size_t i = 0; i < frame->depth.size(); ++i) {
            if (frame->depth[i] == kTransparentDepth)
                continue;
            ++painted;
            indices.insert(frame->colour[i]);
            // Each colour index picks a 3-byte entry after the palette header; that entry must lie
            // inside the palette payload.
            const size_t at = iff::kPALTHeaderSize + 3 * size_t(frame->colour[i]);
            EXPECT_LT(at + 3, palt->size());
        }
    }
    // More than 1000 opaque pixels and more than 64 colours rule out an empty or single-colour
    // capture.
    EXPECT_GT(painted, 1000);
    EXPECT_GT(indices.size(), 64u);  // the picture and its frame, not a flat shape

    // Object definition: new identifier, the template's kept at 140, price and score.
    auto objd = ReadResource(path, kOBJD, kTemplateObjectId);
    ASSERT_TRUE(objd);
    // Identifier and template id are 32-bit fields; price and room score are 16-bit.
    EXPECT_EQ(U32(*objd, kObjdUniqueIdOffset), 0x12345678u);
    EXPECT_EQ(U32(*objd, kObjdTemplateIdOffset), 0x50435400u);
    EXPECT_EQ(U16(*objd, kObjdPriceOffset), 250);
    EXPECT_EQ(U16(*objd, kObjdRoomScoreOffset), 2);

    // The saved file is reopened through the IFF library for what the raw byte readers do not
    // cover: the resource name, the catalog strings, the copied string set and the draw groups.
    iff::IFFResFile2 file;
    ASSERT_EQ(file.Open(path), iff::kNoError);
    iff::Handle objdHandle = file.GetResource(kOBJD, kTemplateObjectId);
    foundation::NameString name;
    file.GetResName(objdHandle, name);
    // The definition takes the saved file's name, not the template's.
    EXPECT_EQ(name.View(), "painting.iff");
    file.ReleaseAndDispose(objdHandle);

    iff::CatalogStrings catalog;
    ASSERT_EQ(iff::ReadCatalogStrings(file, iff::kCatalogStringsId, false, catalog), iff::kNoError);
    EXPECT_EQ(catalog.name, "Harbour at dusk");
    // Every line of the description ends in a newline, the last one included.
    EXPECT_EQ(catalog.description, "Boats.\nLights on the water.\n");

    iff::StringSet copied;
    // Bound to the template's object id, in the copied string-set type and the current language.
    copied.Bind(&file, kTemplateObjectId, kTypeStringSetCopy, false, iff::kCurrentLanguage);
    ASSERT_EQ(copied.Read(false, true), iff::kNoError);
    EXPECT_STREQ(copied.GetString(2), "Made with Pictoria");

    // Each sprite of the draw groups sits where its view's box is.
    DrawGroupList groups;
    ASSERT_EQ(LoadDrawGroups(file, 100, groups), iff::kNoError);
    const DrawGroupImage* full = groups.FindImage(2, 3);
    ASSERT_NE(full, nullptr);
    // The x offset is the box's left edge minus 348; the y offset is its bottom edge (top +
    // height) minus 281. A box at left 300, top 50, height 20 gives −48 and −211.
    EXPECT_EQ(full->sprites[0].xOffset, job.boxes[1].left - 348);
    EXPECT_EQ(full->sprites[0].yOffset, job.boxes[1].top + job.boxes[1].height - 281);
    EXPECT_EQ(file.Close(), iff::kNoError);

    // Reduced palette first, black from its size on.
    uint32_t black = 0;
    // At least one all-black entry shows that the tail after the reduced colours was blacked out;
    // fewer than 256 shows that real colours went in.
    for (size_t at = iff::kPALTHeaderSize; at + 3 <= palt->size(); at += 3)
        black += (*palt)[at] == 0 && (*palt)[at + 1] == 0 && (*palt)[at + 2] == 0;
    EXPECT_GE(black, 1u);
    EXPECT_LT(black, 256u);

    const std::vector<std::string> expected = {"Bringing up save dialog box.",
                                               "File Selected: " + path,
                                               "Creating new object",
                                               "Opening new object for save.",
                                               "Setting catalog information for new object.",
                                               "Name: Harbour at dusk",
                                               "Catalog Information Saved.",
                                               "Getting object definition.",
                                               "Room Score: 2 Price: 250",
                                               "Getting Object image.",
                                               "Getting Bounding Boxes.",
                                               "Getting: 0",
                                               "Blank Z-Buffer = 65535",
                                               "Bounding Box top found!",
                                               "Getting image: 3",
                                               "Creating Bitmap Image.",
                                               "Reducing color depth.",
                                               "Finished getting image.",
                                               "Getting object Z-Buffer.",
                                               "Getting Z-Buffer.",
                                               "Converting Z-Buffer to a bitmap.",
                                               "Converting Z-Buffer color depth.",
                                               "Finished getting Z-Buffer.",
                                               "Creating Drawgroups.",
                                               "Draw Groups saved.",
                                               "Creating Object sprites.",
                                               "Creating Sprite: 12 of 12",
                                               "Creating Object Z-Buffer sprites.",
                                               "Creating Z-Buffer Sprite: 1 of 12",
                                               "Compressing.",
                                               "Compressing Sprite: 12 of 12",
                                               "Saving Object palette.",
                                               "Save function complete."};
    // Each search starts at the previous match, so every expected line must come after the one
    // before it; other log lines may fall in between.
    std::vector<std::string> log = Log();
    auto at = log.begin();
    for (const std::string& line : expected) {
        at = std::find(at, log.end(), line);
        ASSERT_NE(at, log.end()) << "missing or out of order: " << line;
    }
    // Every IFF handle opened during the save has been released.
    EXPECT_EQ(iff::LiveHandleCount(), 0u);
}

// Records the world transforms of four frame slots, then saves three ways; after each save the
// transforms must equal their values from before the first case.
TEST_F(SavePaintingTest, PutsTheSceneBackAsItFoundIt)
{
    auto world = [this](int slot) { return scene->Graphics().InnerFrame(slot)->WorldTransform(); };
    const int watchedSlots[] = {render::kAimSlot, render::kHolderSlot, render::kLightSlot, render::kCameraSlot};
    std::vector<scene::Matrix4> before;
    for (int slot : watchedSlots)
        before.push_back(world(slot));
    // The third case's template copy has no palette 100, so that save ends in failure.
    const struct {
        const char* name;
        std::optional<std::string> answer;
        std::string templatePath;
        bool saved;
    } cases[] = {{"saved", Path("painting.iff"), exporter::TemplatePathIn(ProgramFolder()), true},
                 {"cancelled", std::nullopt, exporter::TemplatePathIn(ProgramFolder()), false},
                 {"failed after the capture", Path("other.iff"),
                  TemplateCopy([](iff::IFFResFile2& f) { RemoveResource(f, iff::kTypePalette, 100); }), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.answer = c.answer;
        // Each comparison is against the state before any save, so a change left by an earlier
        // case still shows in later ones.
        EXPECT_EQ(SaveScene(c.templatePath, request, *scene, host).saved, c.saved);
        for (size_t i = 0; i < std::size(watchedSlots); ++i)
            EXPECT_TRUE(Same(world(watchedSlots[i]), before[i])) << "slot " << watchedSlots[i];
    }
}

// The save makes its scene from the painting's description, whatever the renderer held
// before; what the description says reaches the file.
TEST_F(SavePaintingTest, BuildsItsOwnSceneFromTheDesign)
{
    // One name for every save: the name is among what the object holds.
    auto save = [this](const painting::PaintingSpec& saved) {
        // Every save goes to the same path and overwrites it, so only the most recent bytes are
        // compared.
        host.answer = Path("painting.iff");
        EXPECT_TRUE(SavePainting(saved, &picture, ProgramFolder(), TemplatePathIn(ProgramFolder()), *scene, host).saved);
        return ReadBytes(Path("painting.iff"));
    };
    // The bytes saved from the unchanged design are the reference for every case below.
    const std::vector<uint8_t> reference = save(design);
    ASSERT_FALSE(reference.empty());
    platform::Surface green(128, 128);
    green.Fill(0x07E0);
    const struct {
        const char* name;
        std::function<void(render::CD3DGraphics&)> change;
    } cases[] = {
        {"the model cleared", [](render::CD3DGraphics& g) { render::ResetModel(g); }},
        {"another frame texture", [](render::CD3DGraphics& g) { render::SetFrameTexture(g, ProgramFolder() + "/Textures/Metal"); }},
        {"another frame colour", [](render::CD3DGraphics& g) { render::SetFrameColour(g, 0.0f, 0.0f, 0.45f); }},
        {"another picture", [&green](render::CD3DGraphics& g) { render::SetPictureTexture(g, green); }},
        {"the camera turned", [](render::CD3DGraphics& g) { render::PlaceInteractiveCamera(g, 0.0f, 1.0f); }},
    };
    // Changes to the renderer accumulate from case to case. The save must still build the same
    // scene from `design`, so the bytes must match the reference apart from the freshly drawn
    // identifier.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(scene->Graphics());
        EXPECT_TRUE(SameApartFromIdentifier(save(design), reference));
    }

    // A change in the spec itself, its texture or its colour index, must change the saved bytes.
    painting::PaintingSpec metal = design;
    metal.texture = "Metal";
    EXPECT_FALSE(SameApartFromIdentifier(save(metal), reference));
    painting::PaintingSpec blue = design;
    blue.colourIndex = 7;
    EXPECT_FALSE(SameApartFromIdentifier(save(blue), reference));
}

// The old file is replaced, and no working file is left beside it.
TEST_F(SavePaintingTest, ReplacesAnExistingFileOnlyWhenFinished)
{
    WriteOld(Path("painting.iff"));
    ASSERT_TRUE(Export(ProgramFolder() + "/EWPaintingTemplate.iff").saved);
    EXPECT_NE(ReadBytes(Path("painting.iff")), kOldBytes);
    EXPECT_EQ(Files(), std::vector<std::string>{"painting.iff"});
}

// What a save killed outright leaves beside its file is cleared by the next save into the
// folder, once its process has ended; a running save's working file is not touched.
TEST_F(SavePaintingTest, WorkingFilesOfEndedSavesAreClearedByTheNextSave)
{
    // A child that exits at once and is reaped gives a process id that is known to have ended.
    pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // Each of these is kept: one has no owner in its name, one has the owner "x", and one is owned
    // by process 1, which is running.
    const std::vector<std::string> kept = {"notes.part", "other.iff.1-0.part", "painting.iff.x-0.part"};
    for (const std::string& name : kept)
        WriteOld(Path(name));
    // Both files owned by the ended process are removed, even the one for another target name with
    // counter 3, so clearing is not limited to the file being saved.
    WriteOld(Path("painting.iff." + std::to_string(ended) + "-0.part"));
    WriteOld(Path("old.iff." + std::to_string(ended) + "-3.part"));
    ASSERT_TRUE(Export(ProgramFolder() + "/EWPaintingTemplate.iff").saved);
    // Sorted so it can be compared directly with Files().
    std::vector<std::string> expected = kept;
    expected.push_back("painting.iff");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(), expected);
}

TEST(WorkingFileOwner, ReadsTheProcessFromWorkingNamesOnly)
{
    // A name built by WorkingPathFor, here from a path that contains a space, yields this
    // process's id.
    EXPECT_EQ(WorkingFileOwner(std::filesystem::path(WorkingPathFor("/a/b c.iff", 7)).filename().string()), ::getpid());
    // Only "<name>.<digits>-<digits>.part" with a non-empty name counts. A trailing "s", a missing
    // counter, an empty or non-numeric owner, or an empty name all give no owner.
    const struct {
        const char* name;
        std::optional<pid_t> owner;
    } cases[] = {
        {"painting.iff.4242-0.part", 4242}, {"painting.iff.4242-0.parts", std::nullopt},
        {"painting.iff.4242.part", std::nullopt}, {"painting.iff.-0.part", std::nullopt},
        {"painting.iff.42a-0.part", std::nullopt}, {".4242-0.part", std::nullopt},
        {"painting.iff", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkingFileOwner(c.name), c.owner);
    }
}

TEST_F(SavePaintingTest, CancelWritesNothing)
{
    // No answer stands for a dialog with no file chosen.
    host.answer.reset();
    ExportOutcome outcome = Export(ProgramFolder() + "/EWPaintingTemplate.iff");
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Logged("Save was cancelled by the user."));
    // Nothing past the cancel point is logged.
    EXPECT_FALSE(Logged("Creating new object"));
}

// Every failure: its log line and message, the old file untouched, no working file left.
TEST_F(SavePaintingTest, FailuresLeaveTheOldFileAndNoWorkingFile)
{
    // One failure case: how to prepare its template, the log line to find, and the start of the
    // single message shown to the user.
    struct Case {
        const char* name;
        std::function<std::string(SavePaintingTest&)> prepare;  // gives the template path
        const char* logLine;                                    // "" when the Part logs nothing
        const char* message;                                    // "caption|text", prefix
    };
    // Turns an edit of a template copy into a prepare step.
    auto edited = [](std::function<void(iff::IFFResFile2&)> edit) {
        return [edit](SavePaintingTest& test) { return test.TemplateCopy(edit); };
    };
    // Byte 4 of the sprite payload is the low byte of the frame count, the field SharedFrames
    // writes at offset 4; setting it to 11 leaves the template one frame short of 12.
    auto elevenFrames = [](iff::IFFResFile2& file) {
        iff::Handle handle = file.GetResource(kSPR2, 100);
        iff::HandleBytes(handle)[4] = 11;
        file.WriteResource(handle);
        file.ReleaseAndDispose(handle);
    };
    const Case cases[] = {
        {"missing template", [](SavePaintingTest& t) { return t.Path("nowhere.iff"); }, "Create new object failed!",
         "Error:|Could not create new object."},
        {"template not an object file",
         [](SavePaintingTest& t) {
             std::ofstream(t.Path("junk.iff")) << "not an object file at all";
             return t.Path("junk.iff");
         },
         "Create new object failed!", "Error:|Could not create new object."},
        {"no object definition", edited([](iff::IFFResFile2& f) { RemoveResource(f, kOBJD, kTemplateObjectId); }),
         "Get object definition failed!", "Error:|Could not get new object definition."},
        {"sprite of 11 frames", edited(elevenFrames), "Template file is incorrect.",
         "Save Object Error|Wrong Template File"},
        {"no sprite", edited([](iff::IFFResFile2& f) { RemoveResource(f, kSPR2, 100); }), "Template file is incorrect.",
         "Save Object Error|Wrong Template File"},
        {"nothing painted",
         [](SavePaintingTest& t) {
             // The model is loaded from paths that do not exist, so nothing is drawn and the view
             // search finds no box.
             render::ResetModel(t.scene->Graphics());
             render::LoadPaintingModel(t.scene->Graphics(), t.Path("none"), t.Path("none"), kView.elevation,
                                       kView.azimuth);
             return ProgramFolder() + "/EWPaintingTemplate.iff";
         },
         "Illegal Bounding Box!", "Error:|Could not save the painting.\nThe painting could not be captured"},
        {"no palette", edited([](iff::IFFResFile2& f) { RemoveResource(f, iff::kTypePalette, 100); }), "",
         "Error:|Could not save the painting.\nThe template has no palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is deleted first, so Logged sees only this case's lines.
        std::filesystem::remove(folder / "PICT_Log.txt");
        host.messages.clear();
        // The style is reloaded for every case, because the nothing-painted case replaces the
        // model.
        LoadStyle("Square");
        WriteOld(Path("painting.iff"));
        const std::string templatePath = c.prepare(*this);
        // The listing is taken after preparing, so a prepared template copy or junk file is part
        // of it; only a leftover working file would change it.
        const auto before = Files();
        ExportOutcome outcome = Export(templatePath);
        EXPECT_TRUE(outcome.confirmed);
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(ReadBytes(Path("painting.iff")), kOldBytes);
        EXPECT_EQ(Files(), before);
        ASSERT_EQ(host.messages.size(), 1u);
        // rfind(prefix, 0) == 0 tests that the message starts with the prefix; the text may go on
        // after it.
        EXPECT_EQ(host.messages[0].rfind(c.message, 0), 0u) << host.messages[0];
        // An empty log line means this failure writes nothing to the log.
        if (*c.logLine) {
            EXPECT_TRUE(Logged(c.logLine));
        }
        EXPECT_FALSE(Logged("Save function complete."));
        // The prepared files are removed so the next case starts from the same folder.
        std::filesystem::remove(Path("template.iff"));
        std::filesystem::remove(Path("junk.iff"));
    }
    EXPECT_EQ(iff::LiveHandleCount(), 0u);
}

TEST_F(SavePaintingTest, ATemplateWithoutDrawGroupsStillExports)
{
    // With draw groups 100 removed from the template, the saved file must still hold that
    // resource, with no images in it.
    const std::string templatePath = TemplateCopy([](iff::IFFResFile2& f) { RemoveResource(f, kDGRP, 100); });
    ASSERT_TRUE(Export(templatePath).saved);
    auto dgrp = ReadResource(Path("painting.iff"), kDGRP, 100);
    ASSERT_TRUE(dgrp);
    EXPECT_EQ(*dgrp, (std::vector<uint8_t>{0x24, 0x4E, 0, 0, 0, 0}));  // version 20004, no images
}

// A palette whose header claims four billion colours in a payload of 256: the save
// recolours what the payload holds instead of making room for the claim.
TEST_F(SavePaintingTest, APaletteClaimingMoreColoursThanItHoldsIsRecolouredInPlace)
{
    // Bytes 4 to 7 of the palette payload hold the colour count, the field Palette writes at
    // offset 4; all 0xFF claims 4294967295 colours.
    const std::string templatePath = TemplateCopy([](iff::IFFResFile2& f) {
        iff::Handle handle = f.GetResource(iff::kTypePalette, 100);
        ASSERT_TRUE(handle);
        std::span<uint8_t> bytes = iff::HandleBytes(handle);
        std::fill(bytes.begin() + 4, bytes.begin() + 8, uint8_t(0xFF));
        f.WriteResource(handle);
        f.ReleaseAndDispose(handle);
    });
    ASSERT_TRUE(Export(templatePath).saved);
    auto before = ReadResource(templatePath, iff::kTypePalette, 100);
    auto after = ReadResource(Path("painting.iff"), iff::kTypePalette, 100);
    ASSERT_TRUE(before && after);
    // The same size shows that no room was made for the claimed count.
    ASSERT_EQ(after->size(), before->size());
    EXPECT_NE(*after, *before);  // the colours of the painting went in
}

TEST_F(SavePaintingTest, AViewWithoutPixelsGetsAFourByteFrame)
{
    // A box about 2.6 pixels wide: its quarter-size views have no pixels at all.
    std::ofstream(Path("Tiny.x"))
        << "xof 0302txt 0032\nMesh {\n8;\n"
           "-0.025;0.025;-0.025;,0.025;0.025;-0.025;,0.025;-0.025;-0.025;,-0.025;-0.025;-0.025;,\n"
           "-0.025;0.025;0.025;,0.025;0.025;0.025;,0.025;-0.025;0.025;,-0.025;-0.025;0.025;;\n"
           "6;\n4;0,1,2,3;,\n4;5,4,7,6;,\n4;4,5,1,0;,\n4;3,2,6,7;,\n4;4,0,3,7;,\n4;1,5,6,2;;\n}\n";
    // The painting model is replaced by the tiny cube written above.
    render::ResetModel(scene->Graphics());
    render::LoadPaintingModel(scene->Graphics(), Path("Tiny"), Path("Tiny"), kView.elevation, kView.azimuth);
    ASSERT_TRUE(Export(ProgramFolder() + "/EWPaintingTemplate.iff").saved);
    auto sprite = ReadResource(Path("painting.iff"), kSPR2, 100);
    auto header = ReadSprite2Header(*sprite);
    int empty = 0;
    for (uint32_t k = 0; k < 12; ++k) {
        auto bytes = Sprite2FrameBytes(*sprite, *header, k);
        ASSERT_TRUE(bytes);
        // Only views with zero width or height are checked; each such frame must be exactly four
        // zero bytes.
        if (job.boxes[k].width > 0 && job.boxes[k].height > 0)
            continue;
        ++empty;
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), (std::vector<uint8_t>{0, 0, 0, 0})) << k;
    }
    // At least the four quarter-size views must be empty.
    EXPECT_GE(empty, 4);
}

TEST_F(SavePaintingTest, AFullDiskLeavesTheOldFile)
{
    WriteOld(Path("painting.iff"));
    // Writes past 6000 bytes fail as on a full disk.
    rlimit old{};
    // The limit caps file size at 6000 bytes. A write past it raises SIGXFSZ, which would kill the
    // test process, so the signal is ignored and the write fails instead.
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 6000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ExportOutcome outcome = Export(ProgramFolder() + "/EWPaintingTemplate.iff");
    // The old limit and handler are restored straight after the export, before any check, so later
    // tests write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(ReadBytes(Path("painting.iff")), kOldBytes);
    EXPECT_EQ(Files(), std::vector<std::string>{"painting.iff"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("Error:|Could not", 0), 0u) << host.messages[0];
}

TEST_F(SavePaintingTest, AnUnwritableFolderIsReported)
{
    // Nobody, not even the superuser, makes files in /proc.
    host.answer = "/proc/pictoria-test/painting.iff";
    ExportOutcome outcome = Export(ProgramFolder() + "/EWPaintingTemplate.iff");
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(Logged("Create new object failed!"));
    // Exactly one message is shown, with no trailing text.
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error:|Could not create new object."});
}

TEST(GetSpriteFrameCount, MissingSpriteGivesTheReason)
{
    // A new file with no resources, so there is no sprite 100 to count.
    const TempFolder folder("pictoria-frame-count");
    ASSERT_FALSE(folder.Path().empty());
    const auto path = std::filesystem::path(folder.Path()) / "count.iff";
    iff::IFFResFile2 file;
    ASSERT_EQ(file.Create(path.string()), iff::kNoError);
    ASSERT_EQ(file.Open(path.string()), iff::kNoError);
    const foundation::Refusable<uint32_t> frames = GetSpriteFrameCount(file, 100);
    EXPECT_FALSE(frames);
    EXPECT_EQ(frames.Reason(), "Sprite not found");
    file.Close();
}

// The template is only read: a writable open would change it at close, and parallel
// workers share it. The kernel tells a close after writing from one after reading.
TEST_F(SavePaintingTest, TheTemplateIsOpenedReadOnly)
{
    const std::string copy = Path("template.iff");
    // A copy is watched, not the shipped template.
    std::filesystem::copy_file(ProgramFolder() + "/EWPaintingTemplate.iff", copy);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Close events of both kinds are reported: one after a writable open, one after a read-only
    // open.
    ASSERT_GE(::inotify_add_watch(watch, copy.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE), 0);
    ObjectCloner cloner;
    // Only the cloner's template step runs, not a whole save.
    ASSERT_EQ(cloner.CreateFromTemplate(copy, Path("new.iff")), iff::kNoError);
    int writes = 0, reads = 0;
    // Events vary in length, a header plus `len` name bytes, so the buffer is aligned for the
    // header and walked one event at a time.
    alignas(inotify_event) char buffer[4096];
    // The descriptor is non-blocking, so read returns −1 once the queue is empty and the loop
    // ends.
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            writes += (event->mask & IN_CLOSE_WRITE) ? 1 : 0;
            reads += (event->mask & IN_CLOSE_NOWRITE) ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    EXPECT_EQ(writes, 0);
    EXPECT_GT(reads, 0);
}

// Processes started together draw identifiers of their own: each seeds from the clock
// and its process id before its first draw.
TEST(DrawObjectIdentifier, ProcessesStartedTogetherDrawTheirOwnSequences)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        pid_t pid = ::fork();
        if (pid == 0) {
            // Each child draws once, which seeds the generator, then sends its next rand() value.
            // Two children forked back to back must send different values.
            DrawObjectIdentifier();
            const int next = std::rand();
            [[maybe_unused]] ssize_t put = ::write(fds[1], &next, sizeof next);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(fds[1]);
    int draws[2] = {};
    for (int& draw : draws)
        ASSERT_EQ(::read(fds[0], &draw, sizeof draw), static_cast<ssize_t>(sizeof draw));
    ::close(fds[0]);
    for (pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    // Equal values would mean both children seeded alike.
    EXPECT_NE(draws[0], draws[1]);
}
