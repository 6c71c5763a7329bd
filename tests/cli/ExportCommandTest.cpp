// `pictoria-cli export` and `preview` run as a user runs them, from another folder: a
// batch with a BMP, a JPEG with an upper-case extension, a PNG with transparency and a
// file that is no picture.

#include "CliRun.h"
#include "tests/TempFolder.h"
#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
// Opens an IFF file and copies out the bytes of SPR2 resource 100. It gives nullopt when the file
// cannot be opened, and also when the file has no such resource.
std::optional<std::vector<uint8_t>> Sprite(const fs::path& path)
{
    iff::IFFResFile2 file;
    if (file.Open(path.string()) != iff::kNoError)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> payload;
    // The handle is released once its bytes are copied, so the returned vector does not depend on
    // the file staying open.
    if (iff::Handle handle = file.GetResource(foundation::TypeCode("SPR2"), 100)) {
        auto bytes = iff::HandleBytes(handle);
        payload.emplace(bytes.begin(), bytes.end());
        file.ReleaseAndDispose(handle);
    }
    file.Close();
    return payload;
}

// Gives the width of frame 0 of that sprite. It expects the file, the sprite, its header and the
// frame to exist.
int widthOfFirstView(const fs::path& path)
{
    auto payload = Sprite(path);
    auto header = exporter::ReadSprite2Header(*payload);
    return exporter::DecodeSprite2Frame(*exporter::Sprite2FrameBytes(*payload, *header, 0))->width;
}

}  // namespace

TEST(ExportCommand, BatchWritesOneObjectPerPictureAndReportsFailures)
{
    const TempFolder temp("pictoria-export-command");
    ASSERT_FALSE(temp.Path().empty());
    const fs::path folder = temp.Path();
    fs::create_directories(folder / "pictures");
    // The batch names five inputs: a BMP, a JPEG with an upper-case extension, a PNG with alpha, a
    // text file, and shore.bmp a second time.
    fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Landscape/Default.bmp", folder / "pictures/shore.bmp");
    // A gradient gives the JPEG varied content; x % 256 keeps the red channel within 0..255, and y
    // stays under 200.
    QImage photo(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y, (x + y) % 256));
    ASSERT_TRUE(photo.save(QString::fromStdString((folder / "pictures/photo.JPG").string()), "JPEG", 95));
    QImage clear(160, 100, QImage::Format_ARGB32);
    // The fill has alpha 120, so every pixel is partly transparent.
    clear.fill(qRgba(200, 30, 30, 120));
    ASSERT_TRUE(clear.save(QString::fromStdString((folder / "pictures/glass.png").string()), "PNG"));
    std::ofstream(folder / "pictures/notes.txt") << "not a picture";

    // The command runs from the pictures folder, and "../out" resolves to folder/out, which shows
    // that paths are taken relative to where the program is run.
    CliRun run = RunCliIn(folder / "pictures",
                          "export --jobs 2 --title 'Sea' --price 1250 --out ../out shore.bmp "
                          "photo.JPG glass.png notes.txt shore.bmp");
    // Status 1 means some pictures failed while the others were written.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("shore.bmp -> "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("photo.JPG -> "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("glass.png -> "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("notes.txt: error: The file is not a BMP, JPEG, PNG, WebP, TIFF, HEIC or AVIF picture."),
              std::string::npos)
        << run.output;
    // The second shore.bmp would produce the same shore.iff, so it is refused rather than
    // overwriting the painting made earlier in the same batch.
    EXPECT_NE(run.output.find("shore.bmp: error: would replace the painting made from shore.bmp"), std::string::npos)
        << run.output;
    // The progress count includes all five inputs, the failures among them.
    EXPECT_NE(run.output.find("[5/5]"), std::string::npos) << run.output;

    for (const char* name : {"shore.iff", "photo.iff", "glass.iff"}) {
        SCOPED_TRACE(name);
        auto payload = Sprite(folder / "out" / name);
        ASSERT_TRUE(payload);
        auto header = exporter::ReadSprite2Header(*payload);
        ASSERT_TRUE(header);
        ASSERT_EQ(header->frameCount, 12u);
        std::array<int, 12> widths{};
        for (uint32_t k = 0; k < 12; ++k) {
            auto frame = exporter::DecodeSprite2Frame(*exporter::Sprite2FrameBytes(*payload, *header, k));
            ASSERT_TRUE(frame);
            widths[k] = frame->width;
            EXPECT_LE(frame->width, 128);
            // Frames come in groups of four, each group half the width of the one before it by
            // integer division: 100, 100, 100, 100, then 50 each, then 25 each.
            if (k >= 4) {
                EXPECT_EQ(frame->width, widths[k - 4] / 2);
            }
        }
        // The first frame must be more than a sliver.
        EXPECT_GT(widths[0], 10);
    }
    // The out folder must exist and hold something.
    EXPECT_EQ(fs::directory_iterator(folder / "out") == fs::directory_iterator(), false);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder / "out"))
        ++files;
    EXPECT_EQ(files, 3);  // no working files left

    // The preview: all twelve frames, labelled, on one picture.
    CliRun preview = RunCliIn(folder, "preview out/photo.iff preview.png");
    EXPECT_EQ(preview.status, 0) << preview.output;
    QImage picture(QString::fromStdString((folder / "preview.png").string()));
    ASSERT_FALSE(picture.isNull());
    // The preview must be wider than sixteen times the first frame's width; a first frame 100 wide
    // needs a picture over 1600 pixels wide.
    EXPECT_GT(picture.width(), 4 * 2 * 2 * widthOfFirstView(folder / "out/photo.iff"));
    EXPECT_NE(preview.output.find("12 frames"), std::string::npos) << preview.output;

    // An unknown style is a usage error, status 2.
    CliRun bad = RunCliIn(folder, "export --style Nope --out out pictures/shore.bmp");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("no style Nope"), std::string::npos) << bad.output;
}

namespace {

// Reads the whole file as bytes; a file that is not there gives an empty string.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A painting the user did not name here is never replaced: the new one takes the next name
// free without regard to case, and says so; --replace replaces on purpose. The saved paths
// are what standard output holds.
TEST(ExportCommand, KeepsPaintingsAlreadyThereUnlessToldToReplace)
{
    const TempFolder temp("pictoria-export-keep");
    ASSERT_FALSE(temp.Path().empty());
    const fs::path folder = temp.Path();
    fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Landscape/Default.bmp", folder / "phone6.bmp");
    fs::create_directories(folder / "out");
    // Two existing files, one differing from the other only in case, stand for paintings made
    // elsewhere; the export must choose a name past both.
    std::ofstream(folder / "out/phone6.iff") << "made in the wizard";
    std::ofstream(folder / "out/PHONE6 2.IFF") << "made in the wizard too";

    // The streams are read apart: standard output must carry only the saved path, and standard
    // error carries the progress line.
    CliStreams run = RunCliApart(folder, "export --jobs 1 --out out phone6.bmp");
    ASSERT_EQ(run.status, 0) << run.err;
    // phone6.iff and "PHONE6 2.IFF" are both counted as taken without regard to case, so the next
    // free name is "phone6 3.iff".
    EXPECT_EQ(run.out, (folder / "out/phone6 3.iff").string() + "\n");
    EXPECT_NE(run.err.find("phone6.bmp -> " + (folder / "out/phone6 3.iff").string() + " (phone6.iff exists and was kept)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Read(folder / "out/phone6.iff"), "made in the wizard");
    EXPECT_EQ(Read(folder / "out/PHONE6 2.IFF"), "made in the wizard too");
    EXPECT_TRUE(Sprite(folder / "out/phone6 3.iff"));

    // --replace reuses the original name, while the numbered file with a different case is left
    // untouched.
    run = RunCliApart(folder, "export --jobs 1 --replace --out out phone6.bmp");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, (folder / "out/phone6.iff").string() + "\n");
    EXPECT_NE(run.err.find("(replaced)"), std::string::npos) << run.err;
    EXPECT_TRUE(Sprite(folder / "out/phone6.iff"));
    EXPECT_EQ(Read(folder / "out/PHONE6 2.IFF"), "made in the wizard too");
}

// A full disk: the painting's line names the folder whose disk is full, in words, once; nothing
// is left in the folder.
TEST(ExportCommand, AFullDiskIsToldAsSuch)
{
    const TempFolder temp("pictoria-export-full");
    ASSERT_FALSE(temp.Path().empty());
    const fs::path folder = temp.Path();
    fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Landscape/Default.bmp", folder / "shore.bmp");
    fs::create_directories(folder / "disk");
    // The script runs in a new user and mount namespace, so a 16 KiB tmpfs can be mounted without
    // root; exit status 99 marks a mount that failed.
    const fs::path script = folder / "small-disk.sh";
    std::ofstream(script) << "mount -t tmpfs -o size=16k tmpfs '" << (folder / "disk").string() << "' || exit 99\n"
                          << CliLine(folder, "export --jobs 1 --out disk shore.bmp") << "\necho status $?\nls -A disk\n";
    const CliRun run = RunShell("unshare -rm sh '" + script.string() + "' 2>&1 </dev/null");
    // When unshare or the mount is unavailable, the test is skipped rather than failed.
    if (run.status == 99 || run.output.find("unshare") != std::string::npos)
        GTEST_SKIP() << "no small file system can be made here";
    EXPECT_NE(run.output.find("shore.bmp: error: Could not save the painting. The disk holding " + (folder / "disk").string()
                              + " is full"),
              std::string::npos)
        << run.output;
    // The failure must be told once, in words, with none of these other error forms.
    EXPECT_EQ(run.output.find("Error:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("(error"), std::string::npos) << run.output;
    // Ending on "status 1" means ls -A printed nothing: no file was left on the full disk.
    EXPECT_TRUE(run.output.ends_with("status 1\n")) << run.output;
}

// The preview is written in the format its name ends with, or refused with the reason; a
// folder that is not there is named.
TEST(ExportCommand, PreviewWritesTheFormatItsNameSays)
{
    const TempFolder temp("pictoria-preview");
    ASSERT_FALSE(temp.Path().empty());
    const fs::path folder = temp.Path();
    fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Landscape/Default.bmp", folder / "shore.bmp");
    // The export writes into the folder itself, so shore.iff sits beside the picture for preview
    // to read.
    ASSERT_EQ(RunCliIn(folder, "export --jobs 1 --out . shore.bmp").status, 0);
    // Makes "out" a folder, so that case names a directory.
    fs::create_directories(folder / "out");
    struct Case {
        const char* name;
        const char* magic;  // the file's first bytes; empty when refused
        const char* said;
    };
    // Accepted names get the format their ending names, whatever its case (".PNG"). Refused names
    // cover no ending, an unknown ending, a folder, and a parent folder that does not exist.
    const Case cases[] = {
        {"views.jpg", "\xFF\xD8\xFF", ""},
        {"views.PNG", "\x89PNG", ""},
        {"views.bmp", "BM", ""},
        {"views", "", "views: the name has no ending, which names no picture format; end it in .png, .jpg"},
        {"views.xyz", "", "views.xyz: the name ends in .xyz, which names no picture format"},
        {"out", "", "out is a folder; give the picture's file name, such as out/preview.png"},
        {"none/views.png", "", "none/views.png: cannot write the picture: the folder none does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCliIn(folder, std::string("preview shore.iff ") + c.name);
        // An empty `magic` marks a case that must be refused.
        if (*c.magic) {
            EXPECT_EQ(run.status, 0) << run.output;
            // The written file must start with the bytes given for that format, so the format
            // follows the name.
            EXPECT_TRUE(Read(folder / c.name).starts_with(c.magic));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.output.find(std::string("pictoria-cli preview: ") + c.said), std::string::npos) << run.output;
        }
    }
    // A refused name leaves no file behind.
    EXPECT_FALSE(fs::exists(folder / "views"));
}

// The picture's turn, zoom and crop are refused before anything is written unless they are
// ones the wizard can make too.
TEST(ExportCommand, RefusesATurnZoomOrCropTheWizardCannotMake)
{
    // This folder has a fixed name, so it is cleared first in case an earlier run left anything in
    // it.
    const fs::path folder = fs::temp_directory_path() / "pictoria-export-framing";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(std::string(PICTORIA_PROGRAM_DIR) + "/Square/Default.bmp", folder / "square.bmp");
    // The accepted case puts values at the edges together: a turn of 270, mirroring, the top zoom
    // of 4, and a crop X of 9999 within 0..32767.
    const struct {
        const char* options;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"--turn 45", "--turn takes 0, 90, 180 or 270, not 45"},
        {"--turn 360", "--turn takes 0, 90, 180 or 270, not 360"},
        {"--zoom 0.9", "--zoom takes a number from 1 to 4, not 0.9"},
        {"--zoom 1.5x", "--zoom takes a number from 1 to 4, not 1.5x"},
        {"--crop 5", "--crop takes two whole numbers X,Y from 0 to 32767, not 5"},
        {"--crop -1,4", "--crop takes two whole numbers X,Y from 0 to 32767, not -1,4"},
        {"--turn 270 --mirror --zoom 4 --crop 9999,0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // out is removed before each case, so the check that a refused run made no out folder
        // holds for that run alone.
        fs::remove_all(folder / "out");
        const CliRun run = RunCliIn(folder, std::string("export --jobs 1 --out out ") + c.options + " square.bmp");
        if (*c.refusal) {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.output.find(c.refusal), std::string::npos) << run.output;
            // A refusal comes before the output folder is made.
            EXPECT_FALSE(fs::exists(folder / "out"));
        } else {
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_TRUE(fs::exists(folder / "out/square.iff"));
        }
    }
    fs::remove_all(folder);
}
