/*
 * Exercises FileSystem and its helpers against a temporary folder: opening by paths in any case or
 * with backslashes, reading, writing, seeking and resizing open files, matching and listing names,
 * and moving finished files into place. The fixture gives each test its own folder and builds real
 * host paths by joining it with forward slashes, so the tests can pass other spellings to
 * FileSystem and check the result with plain std::filesystem and stream calls.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/FileSystem.h"
#include "foundation/HostPath.h"
#include "tests/TempFolder.h"

using namespace foundation;
namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With an empty root, Path would give paths under the filesystem root, like /Data/Obj.IFF,
        // so the test stops first.
        ASSERT_FALSE(m_temp.Path().empty());
        m_root = m_temp.Path();
    }

    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    void WriteFile(const std::string& relative, const std::string& bytes) const
    {
        // Parent folders are made first because the ofstream does not create them.
        fs::create_directories(fs::path(Path(relative)).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }

    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder m_temp{"pictoria-fs"};
    std::string m_root;
};

TEST_F(FileSystemTest, OpenReadsAndKeepsNormalisedName)
{
    WriteFile("Data/Obj.IFF", "0123456789");
    auto file = FileSystem::Open(Path("Data/Obj.IFF"), false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 10);
    // Name() keeps the path lowercased with backslashes: a root /r gives \r\data\obj.iff.
    std::string expected = Path("Data/Obj.IFF");
    for (char& c : expected)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(file->Name().str(), expected);
    char buffer[16] = {};
    EXPECT_EQ(file->Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file->Position(), 4);
    EXPECT_EQ(file->Read(buffer, 16), 6) << "short count at the end";
    EXPECT_EQ(file->Read(buffer, 16), 0);
    EXPECT_EQ(file->Position(), 10);
    FileSystem::Close(std::move(file));
}

TEST_F(FileSystemTest, OpenResolvesCaseAndBackslashes)
{
    WriteFile("Styles/Classic/Frame.x", "xof");
    struct Case {
        const char* name;
        std::string path;
    };
    // All three spellings must resolve to the one file written above, and ToHostPath returns the
    // spelling that is on disk.
    const Case cases[] = {
        {"backslashes", m_root + "\\Styles\\Classic\\Frame.x"},
        {"every component in other case", m_root + "/STYLES/classic/FRAME.X"},
        {"mixed separators", m_root + "/styles\\CLASSIC/frame.X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FileSystem::Exists(c.path));
        auto file = FileSystem::Open(c.path, true);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Size(), 3);
        EXPECT_EQ(ToHostPath(c.path), Path("Styles/Classic/Frame.x"));
    }
    // A wrong extension and a missing folder both fail.
    EXPECT_FALSE(FileSystem::Exists(m_root + "/Styles/Classic/Frame.y"));
    EXPECT_FALSE(FileSystem::Open(m_root + "/Nowhere/Frame.x", false));
}

TEST_F(FileSystemTest, ExactNameWinsOverOtherCase)
{
    // Two files differ only in case; opening A.TXT takes the exact match.
    WriteFile("a.txt", "lower");
    WriteFile("A.TXT", "upper");
    auto file = FileSystem::Open(Path("A.TXT"), false);
    ASSERT_TRUE(file);
    char buffer[8] = {};
    file->Read(buffer, 5);
    EXPECT_EQ(std::string(buffer), "upper");
    // A.txt matches neither exactly; both are equal without case, so byte order decides and 'A'
    // (0x41) comes before 'a' (0x61), giving A.TXT.
    EXPECT_EQ(ToHostPath(Path("A.txt")), Path("A.TXT"))
        << "several candidates: first in case-insensitive order, then byte order";
}

TEST_F(FileSystemTest, ExistsCreateDelete)
{
    fs::create_directories(Path("folder"));
    // A folder is neither reported by Exists nor opened.
    EXPECT_FALSE(FileSystem::Exists(Path("folder")));
    EXPECT_FALSE(FileSystem::Open(Path("folder"), false));
    EXPECT_FALSE(FileSystem::Exists(Path("missing")));

    WriteFile("Old.iff", "old contents");
    // Create resolves OLD.IFF to the existing Old.iff and empties it instead of making a second
    // file.
    EXPECT_TRUE(FileSystem::Create(Path("OLD.IFF"))) << "creating over an existing file in other case";
    EXPECT_EQ(ReadFile("Old.iff"), "");
    EXPECT_FALSE(fs::exists(Path("OLD.IFF")));

    // Only the folder part is resolved here; the new file keeps the spelling New.iff as given.
    EXPECT_TRUE(FileSystem::Create(Path("Folder\\New.iff")));
    EXPECT_TRUE(fs::exists(Path("folder/New.iff")));
    EXPECT_TRUE(FileSystem::Delete(Path("FOLDER/new.iff")));
    EXPECT_FALSE(fs::exists(Path("folder/New.iff")));
    // A second Delete finds nothing and fails, and Create fails when a folder on the path is
    // missing.
    EXPECT_FALSE(FileSystem::Delete(Path("folder/New.iff")));
    EXPECT_FALSE(FileSystem::Create(Path("missing/dir/x.iff")));
}

TEST_F(FileSystemTest, SeekAndSeekExtend)
{
    WriteFile("f", "abcdef");
    auto file = FileSystem::Open(Path("f"), true);
    ASSERT_TRUE(file);
    // Seek accepts 0 through the size; 7 and -1 fail and leave the position at 6.
    EXPECT_TRUE(file->Seek(6)) << "exactly the size";
    EXPECT_FALSE(file->Seek(7));
    EXPECT_FALSE(file->Seek(-1));
    EXPECT_EQ(file->Position(), 6);
    EXPECT_TRUE(file->Seek(2));
    char c = 0;
    EXPECT_EQ(file->Read(&c, 1), 1);
    EXPECT_EQ(c, 'c');

    // SeekExtend may go past the end: the file grows to 106 at once, and bytes 6 to 105 read back
    // as zeros.
    EXPECT_TRUE(file->SeekExtend(106));
    EXPECT_EQ(file->Size(), 106) << "size grows before anything is written";
    EXPECT_EQ(file->Position(), 106);
    EXPECT_EQ(file->Write("Z", 1), 1);
    EXPECT_EQ(file->Size(), 107);
    FileSystem::Close(std::move(file));
    std::string bytes = ReadFile("f");
    ASSERT_EQ(bytes.size(), 107u);
    EXPECT_EQ(bytes.substr(0, 6), "abcdef");
    EXPECT_EQ(bytes[100], '\0');
    EXPECT_EQ(bytes[106], 'Z');
}

TEST_F(FileSystemTest, WriteOverwritesAndGrows)
{
    WriteFile("f", "abcdef");
    auto file = FileSystem::Open(Path("f"), true);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Seek(4));
    // Writing 4 bytes at 4 overwrites 'e' and 'f' and adds two, so size and position both become
    // 8.
    EXPECT_EQ(file->Write("XYZW", 4), 4);
    EXPECT_EQ(file->Position(), 8);
    EXPECT_EQ(file->Size(), 8);
    // Zero and negative lengths write nothing and return 0; the final contents show the 'A' never
    // reached the file.
    EXPECT_EQ(file->Write("", 0), 0);
    EXPECT_EQ(file->Write("A", -1), 0);
    EXPECT_TRUE(file->Flush());
    FileSystem::Close(std::move(file));
    EXPECT_EQ(ReadFile("f"), "abcdXYZW");
}

TEST_F(FileSystemTest, ReadOnlyRefusesWrites)
{
    WriteFile("f", "abc");
    auto file = FileSystem::Open(Path("f"), false);
    ASSERT_TRUE(file);
    // Each refused call leaves size, position and the file on disk as they were.
    EXPECT_EQ(file->Write("xyz", 3), 0);
    EXPECT_EQ(file->Size(), 3);
    EXPECT_EQ(file->Position(), 0);
    EXPECT_FALSE(file->SetSize(1));
    EXPECT_EQ(file->Size(), 3);
    EXPECT_EQ(file->Position(), 0);
    FileSystem::Close(std::move(file));
    EXPECT_EQ(ReadFile("f"), "abc");
}

TEST_F(FileSystemTest, SetSizeTruncatesAndExtends)
{
    WriteFile("f", "0123456789");
    auto file = FileSystem::Open(Path("f"), true);
    ASSERT_TRUE(file);
    // Shrinking to 4 moves the position to the new end, and the disk already holds only 4 bytes
    // while the file is still open.
    EXPECT_TRUE(file->SetSize(4));
    EXPECT_EQ(file->Size(), 4);
    EXPECT_EQ(file->Position(), 4);
    EXPECT_EQ(ReadFile("f"), "0123");
    EXPECT_FALSE(file->Seek(5));
    // Growing to 8 fills with zero bytes and again moves the position to the end; -1 is refused
    // and the size stays 8.
    EXPECT_TRUE(file->SetSize(8));
    EXPECT_EQ(file->Size(), 8);
    EXPECT_EQ(file->Position(), 8);
    EXPECT_EQ(ReadFile("f"), std::string("0123\0\0\0\0", 8));
    EXPECT_FALSE(file->SetSize(-1));
    EXPECT_EQ(file->Size(), 8);
}

// A small file opened only for reading is read once, at its open: what it reads afterwards is
// what the file held then, wherever it seeks.
TEST_F(FileSystemTest, AReadOnlyFileIsReadWholeAtItsOpen)
{
    WriteFile("object.iff", "0123456789");
    auto file = FileSystem::Open(Path("object.iff"), false);
    ASSERT_NE(file, nullptr);
    // Opening with ios::in keeps the stream from truncating, so this overwrites the ten bytes in
    // place while the read-only handle is open.
    std::ofstream(Path("object.iff"), std::ios::binary | std::ios::in) << "abcdefghij";
    char bytes[4] = {};
    ASSERT_TRUE(file->Seek(6));
    EXPECT_EQ(file->Read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_EQ(file->Read(bytes, 4), 0);  // at the end
    ASSERT_TRUE(file->Seek(2));
    EXPECT_EQ(file->Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "234");
    // The size seen at open, 10, still bounds Seek.
    EXPECT_FALSE(file->Seek(11));
    // A writable open sees the file as it is.
    auto writable = FileSystem::Open(Path("object.iff"), true);
    ASSERT_NE(writable, nullptr);
    EXPECT_EQ(writable->Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
}

TEST(MatchPatternTest, CaseInsensitiveWildcards)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // '*.*' matches README though it has no dot, while '*.pcs' needs the dot; '*' matches the
    // empty name, '?' stands for exactly one character, and an empty pattern does not match 'x'.
    const Case cases[] = {
        {"*.PCS", "classic.pcs", true}, {"*.PCS", "Classic.PCS", true},   {"*.PCS", "classic.pcs.bak", false},
        {"*.pcs", "pcs", false},        {"*.*", "README", true},          {"*", "", true},
        {"?.bmp", "a.BMP", true},       {"?.bmp", "ab.bmp", false},       {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},     {"Wood*", "woodgrain.bmp", true}, {"", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(MatchPattern(c.pattern, c.name), c.match);
    }
}

TEST_F(FileSystemTest, FindFilesListsMatchesSortedWithoutCase)
{
    WriteFile("Prog/b.PCS", "");
    WriteFile("Prog/A.pcs", "");
    WriteFile("Prog/c.txt", "");
    WriteFile("Prog/Textures/wood.bmp", "");
    // Only bare names come back, in the order A.pcs then b.PCS; the folder is found in any case or
    // separator, c.txt is left out, and a missing folder gives an empty list.
    EXPECT_EQ(FindFiles(m_root + "\\prog\\*.pcs"), (std::vector<std::string>{"A.pcs", "b.PCS"}));
    EXPECT_EQ(FindFiles(m_root + "/PROG/TEXTURES/*.BMP"), (std::vector<std::string>{"wood.bmp"}));
    EXPECT_TRUE(FindFiles(m_root + "/none/*.*").empty());
}

}  // namespace

// A FIFO without a writer would hold a plain open forever; a folder is no file either.
// Every answer comes back at once, and no kind but a regular file is opened.
TEST_F(FileSystemTest, OnlyRegularFilesAreOpenedAndNothingWaits)
{
    WriteFile("plain.iff", "bytes");
    ASSERT_EQ(::mkfifo(Path("pipe.iff").c_str(), 0600), 0);
    fs::create_directories(Path("folder.iff"));
    const struct {
        const char* name;
        bool regular;
    } cases[] = {{"plain.iff", true}, {"pipe.iff", false}, {"folder.iff", false}, {"missing.iff", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileSystem::IsRegularFile(Path(c.name)), c.regular);
        EXPECT_EQ(FileSystem::Exists(Path(c.name)), c.regular);
        EXPECT_EQ(FileSystem::Open(Path(c.name), false) != nullptr, c.regular);
        EXPECT_EQ(FileSystem::Open(Path(c.name), true) != nullptr, c.regular);
    }
    // Read and written as before: the open's not-waiting does not outlive it.
    auto file = FileSystem::Open(Path("plain.iff"), true);
    ASSERT_TRUE(file);
    // Writing "BY" at position 0 overwrites the first two bytes of "bytes", so reading back after
    // Seek(0) gives "BYtes".
    EXPECT_EQ(file->Write("BY", 2), 2);
    char back[5] = {};
    ASSERT_TRUE(file->Seek(0));
    EXPECT_EQ(file->Read(back, 5), 5);
    EXPECT_EQ(std::string(back, 5), "BYtes");
}

TEST_F(FileSystemTest, ReplaceDurablyPutsTheFileInPlaceOrLeavesTheTarget)
{
    WriteFile("new.part", "new");
    WriteFile("painting.iff", "old");
    // On success the target holds the new contents and the source name is gone.
    EXPECT_TRUE(FileSystem::ReplaceDurably(Path("new.part"), Path("painting.iff")));
    EXPECT_EQ(ReadFile("painting.iff"), "new");
    EXPECT_FALSE(fs::exists(Path("new.part")));
    // Nothing to sync: the target stays as it was.
    EXPECT_FALSE(FileSystem::ReplaceDurably(Path("gone.part"), Path("painting.iff")));
    ASSERT_EQ(::mkfifo(Path("pipe.part").c_str(), 0600), 0);
    // A FIFO source is refused like a missing one, and the target keeps "new" from the first
    // replace.
    EXPECT_FALSE(FileSystem::ReplaceDurably(Path("pipe.part"), Path("painting.iff")));
    EXPECT_EQ(ReadFile("painting.iff"), "new");
}

// A name that must stay free is never taken from a file that holds it, however late that
// file came; the reason is kept for the words.
TEST_F(FileSystemTest, PlaceDurablyNeverReplaces)
{
    WriteFile("new.part", "new");
    WriteFile("painting.iff", "someone's");
    // The recorded error is cleared first, so LastWriteError reports this call and not an earlier
    // one.
    FileSystem::ForgetWriteError();
    // The target exists, so PlaceDurably fails with EEXIST and leaves both files untouched; with a
    // free target it moves the file and removes the source.
    EXPECT_FALSE(FileSystem::PlaceDurably(Path("new.part"), Path("painting.iff")));
    EXPECT_EQ(FileSystem::LastWriteError(), EEXIST);
    EXPECT_EQ(ReadFile("painting.iff"), "someone's");
    EXPECT_EQ(ReadFile("new.part"), "new");
    EXPECT_TRUE(FileSystem::PlaceDurably(Path("new.part"), Path("free.iff")));
    EXPECT_EQ(ReadFile("free.iff"), "new");
    EXPECT_FALSE(fs::exists(Path("new.part")));
}
