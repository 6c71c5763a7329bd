/*
 * Tests ChainResFile, which presents several resource files as one. ObjResFile, StdResFile and
 * SeqResFile open a base path under each extension of their kind table, take every file that
 * exists as a member, and route reads and writes among members through per-member type filters.
 * ResolveResFile, a read-only member built from a .dir folder of loose files, and the older
 * IFFResFile layout are checked through the same chain. ChainTest creates files through the
 * ResFileTest helpers, then reopens members alone to see where each resource landed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ResFileSupport.h"
#include "iff/ChainResFile.h"
#include "iff/ResolveResFile.h"

using namespace iff;

namespace {

constexpr std::uint32_t kDGRP = foundation::TypeCode("DGRP");

class ChainTest : public ResFileTest {
protected:
    // Which member files hold (type, id), by opening each on its own.
    std::vector<std::string> Holders(std::uint32_t type, std::int16_t id)
    {
        // Opens x.iff and x.spf directly with IFFResFile2, bypassing the chain's routing, so the
        // result shows which file really stores the resource; a file that does not exist is
        // skipped.
        std::vector<std::string> holders;
        for (const char* path : {"x.iff", "x.spf"}) {
            if (!Exists(path))
                continue;
            IFFResFile2 file;
            EXPECT_EQ(file.Open(path), 0);
            bool found = false;
            Get(file, type, id, &found);
            if (found)
                holders.push_back(path);
        }
        return holders;
    }
};

TEST_F(ChainTest, CreateMakesTheMembersOfTheKindTable)
{
    {
        ObjResFile file;
        // ObjResFile's table has no companion for a file that is created, so only x.iff is
        // written.
        EXPECT_EQ(file.Create("x.iff"), 0);
        EXPECT_EQ(ReadFile("x.iff").size(), 64u) << "the 2.5 header and nothing else";
        EXPECT_FALSE(Exists("x.spf"));
        EXPECT_EQ(file.Create("x.iff"), kErrFileExists);
        EXPECT_FALSE(file.IsOpen()) << "Create leaves nothing open";
        EXPECT_EQ(file.Create("x.txt"), kErrNoKindApplies);
    }
    {
        StdResFile file;
        // Given a bare base path, StdResFile writes both y.iff and y.spf, each holding only a
        // 64-byte header, but no y.dir folder.
        EXPECT_EQ(file.Create("y"), 0);
        for (const char* path : {"y.iff", "y.spf"}) {
            SCOPED_TRACE(path);
            std::string bytes = ReadFile(path);
            ASSERT_EQ(bytes.size(), 64u);
            EXPECT_EQ(bytes.substr(0, 12), "IFF FILE 2.5") << "layout 2.x";
        }
        EXPECT_FALSE(Exists("y.dir"));
        EXPECT_EQ(file.Create("y"), kErrFileExists);

        // Delete removes both files; deleting again reports the error of the last kind tried.
        EXPECT_EQ(file.Delete("y"), 0);
        EXPECT_FALSE(Exists("y.iff"));
        EXPECT_FALSE(Exists("y.spf"));
        EXPECT_EQ(file.Delete("y"), kErrNotSupported) << "nothing deleted: the last failure, the folder form's";
    }
}

TEST_F(ChainTest, OnlyTheObjectFileTakesEveryType)
{
    ObjResFile file;
    ASSERT_EQ(file.Create("x.iff"), 0);
    // Opening the base path finds only x.iff, so there is one member with no filters and it takes
    // every type.
    ASSERT_EQ(file.Open("x"), 0);
    EXPECT_EQ(file.MemberCount(), 1);
    EXPECT_TRUE(file.CanStoreType(kSPR2));
    Put(file, kSPR2, 100, "sprite", ToBytes("sprite"));
    Put(file, kOBJD, 128, "object", ToBytes("object"));
    foundation::PathString path;
    file.GetPath(path);
    // The path reported is the base path, without an extension.
    EXPECT_STREQ(path.Data(), "x");
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(Holders(kSPR2, 100), std::vector<std::string>{"x.iff"});
    EXPECT_EQ(Holders(kOBJD, 128), std::vector<std::string>{"x.iff"});
}

TEST_F(ChainTest, GraphicsGoToTheCompanionFile)
{
    MakeFile("x.iff", [](iResFile& f) { Put(f, kSPR2, 1, "old sprite", ToBytes("old")); });
    MakeFile("x.spf", [](iResFile& f) { Put(f, kBMP, 5, "picture", ToBytes("bmp")); });

    ObjResFile file;
    ASSERT_EQ(file.Open("x"), 0);
    ASSERT_EQ(file.MemberCount(), 2);
    // With both files present, x.iff refuses sprites but takes objects, and x.spf takes graphics
    // such as DGRP but refuses objects.
    EXPECT_FALSE(file.Admits(0, kSPR2));
    EXPECT_TRUE(file.Admits(0, kOBJD));
    EXPECT_TRUE(file.Admits(1, kDGRP));
    EXPECT_FALSE(file.Admits(1, kOBJD));

    Put(file, kSPR2, 100, "sprite", ToBytes("sprite"));
    Put(file, kOBJD, 128, "object", ToBytes("object"));
    // The old sprite lives in x.iff: adding one of its type and id removes it there.
    Put(file, kSPR2, 1, "new sprite", ToBytes("new"));
    EXPECT_EQ(Get(file, kSPR2, 100), ToBytes("sprite"));
    EXPECT_EQ(Get(file, kOBJD, 128), ToBytes("object"));
    EXPECT_EQ(Get(file, kSPR2, 1), ToBytes("new"));
    EXPECT_EQ(Get(file, kBMP, 5), ToBytes("bmp"));

    // Both sprites, ids 100 and 1, are now in x.spf. The three types are OBJD in x.iff, and SPR2
    // and BMP in x.spf.
    EXPECT_EQ(file.CountResources(kSPR2), 2);
    EXPECT_EQ(file.CountTypes(), 3);
    std::vector<std::uint32_t> types;
    for (int i = 1; i <= file.CountTypes(); ++i)
        types.push_back(file.GetIndType(i));
    EXPECT_EQ(types, (std::vector<std::uint32_t>{kOBJD, kSPR2, kBMP})) << "each member's types from its last";
    // An index past the type count gives 0.
    EXPECT_EQ(file.GetIndType(4), 0u);

    // The index counts from 1 across the chain; the second sprite is id 1, "new sprite".
    Handle second = file.GetIndResource(kSPR2, 2);
    ASSERT_NE(second, nullptr);
    std::int16_t id = 0;
    EXPECT_EQ(file.GetResId(second, id), 0);
    EXPECT_EQ(id, 1);
    foundation::NameString name;
    file.GetResName(second, name);
    EXPECT_STREQ(name.Data(), "new sprite");
    EXPECT_EQ(file.GetResType(second), kSPR2);
    EXPECT_TRUE(file.IsNative(second));
    EXPECT_EQ(file.ReleaseAndDispose(second), 0);
    // Only two sprites exist, so index 3 gives null and records kErrNotFound.
    EXPECT_EQ(file.GetIndResource(kSPR2, 3), nullptr);
    EXPECT_EQ(file.GetError(), kErrNotFound);
    ASSERT_EQ(file.Close(), 0);
    // Close drops every member.
    EXPECT_EQ(file.MemberCount(), 0);

    EXPECT_EQ(Holders(kSPR2, 100), std::vector<std::string>{"x.spf"});
    EXPECT_EQ(Holders(kSPR2, 1), std::vector<std::string>{"x.spf"});
    EXPECT_EQ(Holders(kOBJD, 128), std::vector<std::string>{"x.iff"});
}

TEST_F(ChainTest, OpeningOneMemberByItsExtension)
{
    MakeFile("x.iff", [](iResFile& f) { Put(f, kOBJD, 1, "", ToBytes("o")); });
    MakeFile("x.spf", [](iResFile&) {});
    StdResFile file;
    // An extension names one member directly, matched without regard to case; the companion x.spf
    // is not opened.
    ASSERT_EQ(file.Open("x.IFF"), 0);
    EXPECT_EQ(file.MemberCount(), 1);
    EXPECT_TRUE(file.Admits(0, kSPR2)) << "no companion, no filters";
    foundation::PathString path;
    file.GetPath(path);
    EXPECT_EQ(std::string(path.View()), "x") << "the path without its extension";
    // .txt is in no kind table; a missing base path fails every kind, and the error kept is the
    // last one tried.
    EXPECT_EQ(file.Open("x.txt"), kErrNoKindApplies);
    EXPECT_EQ(file.Open("missing"), kErrAlreadyOpen) << "the last failure: the folder form";
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(ChainTest, TheOlderLayoutOpensOnlyThroughTheStandardTable)
{
    {
        IFFResFile old;
        // IFFResFile writes the older layout, unlike the 2.5 header the kind tables create.
        ASSERT_EQ(old.Create("x.iff"), 0);
        ASSERT_EQ(old.Open("x.iff"), 0);
        Put(old, kOBJD, 7, "old object", ToBytes("1.0"));
        ASSERT_EQ(old.Close(), 0);
    }
    StdResFile standard;
    // The standard table opens the older file as an IFFResFile member and reads it.
    ASSERT_EQ(standard.Open("x"), 0);
    ASSERT_EQ(standard.MemberCount(), 1);
    EXPECT_NE(dynamic_cast<IFFResFile*>(standard.Member(0)), nullptr);
    EXPECT_EQ(Get(standard, kOBJD, 7), ToBytes("1.0"));
    EXPECT_EQ(standard.Close(), 0);

    ObjResFile object;
    // The object table refuses that layout and is left with no members.
    EXPECT_EQ(object.Open("x.iff"), kErrNotIFF);
    EXPECT_EQ(object.MemberCount(), 0);
}

TEST_F(ChainTest, UniqueNamesAndIds)
{
    MakeFile("x.iff", [](iResFile& f) {
        Put(f, kOBJD, 5, "anonymous 0", ToBytes("a"));
        Put(f, kOBJD, 200, "chair", ToBytes("b"));
    });
    MakeFile("x.spf", [](iResFile& f) { Put(f, kOBJD, 300, "chair0", ToBytes("c")); });
    ChainResFile empty;
    // A chain with no members answers 0 for NextFreeId and null with kErrNotFound for any lookup.
    EXPECT_EQ(empty.NextFreeId(kOBJD), 0);
    EXPECT_EQ(empty.GetResource(kOBJD, 5), nullptr);
    EXPECT_EQ(empty.GetError(), kErrNotFound);

    SeqResFile file;
    ASSERT_TRUE(file.RegisterKind(SeqResFile::kKindIFF2, ".iff"));
    ASSERT_TRUE(file.RegisterKind(SeqResFile::kKindIFF2, ".spf"));
    // Registering kind 4 fails.
    EXPECT_FALSE(file.RegisterKind(4, ".x"));
    ASSERT_EQ(file.Open("x"), 0);
    foundation::NameString name;
    // Names are unique per type: "anonymous 0" is taken only for OBJD, so DGRP can use it.
    file.MakeUniqueName(kDGRP, name);
    EXPECT_STREQ(name.Data(), "anonymous 0");
    name.Clear();
    file.MakeUniqueName(kOBJD, name);
    EXPECT_STREQ(name.Data(), "anonymous 00") << "anonymous 0 is taken";
    name.Assign("chair");
    // x.iff already holds "chair", so it numbers it to "chair0"; x.spf already holds that name, so
    // it numbers it again to "chair00".
    file.MakeUniqueName(kOBJD, name);
    EXPECT_STREQ(name.Data(), "chair00") << "each member numbers the name it is given";
    name.Assign("table");
    file.MakeUniqueName(kOBJD, name);
    EXPECT_STREQ(name.Data(), "table");
    // x.iff holds ids 5 and 200 and answers 201; x.spf's 300 is not considered.
    EXPECT_EQ(file.NextFreeId(kOBJD), 201) << "the first member's answer";
}

TEST_F(ChainTest, RoutingErrors)
{
    MakeFile("a.iff", [](iResFile&) {});
    WriteFile("d.dir/_1_x.OBJ", "x");
    ChainResFile chain;
    auto folder = std::make_unique<ResolveResFile>();
    ASSERT_EQ(folder->Open("d.dir"), 0);
    ASSERT_TRUE(chain.AddMember(std::move(folder)));
    Handle handle = HandleOf(ToBytes("p"));
    // A folder member is read-only, so a chain holding only that member can place nothing.
    EXPECT_EQ(chain.AddResource(handle, kOBJD, 2, "", true), kErrNoWritableMember) << "only a read-only member";

    auto writable = std::make_unique<IFFResFile2>();
    ASSERT_EQ(writable->Open("a.iff"), 0);
    ASSERT_TRUE(chain.AddMember(std::move(writable)));
    // A filter of the false kind limits member 1 to the types listed: SPR2 is admitted and DGRP is
    // not. No other member can write, so OBJD cannot be stored anywhere.
    chain.AddFilterType(1, kSPR2, false);
    chain.AddFilterType(1, kDGRP, true);  // the other kind: ignored
    EXPECT_TRUE(chain.Admits(1, kSPR2));
    EXPECT_FALSE(chain.Admits(1, kDGRP));
    EXPECT_FALSE(chain.CanStoreType(kOBJD));
    EXPECT_EQ(chain.AddResource(handle, kOBJD, 2, "", true), kErrTypeRefused);
    EXPECT_EQ(chain.AddResource(handle, kSPR2, 2, "", true), 0);
    EXPECT_EQ(chain.WriteResource(handle), 0);
    EXPECT_EQ(chain.ReservedOperation(handle), kErrNotSupported);
    // Release removes the handle from the member that held it; a second release finds no holder.
    EXPECT_EQ(chain.Release(handle), 0);
    EXPECT_EQ(chain.Release(handle), kErrNameNotFound) << "no member holds it now";
    DisposeHandle(handle);
    // After disposal, no member holds the handle, so writing it fails with kErrNameNotFound.
    EXPECT_EQ(chain.WriteResource(handle), kErrNameNotFound);

    // Two members plus six makes eight, so a ninth is refused.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(chain.AddMember(std::make_unique<ResolveResFile>()));
    EXPECT_FALSE(chain.AddMember(std::make_unique<ResolveResFile>())) << "eight members at most";
    EXPECT_EQ(chain.Close(), 0);
}

TEST_F(ChainTest, TheFolderForm)
{
    // File names give the id between underscores, then the resource name, then the type as an
    // extension; Named.BMP has no id.
    WriteFile("x.dir/_128_Object.OBJ", "objd bytes");
    WriteFile("x.dir/_100_sprite.SPR", "spr2 bytes");
    WriteFile("x.dir/Named.BMP", "named");
    StdResFile chain;
    ASSERT_EQ(chain.Open("x"), 0) << "only the folder form exists";
    ASSERT_EQ(chain.MemberCount(), 1);
    auto* folder = dynamic_cast<ResolveResFile*>(chain.Member(0));
    ASSERT_NE(folder, nullptr);

    Handle objd = chain.GetResource(foundation::TypeCode("OBJD"), 128);
    ASSERT_NE(objd, nullptr);
    EXPECT_EQ(BytesOf(objd), ToBytes("objd bytes"));
    // A second request returns the handle already loaded, and the folder member keeps it.
    EXPECT_EQ(chain.GetResource(foundation::TypeCode("OBJD"), 128), objd) << "loaded once";
    EXPECT_TRUE(folder->HoldsHandle(objd));
    foundation::NameString name;
    chain.GetResName(objd, name);
    EXPECT_STREQ(name.Data(), "Object");
    EXPECT_TRUE(chain.IsNative(objd));
    EXPECT_FALSE(chain.IsWritable());
    Handle refused = HandleOf({});
    // A folder member makes the chain unwritable, so no member takes the resource.
    EXPECT_EQ(chain.AddResource(refused, kOBJD, 1, "", true), kErrNoWritableMember);
    DisposeHandle(refused);

    struct Write {
        const char* name;
        std::int32_t result;
    };
    // Every call that would change the folder, including NextFreeId, answers kErrNotSupported.
    const Write writes[] = {
        {"WriteResource", folder->WriteResource(objd)},
        {"RemoveResource", folder->RemoveResource(objd)},
        {"SetResInfo", folder->SetResInfo(objd, 1, "n", 0)},
        {"SetResId", folder->SetResId(objd, 1)},
        {"AddResource", folder->AddResource(objd, kOBJD, 1, "", true)},
        {"AddResourceVariant", folder->AddResourceVariant(objd, kOBJD, 1, "", 0, true)},
        {"NextFreeId", folder->NextFreeId(kOBJD)},
        {"Update", folder->Update()},
        {"Create", folder->Create("y.dir")},
        {"Delete", folder->Delete("x.dir")},
        {"ReservedOperation", folder->ReservedOperation(objd)},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.result, kErrNotSupported);
    }

    // The lookup "named" finds Named.BMP, so names match without regard to case.
    Handle named = folder->GetNamedResource(kBMP, "named");
    ASSERT_NE(named, nullptr);
    std::int16_t id = 0;
    EXPECT_EQ(folder->GetResId(named, id), 0);
    EXPECT_EQ(folder->GetResType(named), kBMP);
    // Release drops the folder's hold but leaves the handle for the caller to dispose.
    EXPECT_EQ(folder->Release(named), 0);
    EXPECT_FALSE(folder->HoldsHandle(named));
    EXPECT_EQ(folder->Release(named), kErrNameNotFound);
    DisposeHandle(named);

    // No file has id 129, so the lookup gives null and kErrNotFound.
    EXPECT_EQ(folder->GetResource(kOBJD, 129), nullptr);
    EXPECT_EQ(folder->GetError(), kErrNotFound);
    EXPECT_EQ(folder->CountTypes(), 3);
    EXPECT_EQ(folder->GetIndType(1), foundation::TypeCode("SPR\0")) << "in the folder's order";
    EXPECT_EQ(folder->GetIndType(3), foundation::TypeCode("BMP\0"));
    // Index 4 is past the three types, so it gives 0 and records kErrBadChunk, as the failed index
    // lookup below does.
    EXPECT_EQ(folder->GetIndType(4), 0u);
    EXPECT_EQ(folder->GetError(), kErrBadChunk);
    EXPECT_EQ(folder->CountResources(kOBJD), 0);
    EXPECT_EQ(folder->GetIndResource(kOBJD, 1), nullptr);
    EXPECT_EQ(folder->GetError(), kErrBadChunk);
    foundation::PathString path;
    folder->GetPath(path);
    // The folder member keeps its .dir path.
    EXPECT_STREQ(path.Data(), "x.dir");
    EXPECT_EQ(chain.Close(), 0);  // disposes the handle still loaded

    ResolveResFile missing;
    // A folder path that does not exist fails with kErrAlreadyOpen and leaves nothing open.
    EXPECT_EQ(missing.Open(".\\.\\nothing.dir"), kErrAlreadyOpen);
    EXPECT_FALSE(missing.IsOpen());
}

}  // namespace
