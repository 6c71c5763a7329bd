#include <gtest/gtest.h>

#include <string>

#include "ResFileSupport.h"
#include "iff/ChainResFile.h"
#include "iff/OpenAnyLayout.h"

using namespace iff;

namespace {

class OpenAnyLayoutTest : public ResFileTest {
protected:
    void MakeFile10(const std::string& path)
    {
        IFFResFile file;
        ASSERT_EQ(file.Create(path), 0);
        ASSERT_EQ(file.Open(path), 0);
        Put(file, kBMP, 5, "old", ToBytes("one"));
        ASSERT_EQ(file.Close(), 0);
    }
};

enum class Kind { None, Layout2, Layout10, Chain };

Kind KindOf(const OpenedObject& opened)
{
    iResFile* file = opened.file.get();
    if (!file)
        return Kind::None;
    if (dynamic_cast<StdResFile*>(file))
        return Kind::Chain;
    if (dynamic_cast<IFFResFile2*>(file))
        return Kind::Layout2;
    return dynamic_cast<IFFResFile*>(file) ? Kind::Layout10 : Kind::None;
}

TEST_F(OpenAnyLayoutTest, EachFileInTheLayoutItHas)
{
    MakeFile("new.iff", [](iResFile& file) { Put(file, kOBJD, 1, "new", ToBytes("two")); });
    MakeFile10("old.iff");
    MakeFile("plain", [](iResFile& file) { Put(file, kOBJD, 1, "plain", ToBytes("two")); });
    MakeFile("pair.iff", [](iResFile& file) { Put(file, kOBJD, 1, "object", ToBytes("obj")); });
    MakeFile("pair.spf", [](iResFile& file) { Put(file, kSPR2, 1, "sprite", ToBytes("spr")); });
    MakeFile10("oldpair.iff");
    WriteFile("junk.iff", "not an object file at all, and long enough for a header............");
    std::filesystem::create_directory(Path("folder.iff"));

    struct Case {
        const char* path;
        Kind kind;
        std::int32_t error;
        std::uint32_t type;  // a resource the opened object must hold
    };
    const Case cases[] = {
        {"new.iff", Kind::Layout2, kNoError, kOBJD},
        {"old.iff", Kind::Layout10, kNoError, kBMP},
        {"plain", Kind::Layout2, kNoError, kOBJD},  // the file named, though it has no extension
        {"pair", Kind::Chain, kNoError, kSPR2},     // the object with its graphics companion
        {"oldpair", Kind::Chain, kNoError, kBMP},   // the chain takes 1.0 members too
        {"junk.iff", Kind::None, kErrNotIFF, 0},
        // Neither a missing file nor a folder is taken for a file of another layout.
        {"missing.iff", Kind::None, kErrOpenFailed, 0},
        {"folder.iff", Kind::None, kErrOpenFailed, 0},
    };
    for (const Case& c : cases) {
        for (bool readOnly : {true, false}) {
            SCOPED_TRACE(std::string(c.path) + (readOnly ? " read-only" : " writable"));
            OpenedObject opened = OpenAnyLayout(c.path, readOnly);
            EXPECT_EQ(KindOf(opened), c.kind);
            EXPECT_EQ(opened.error, c.error);
            if (!opened.file)
                continue;
            EXPECT_EQ(opened.file->IsWritable(), !readOnly);
            bool found = false;
            Get(*opened.file, c.type, c.type == kBMP ? 5 : 1, &found);
            EXPECT_TRUE(found);
            EXPECT_EQ(opened.file->Close(), kNoError);
        }
    }
    // An object none of whose files exists: the chain's own answer.
    OpenedObject missing = OpenAnyLayout("missing", true);
    EXPECT_EQ(missing.file, nullptr);
    EXPECT_NE(missing.error, kNoError);
}

// A writable close of a 1.0 file stores the name list it lacks; a read-only open leaves
// the file as it was, whether it is named or found as an object's member.
TEST_F(OpenAnyLayoutTest, ReadOnlyOpensLeaveTheFileAsItWas)
{
    const Bytes image = ifftest::Header10();
    std::string bytes(image.begin(), image.end());
    const Bytes chunk = ifftest::Chunk10(kBMP, 5, 0, -1, ToBytes("abc"));
    bytes.append(chunk.begin(), chunk.end());
    for (const char* path : {"lone.iff", "lone"}) {
        SCOPED_TRACE(path);
        WriteFile("lone.iff", bytes);
        OpenedObject opened = OpenAnyLayout(path, true);
        ASSERT_TRUE(opened.file);
        EXPECT_EQ(opened.file->Close(), kNoError);
        EXPECT_EQ(ReadFile("lone.iff"), bytes);

        opened = OpenAnyLayout(path, false);
        ASSERT_TRUE(opened.file);
        EXPECT_EQ(opened.file->Close(), kNoError);
        EXPECT_NE(ReadFile("lone.iff"), bytes) << "the writable open is the one that changes it";
    }
}

}  // namespace
