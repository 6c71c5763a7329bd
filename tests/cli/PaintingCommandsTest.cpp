// The commands over paintings already made (list, catalog-set's options, clone, sprite
// export and import), run as a user runs them on paintings saved by `export`: each main path,
// and each refusal leaving the file as it was.

#include "CliRun.h"
#include "HostileFiles.h"
#include "export/core/ObjectDefinition.h"
#include "export/core/Sprite2.h"
#include "iff/MemoryHandle.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"
#include "painting/CatalogLimits.h"
#include "tests/SuiteFolder.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Type code of the sprite resources read below: id 100 in the paintings that `export` saves, and
// id 300 in the foreign object.
constexpr uint32_t kSPR2 = foundation::TypeCode("SPR2");

// Reads the whole file. A file that cannot be opened gives an empty vector, because the stream's
// buffer yields no characters. The tests compare these snapshots to prove that a command left a
// file byte for byte as it was.
Bytes FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The payload of resource TYPE ID (the first of the type for id 0), empty when there is none.
Bytes Payload(const fs::path& path, uint32_t type, int16_t id)
{
    // Opened read-only because the tests only look. A failed open, or a missing resource, gives an
    // empty payload, so callers see a difference rather than a crash.
    iff::IFFResFile2 file;
    file.SetReadOnlyOpen(true);
    if (file.Open(path.string()) != iff::kNoError)
        return {};
    Bytes bytes;
    // Id 0 takes the first resource of the type by index, and indices count from 1, so no id is
    // assumed for the object definition. Any other id is looked up exactly. The handle is released
    // only after its bytes are copied out.
    if (iff::Handle handle = id ? file.GetResource(type, id) : file.GetIndResource(type, 1)) {
        auto held = iff::HandleBytes(handle);
        bytes.assign(held.begin(), held.end());
        file.ReleaseAndDispose(handle);
    }
    file.Close();
    return bytes;
}

// Reads a little-endian 32-bit value at AT, or 0 when fewer than four bytes remain, so an empty
// payload reads as 0 instead of out of bounds. For example, bytes 0x98 0x3A 0x00 0x00 give 15000.
// Price callers mask with 0xFFFF and compare only the low 16 bits.
uint32_t U32At(const Bytes& bytes, size_t at)
{
    return bytes.size() < at + 4 ? 0
                                 : uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
            | uint32_t(bytes[at + 3]) << 24;
}

// An object of another maker: price 777, a title that would recolour a terminal, and a sprite
// whose frames carry offsets our save never writes.
void WriteForeignObject(const fs::path& path)
{
    iff::IFFResFile2 file;
    // A failing ASSERT here returns only from this helper, and the calling test then goes on with
    // a file that may be incomplete. Create makes the file, and Open then opens it for the writes
    // below.
    ASSERT_EQ(file.Create(path.string()), iff::kNoError);
    ASSERT_EQ(file.Open(path.string()), iff::kNoError);
    // A 200-byte definition, zero except the price at bytes 36 and 37, low byte first: 777 is
    // 0x0309, so 0x09 and then 0x03. The listing expects 777.
    Bytes objd(200, 0);
    objd[36] = 777 & 0xFF, objd[37] = 777 >> 8;
    hostile::Add(file, exporter::kTypeObjectDefinition, 128, objd);
    // The table listing replaces the escape character with the bytes shown in its expected line,
    // while JSON keeps it exact. The description "Brass." is checked only through JSON.
    ASSERT_EQ(iff::WriteCatalogStrings(file, iff::kCatalogStringsId, {"Lamp \x1B[31mred", "Brass."}), iff::kNoError);
    // Both frames share one encoding of a 3-by-2 picture with colour index 1 and depth 40. The
    // encode result is dereferenced, so it must succeed. Two frames give the FRAMES count of 2
    // that the listing expects.
    exporter::Bitmap8 colour(3, 2, 1), depth(3, 2, 40);
    const exporter::Rect16 origin{-1, -2, 2, 3}, bounds{0, 0, 2, 3};
    const std::vector<Bytes> frames(2, *exporter::EncodeSprite2Frame(colour.View(), depth.View(), origin, bounds));
    // The 9 passed here is the same number as the id of the palette resource added just below.
    hostile::Add(file, kSPR2, 300, exporter::BuildSprite2Payload(9, frames));
    // A palette resource of 22 bytes, zero except byte 4.
    Bytes palt(16 + 6, 0);
    palt[4] = 2;
    hostile::Add(file, iff::kTypePalette, 9, palt);
    ASSERT_EQ(file.Close(), iff::kNoError);
}

// One painting saved by `export`: the name its file is renamed to, and the title and price passed
// on the command line.
struct Saved {
    const char* file;
    const char* title;
    int price;
};
// The second title holds a two-byte UTF-8 character to check non-ASCII titles end to end. Its
// price, 15000, is accepted, while 15001 is refused later as too expensive.
const Saved kSaved[] = {{"harbour.iff", "Harbour", 250}, {"meadow.iff", "Caf\xC3\xA9 meadow", 15000}};

class PaintingCommands : public ::testing::Test {
protected:
    // Static, so the folder outlives each test and its paintings are exported only once per run.
    // It stays empty until a SetUp fills it.
    static inline SuiteFolder Cache;  // the saved paintings, made by the first test

    void SetUp() override
    {
        ASSERT_FALSE(m_temp.Path().empty());
        folder = m_temp.Path();
        // The cache path is stored only after every export has succeeded. A failing ASSERT returns
        // from SetUp first, so the next test tries the exports again.
        if (Cache().empty()) {
            // Saved once for all tests by the command line; each test works on copies.
            const std::string cache = MakeTempFolder("pictoria-cli-saved");
            ASSERT_FALSE(cache.empty());
            fs::copy_file(fs::path(PICTORIA_PROGRAM_DIR) / "Landscape/Default.bmp", fs::path(cache) / "picture.bmp");
            for (const Saved& saved : kSaved) {
                // `export` names its output after the picture, picture.iff, so each result is
                // renamed before the next export would produce the same name.
                const CliRun run = RunCliIn(cache, std::string("export --jobs 1 --out . --title '") + saved.title
                                                       + "' --price " + std::to_string(saved.price) + " picture.bmp");
                ASSERT_EQ(run.status, 0) << run.output;
                fs::rename(fs::path(cache) / "picture.iff", fs::path(cache) / saved.file);
            }
            Cache() = cache;
        }
        // Each test gets its own copies, so an edit made by one test never reaches another.
        fs::create_directories(folder / "objects");
        for (const Saved& saved : kSaved)
            fs::copy_file(Cache() / saved.file, folder / "objects" / saved.file);
    }

    // Commands run inside `folder`, so the relative paths objects/... in the arguments resolve
    // against the test's copies.
    CliRun Run(const std::string& arguments) const { return RunCliIn(folder, arguments); }
    fs::path Object(const std::string& name) const { return folder / "objects" / name; }

    // Declared before `folder` and constructed with the fixture, so its path exists by the time
    // SetUp reads it.
    TempFolder m_temp{"pictoria-cli-paintings"};
    fs::path folder;
};

// Splits on newlines and drops any text after the last one: "a\nb" gives only {"a"}. The line
// counts checked below therefore count terminated lines only.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

}  // namespace

TEST_F(PaintingCommands, ListShowsSavedDamagedAndForeignObjectsAndChangesNothing)
{
    // A file that is not an object, a foreign object, and a non-.iff file. All three join the
    // snapshot, so the check can prove that listing wrote nothing, not even to notes.txt.
    std::ofstream(Object("damaged.iff"), std::ios::binary) << "not an object at all";
    WriteForeignObject(Object("lamp.iff"));
    std::ofstream(Object("notes.txt")) << "not listed";
    std::map<fs::path, Bytes> before;
    for (const auto& entry : fs::directory_iterator(folder / "objects"))
        before[entry.path()] = FileBytes(entry.path());

    const CliRun table = Run("list objects");
    ASSERT_EQ(table.status, 0) << table.output;
    const std::vector<std::string> lines = Lines(table.output);
    // A header line plus the four .iff files, in name order. notes.txt does not appear.
    ASSERT_EQ(lines.size(), 5u) << table.output;
    // The sprite's id is the one `sprite export` and `sprite import` take.
    EXPECT_EQ(lines[0], "FILE         PRICE  SPRITE  FRAMES  TITLE");
    EXPECT_EQ(lines[1], "damaged.iff      -       -       -  (unreadable: Not an object file.)");
    // The 100 and 12 are the sprite id and frame count that `export` saved for both paintings.
    EXPECT_EQ(lines[2], "harbour.iff    250     100      12  Harbour");
    // The escape character of the title is not passed to the terminal.
    EXPECT_EQ(lines[3], "lamp.iff       777     300       2  Lamp \xEF\xBF\xBD[31mred");
    EXPECT_EQ(lines[4], "meadow.iff   15000     100      12  Caf\xC3\xA9 meadow");

    const CliRun json = Run("list --json objects");
    ASSERT_EQ(json.status, 0) << json.output;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json.output), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.output;
    EXPECT_EQ(document["folder"].toString(), "objects");
    const QJsonArray paintings = document["paintings"].toArray();
    // JSON keeps the table's order, so index 2 is lamp.iff and index 3 is meadow.iff.
    ASSERT_EQ(paintings.size(), 4);
    EXPECT_EQ(paintings[0]["file"].toString(), "damaged.iff");
    EXPECT_EQ(paintings[0]["problem"].toString(), "Not an object file.");
    EXPECT_FALSE(paintings[0].toObject().contains("title"));
    const QJsonObject lamp = paintings[2].toObject();
    EXPECT_EQ(lamp["title"].toString(), QString::fromUtf8("Lamp \x1B[31mred"));  // exact, escaped by JSON
    EXPECT_EQ(lamp["description"].toString(), "Brass.");
    EXPECT_EQ(lamp["price"].toInt(), 777);
    EXPECT_EQ(lamp["frames"].toInt(), 2);
    EXPECT_EQ(lamp["sprite"].toInt(), 300);
    EXPECT_EQ(paintings[3]["title"].toString(), QString::fromUtf8("Caf\xC3\xA9 meadow"));
    EXPECT_EQ(paintings[3]["path"].toString(), "objects/meadow.iff");
    // Only a lower bound, because the copy's modification time changes from run to run.
    EXPECT_GT(paintings[3]["modified"].toInteger(), 1'600'000'000);

    // Every file, the unlisted one included, must be byte for byte as it was before both listings.
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(FileBytes(path), bytes) << path;

    struct Refused {
        const char* arguments;
        int status;
        const char* said;
    };
    // Status 2 for arguments that are refused before anything is read, and 1 when the folder
    // cannot be read. An object file given as the folder is refused as an unreadable folder.
    const Refused refused[] = {
        {"list", 2, "DIR or --game is required"},
        {"list objects --game 1", 2, "DIR and --game cannot be combined"},
        {"list missing", 1, "pictoria-cli list: cannot read the folder missing: No such file or directory"},
        {"list objects/harbour.iff", 1, "cannot read the folder objects/harbour.iff"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.arguments);
        const CliRun run = Run(r.arguments);
        EXPECT_EQ(run.status, r.status);
        EXPECT_NE(run.output.find(r.said), std::string::npos) << run.output;
    }
}

TEST_F(PaintingCommands, CatalogSetStoresWhatItIsGivenAndRefusesWhatTheDialogRefuses)
{
    const fs::path harbour = Object("harbour.iff");
    // Kept so the checks can show that catalog-set never touches the sprite.
    const Bytes sprite = Payload(harbour, kSPR2, 100);
    // Inside the shell's single quotes the C++ \n is a real newline, so the description holds two
    // lines. RunCliApart keeps standard output and standard error apart, and the error stream must
    // be empty.
    const CliStreams said =
        RunCliApart(folder, "catalog-set objects/harbour.iff --price 15000 --title 'Caf\xC3\xA9' --description 'Two\nlines'");
    ASSERT_EQ(said.status, 0) << said.err;
    EXPECT_EQ(said.out, "objects/harbour.iff: title \"Caf\xC3\xA9\", price 15000, description \"Two\nlines\"\n");
    EXPECT_EQ(said.err, "");
    EXPECT_EQ(Run("catalog objects/harbour.iff").output, "name: Caf\xC3\xA9\ndescription: Two\nlines\n");
    EXPECT_EQ(U32At(Payload(harbour, exporter::kTypeObjectDefinition, 0), exporter::kObjdPriceOffset) & 0xFFFF, 15000u);
    EXPECT_EQ(Payload(harbour, kSPR2, 100), sprite);
    // One option alone changes its value only.
    ASSERT_EQ(Run("catalog-set objects/harbour.iff --price 0").status, 0);
    EXPECT_EQ(Run("catalog objects/harbour.iff").output, "name: Caf\xC3\xA9\ndescription: Two\nlines\n");
    EXPECT_EQ(U32At(Payload(harbour, exporter::kTypeObjectDefinition, 0), exporter::kObjdPriceOffset) & 0xFFFF, 0u);
    // The form with NAME and DESCRIPTION, to any catalog strings.
    EXPECT_EQ(RunCliApart(folder, "catalog-set objects/harbour.iff Other 'Another text' 2001").out,
              "objects/harbour.iff: catalog strings 2001: name \"Other\", description \"Another text\"\n");
    EXPECT_EQ(Run("catalog objects/harbour.iff 2001").output, "name: Other\ndescription: Another text\n");
    EXPECT_EQ(Run("catalog objects/harbour.iff").output, "name: Caf\xC3\xA9\ndescription: Two\nlines\n");
    EXPECT_EQ(Payload(harbour, kSPR2, 100), sprite);

    std::ofstream(Object("damaged.iff"), std::ios::binary) << "not an object at all";
    struct Refused {
        std::string arguments;
        int status;
        std::string said;
    };
    // Each row is refused with the file unchanged. 15001 is one past the accepted 15000. A
    // 20-digit price is reported as too expensive, not as a malformed number. 40 and 300
    // characters are one past the limits of 39 and 299.
    const Refused refused[] = {
        {"objects/harbour.iff --price 15001", 2, painting::kTooExpensive},
        {"objects/harbour.iff --price 99999999999999999999", 2, painting::kTooExpensive},
        {"objects/harbour.iff --price -5", 2, painting::kNegative},
        {"objects/harbour.iff --price 5x", 2, "--price takes a whole number, not 5x"},
        {"objects/harbour.iff --title '5 \xE2\x82\xAC'", 2, "--title holds \xE2\x82\xAC (U+20AC)"},
        {"objects/harbour.iff --title " + std::string(40, 'T'), 2, "--title takes at most 39 characters, not 40"},
        {"objects/harbour.iff --description " + std::string(300, 'D'), 2, "at most 299 characters, not 300"},
        {"objects/harbour.iff", 2, "give --title, --description or --price, or NAME and DESCRIPTION"},
        {"objects/harbour.iff Name Text --price 5", 2, "cannot be combined with --title, --description or --price"},
        {"objects/harbour.iff Name", 2, "NAME needs DESCRIPTION after it"},
        {"objects/damaged.iff --price 5", 1, "objects/damaged.iff: Not an object file."},
        {"objects/damaged.iff Name Text", 1, "objects/damaged.iff: Not an object file."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.arguments);
        // Each row begins with the object's path, so the first word names the file to snapshot.
        const fs::path path = folder / r.arguments.substr(0, r.arguments.find(' '));
        const Bytes before = FileBytes(path);
        const CliRun run = Run("catalog-set " + r.arguments);
        EXPECT_EQ(run.status, r.status);
        EXPECT_NE(run.output.find(r.said), std::string::npos) << run.output;
        EXPECT_EQ(FileBytes(path), before);
    }
    // A refused edit must leave no extra file in the folder beside the objects.
    for (const auto& entry : fs::directory_iterator(folder / "objects"))
        EXPECT_EQ(entry.path().extension(), ".iff") << "left beside the objects: " << entry.path();
    const CliRun missing = Run("catalog-set objects/missing.iff --price 5");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "pictoria-cli catalog-set: objects/missing.iff: There is no such file.\n");
}

TEST_F(PaintingCommands, CloneHasANewIdentifierAndRefusesToOverwrite)
{
    // Cloning must leave the source byte for byte as it was.
    const fs::path source = Object("meadow.iff"), copy = Object("copy.iff");
    const Bytes sourceBytes = FileBytes(source);
    const CliRun run = Run("clone objects/meadow.iff objects/copy.iff");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FileBytes(source), sourceBytes);
    const Bytes old = Payload(source, exporter::kTypeObjectDefinition, 0);
    const Bytes now = Payload(copy, exporter::kTypeObjectDefinition, 0);
    // The copy gets a new unique identifier, and its template identifier holds the source's unique
    // identifier.
    const uint32_t fresh = U32At(now, exporter::kObjdUniqueIdOffset);
    EXPECT_NE(fresh, U32At(old, exporter::kObjdUniqueIdOffset));
    EXPECT_EQ(U32At(now, exporter::kObjdTemplateIdOffset), U32At(old, exporter::kObjdUniqueIdOffset));
    // "0x" plus eight uppercase hex digits and the terminator is 11 bytes, so 16 is enough.
    char printed[16];
    std::snprintf(printed, sizeof printed, "0x%08X", fresh);
    EXPECT_EQ(run.output, "objects/copy.iff: a copy of objects/meadow.iff with identifier " + std::string(printed) + "\n");
    EXPECT_EQ(Payload(copy, kSPR2, 100), Payload(source, kSPR2, 100));
    EXPECT_EQ(Run("catalog objects/copy.iff").output, Run("catalog objects/meadow.iff").output);

    std::ofstream(Object("damaged.iff"), std::ios::binary) << "not an object at all";
    const Bytes meadow = FileBytes(source), harbour = FileBytes(Object("harbour.iff"));
    struct Refused {
        std::string arguments;
        const char* said;
    };
    // Every row fails with status 1. "MEADOW" is completed to MEADOW.iff, which the message says
    // the game takes for the existing meadow.iff. 70 letters plus ".iff" is longer than the
    // 63-byte limit.
    const Refused refused[] = {
        {"objects/harbour.iff objects/meadow.iff",
         "objects/meadow.iff already exists; it was left as it is. Give --replace to replace it."},
        {"objects/harbour.iff objects/MEADOW", "objects/MEADOW.iff: the game takes it for meadow.iff, which exists"},
        {"objects/damaged.iff objects/new.iff", "objects/damaged.iff: Not an object file."},
        {"objects/missing.iff objects/new.iff", "objects/missing.iff: There is no such file."},
        {"objects/harbour.iff newdir/x.iff", "newdir/x.iff: the folder newdir does not exist."},
        {"objects/harbour.iff 'objects/a:b.iff'", "the name holds the character :, which the game's system refuses"},
        {"objects/harbour.iff objects/con.iff", "the name is a device name of the game's system"},
        {"objects/harbour.iff objects/" + std::string(70, 'n') + ".iff", "longer than the 63 bytes the game keeps"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.arguments);
        const CliRun refusal = Run("clone " + r.arguments);
        EXPECT_EQ(refusal.status, 1);
        EXPECT_NE(refusal.output.find(r.said), std::string::npos) << refusal.output;
    }
    // After all the refusals, both sources are unchanged and no new.iff was made. A single
    // argument is a usage error with status 2.
    EXPECT_EQ(FileBytes(source), meadow);
    EXPECT_EQ(FileBytes(Object("harbour.iff")), harbour);
    EXPECT_FALSE(fs::exists(Object("new.iff")));
    EXPECT_EQ(Run("clone objects/harbour.iff").status, 2);

    // Names completed as the game loads them; a folder takes the source's name, or the next
    // free one; --replace replaces what it names.
    struct Made {
        std::string arguments;
        std::string path;
        std::string note;
    };
    // A name without .iff gets it added. A folder gets the source's name, or "harbour 2.iff" when
    // that name is taken. --replace overwrites meadow.iff, which is why the source differs at the
    // end.
    const Made made[] = {
        {"objects/harbour.iff objects/plain", "objects/plain.iff", "the copy is named plain.iff"},
        {"objects/harbour.iff objects", "objects/harbour 2.iff", "the copy is named harbour 2.iff, as harbour.iff exists"},
        {"objects/harbour.iff .", "./harbour.iff", "the copy is named harbour.iff"},
        {"--replace objects/harbour.iff objects/meadow.iff", "objects/meadow.iff", ""},
    };
    for (const Made& m : made) {
        SCOPED_TRACE(m.arguments);
        const CliStreams run = RunCliApart(folder, "clone " + m.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        // The made path is the text before ": a copy of ". Notes go to standard error, which must
        // not mention an error.
        EXPECT_EQ(run.out.substr(0, run.out.find(": a copy of ")), m.path);
        EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
        if (!m.note.empty()) {
            EXPECT_NE(run.err.find(m.note), std::string::npos) << run.err;
        }
        // Quoted because "harbour 2.iff" holds a space.
        EXPECT_EQ(Run("catalog '" + m.path + "'").output, Run("catalog objects/harbour.iff").output);
    }
    EXPECT_NE(FileBytes(source), meadow);
}

TEST_F(PaintingCommands, SpriteFramesGoOutAndComeBack)
{
    const fs::path harbour = Object("harbour.iff");
    const Bytes sprite = Payload(harbour, kSPR2, 100);
    // Writes the 12 frames of sprite 100 as pictures into the frames folder. The header line names
    // the sprite.
    CliRun run = Run("sprite export objects/harbour.iff 100 frames");
    const char* const kNearest = "each took the nearest colour of the palette";
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("SPR2 100: version"), std::string::npos) << run.output;
    // The plain form scripts use writes the same pictures.
    ASSERT_EQ(Run("sprite objects/harbour.iff 100 plain").status, 0);
    // Pictures already there (retouched, say) are kept unless replaced on purpose.
    std::ofstream(folder / "plain" / "frame_00.png") << "retouched";
    // An existing picture is refused with status 1, and its "retouched" content must survive.
    run = Run("sprite export objects/harbour.iff 100 plain");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("plain/frame_00.png already exists; it was left as it is."), std::string::npos)
        << run.output;
    EXPECT_EQ(FileBytes(folder / "plain" / "frame_00.png"), Bytes({'r', 'e', 't', 'o', 'u', 'c', 'h', 'e', 'd'}));
    ASSERT_EQ(Run("sprite export --replace objects/harbour.iff 100 plain").status, 0);
    // The first and last of the 12 frames must match between the two folders and must not be
    // empty.
    for (int k : {0, 11}) {
        const std::string name = k ? "frame_11.png" : "frame_00.png";
        EXPECT_EQ(FileBytes(folder / "plain" / name), FileBytes(folder / "frames" / name)) << name;
        EXPECT_FALSE(FileBytes(folder / "frames" / name).empty()) << name;
    }

    // Unchanged pictures give the same bytes back; a retouched pixel changes the sprite only.
    run = Run("sprite import objects/harbour.iff 100 frames");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find(kNearest), std::string::npos) << run.output;
    EXPECT_EQ(Payload(harbour, kSPR2, 100), sprite);
    QImage picture(QString::fromStdString((folder / "frames" / "frame_00.png").string()));
    ASSERT_FALSE(picture.isNull());
    // Replaces the middle pixel with its inverted RGB colour. The import must then report exactly
    // one pixel that lacked a palette colour.
    const int x = picture.width() / 2, y = picture.height() / 2;  // the picture's middle is painted
    const QRgb was = picture.pixel(x, y);
    picture.setPixel(x, y, qRgb(255 - qRed(was), 255 - qGreen(was), 255 - qBlue(was)));
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "frames" / "frame_00.png").string()), "PNG"));
    // Kept to show that a changed import alters the sprite and leaves the catalog strings alone.
    const Bytes catalog = Payload(harbour, foundation::TypeCode("CTSS"), iff::kCatalogStringsId);
    run = Run("sprite import objects/harbour.iff 100 frames");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("1 pixel had a colour the object's palette lacks; " + std::string(kNearest)),
              std::string::npos)
        << run.output;
    EXPECT_NE(Payload(harbour, kSPR2, 100), sprite);
    EXPECT_EQ(Payload(harbour, foundation::TypeCode("CTSS"), iff::kCatalogStringsId), catalog);
}

TEST_F(PaintingCommands, SpriteImportRefusesAndLeavesTheObjectAsItWas)
{
    WriteForeignObject(Object("lamp.iff"));
    // Exports the foreign lamp's frames so that the "foreign layout" row has pictures to import.
    ASSERT_EQ(Run("sprite export objects/lamp.iff 300 lamp").status, 0);
    struct Refused {
        const char* name;
        std::function<void(const fs::path& frames)> spoil;
        const char* arguments;
        int status;
        const char* said;
    };
    // Each row spoils one thing in a fresh export of meadow's frames. Rows that target another
    // sprite, another object, or an unknown option spoil nothing.
    const Refused refused[] = {
        {"missing frame", [](const fs::path& f) { fs::remove(f / "frame_03.png"); }, "objects/meadow.iff 100 frames",
         1, "The picture frame_03.png is missing."},
        {"wrong size", [](const fs::path& f) { QImage(3, 3, QImage::Format_RGB32).save(QString::fromStdString((f / "frame_00.png").string()), "PNG"); },
         "objects/meadow.iff 100 frames", 1, "The picture frame_00.png is 3 by 3 pixels; the frame is"},
        {"not a PNG", [](const fs::path& f) { std::ofstream(f / "frame_01.png") << "GIF89a"; },
         "objects/meadow.iff 100 frames", 1, "The picture frame_01.png is not a PNG picture."},
        {"no such sprite", [](const fs::path&) {}, "objects/meadow.iff 101 frames", 1, "The object has no sprite 101."},
        {"foreign layout", [](const fs::path&) {}, "objects/lamp.iff 300 lamp", 1, "laid out in a way Pictoria does not know"},
        {"no such word", [](const fs::path&) {}, "objects/meadow.iff 100 frames --help-me", 2, "unknown option"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        const std::string arguments = r.arguments;
        const fs::path object = folder / arguments.substr(0, arguments.find(' '));
        const Bytes before = FileBytes(object);
        // The frames are exported again for every row, so a spoil from an earlier row never
        // carries over.
        fs::remove_all(folder / "frames");
        ASSERT_EQ(Run("sprite export objects/meadow.iff 100 frames").status, 0);
        r.spoil(folder / "frames");
        const CliRun run = Run("sprite import " + arguments);
        EXPECT_EQ(run.status, r.status);
        EXPECT_NE(run.output.find(r.said), std::string::npos) << run.output;
        // Every refusal must leave the object byte for byte as it was.
        EXPECT_EQ(FileBytes(object), before);
    }
    // Unknown subcommands and missing arguments are usage errors with status 2.
    const std::pair<const char*, const char*> words[] = {
        {"sprite frob objects/meadow.iff 100 frames", "the first word is export or import, not frob"},
        {"sprite import objects/meadow.iff 100", "import takes FILE ID DIR"},
    };
    for (const auto& [arguments, said] : words) {
        const CliRun run = Run(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(said), std::string::npos) << run.output;
    }
    for (const auto& entry : fs::directory_iterator(folder / "objects"))
        EXPECT_EQ(entry.path().extension(), ".iff") << "left beside the objects: " << entry.path();
}

// Two processes edit one painting at once, as My Paintings' Edit and a script may: neither
// change is lost.
TEST_F(PaintingCommands, CatalogSetsRunAtOnceKeepBothChanges)
{
    // Twelve rounds, because two processes may interleave differently from one run to the next.
    // Each round runs the price edit in the background and the title edit in the foreground, then
    // waits for both.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::string price = std::to_string(100 + round), title = "Round" + std::to_string(round);
        RunShell(CliLine(folder, "catalog-set objects/harbour.iff --price " + price) + " >/dev/null 2>&1 & "
                 + CliLine(folder, "catalog-set objects/harbour.iff --title " + title) + " >/dev/null 2>&1; wait");
        // Both edits must be present afterwards: the price set by the background run, and the
        // title as the first line of the catalog output.
        EXPECT_EQ(U32At(Payload(Object("harbour.iff"), exporter::kTypeObjectDefinition, 0), exporter::kObjdPriceOffset)
                      & 0xFFFF,
                  100u + round);
        EXPECT_EQ(Lines(Run("catalog objects/harbour.iff").output).front(), "name: " + title);
    }
}

// A shell line run with `folder`'s "disk" a small file system of its own (a tmpfs of
// `kilobytes` in a mount namespace of the process's own), made and gone with the line.
// Empty when this system cannot make one.
static std::optional<CliRun> RunOnSmallDisk(const fs::path& folder, const fs::path& disk, int kilobytes,
                                     const std::string& line)
{
    const fs::path script = folder / "small-disk.sh";
    // The script mounts a tmpfs of the given size over DISK, or exits with 99 when the mount
    // fails, and then runs LINE.
    std::ofstream(script) << "mount -t tmpfs -o size=" << kilobytes << "k tmpfs '" << disk.string()
                          << "' || exit 99\n"
                          << line << "\n";
    // `unshare -rm` runs the script as root in a new user namespace with a new mount namespace, so
    // mounting needs no privileges and the mount disappears when the shell exits.
    CliRun run = RunShell("unshare -rm sh '" + script.string() + "' 2>&1 </dev/null");
    fs::remove(script);
    // Skips when the mount failed, or when unshare's own complaint reached the output (standard
    // error is merged into it). Any output that mentions "unshare" also leads to a skip.
    if (run.status == 99 || run.output.find("unshare") != std::string::npos)
        return std::nullopt;
    return run;
}

// A full disk is told as such: which folder, what the file needs and what is free. The
// painting stays as it was and nothing is left beside it.
TEST_F(PaintingCommands, AFullDiskIsToldAndChangesNothing)
{
    const fs::path disk = folder / "disk";
    fs::create_directories(disk);
    const auto size = fs::file_size(Object("harbour.iff"));
    // Room for the painting and half of it again: not for the copy an edit makes beside it.
    const int kilobytes = static_cast<int>((size + size / 2) / 1024 + 4);
    const std::string harbour = Object("harbour.iff").string();
    // Copies the painting onto the small disk and edits it there. The line then prints the edit's
    // status, compares the copy with the original, and lists every file left on the disk.
    const std::optional<CliRun> run = RunOnSmallDisk(
        folder, disk, kilobytes,
        "cp '" + harbour + "' '" + (disk / "harbour.iff").string() + "' && "
            + CliLine(disk, "catalog-set harbour.iff --price 5") + "; echo status $?; cmp harbour.iff '" + harbour
            + "' && echo same; ls -A");
    if (!run)
        GTEST_SKIP() << "no small file system can be made here";
    const std::string& said = run->output;
    EXPECT_NE(said.find("pictoria-cli catalog-set: harbour.iff: The disk holding " + disk.string() + " is full"),
              std::string::npos)
        << said;
    // The size is rounded up to whole KB: 102400 bytes gives 100, and 102401 gives 101.
    EXPECT_NE(said.find("the file needs about " + std::to_string((size + 1023) / 1024) + " KB"), std::string::npos)
        << said;
    // The message must not carry a raw "(error" text.
    EXPECT_EQ(said.find("(error"), std::string::npos) << said;
    // Status 1, the file unchanged, and harbour.iff alone on the disk: nothing is left beside it.
    EXPECT_NE(said.find("status 1\nsame\nharbour.iff\n"), std::string::npos) << said;
}
