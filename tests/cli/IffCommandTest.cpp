#include "BuildPaths.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "IffFixture.h"

using namespace ifftest;

namespace {

class IffCliTest : public IffFixture {
protected:
    void SetUp() override
    {
        IffFixture::SetUp();
        m_cli = std::string(PICTORIA_PROGRAM_DIR) + "/pictoria-cli";
        if (!std::filesystem::exists(m_cli))
            GTEST_SKIP() << "pictoria-cli is not built";
    }

    // Runs `pictoria-cli iff ARGS` in the test folder; returns the exit status and standard output.
    int Run(const std::string& args, std::string* out = nullptr, const std::string& input = "")
    {
        return RunCli("iff " + args, out, input);
    }

    // Runs `pictoria-cli ARGS` in the test folder.
    int RunCli(const std::string& args, std::string* out = nullptr, const std::string& input = "")
    {
        std::string command = "cd '" + m_root + "' && ";
        if (!input.empty())
            command += "printf '%s' '" + input + "' | ";
        command += "'" + m_cli + "' " + args + (input.empty() ? " </dev/null" : "") + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        int status = ::pclose(pipe);
        if (out)
            *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_cli;
};

TEST_F(IffCliTest, EditsAFileStepByStep)
{
    ASSERT_EQ(Run("create obj.iff"), 0);
    EXPECT_EQ(ReadFile("obj.iff"), Header25());
    EXPECT_EQ(Run("create obj.iff"), 1) << "exists";
    ASSERT_EQ(Run("put obj.iff SPR2 1 first", nullptr, "hello"), 0);
    ASSERT_EQ(Run("put OBJ.IFF OBJD 200 'an object' --native", nullptr, "xyz"), 0);

    std::string out;
    ASSERT_EQ(Run("list obj.iff", &out), 0);
    // The first map (118 bytes at 145) was freed by the second put and is too small
    // for the 79-byte OBJD chunk; the second map follows it.
    EXPECT_EQ(out,
              "IFF 2.5\tmap 342\tfree 118\n"
              "SPR2\t1\t0\t0x0000\t64\t5\tfirst\n"
              "OBJD\t200\t0\t0x0010\t263\t3\tan object\n");
    ASSERT_EQ(Run("get obj.iff OBJD 200", &out), 0);
    EXPECT_EQ(out, "xyz");
    EXPECT_EQ(Run("get obj.iff OBJD 201"), 1);
    EXPECT_EQ(Run("get obj.iff OBJD 200 --variant 2"), 1) << "only that variant, no fallback";

    ASSERT_EQ(Run("rename obj.iff OBJD 200 -7 renamed"), 0);
    ASSERT_EQ(Run("remove obj.iff SPR2 1"), 0);
    ASSERT_EQ(Run("list obj.iff", &out), 0);
    EXPECT_NE(out.find("OBJD\t-7\t0\t0x0010\t263\t3\trenamed\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("SPR2"), std::string::npos);

    EXPECT_EQ(Run("get obj.iff SPR 1"), 2) << "a type is four characters";
    EXPECT_EQ(Run("list missing.iff"), 1);
}

TEST_F(IffCliTest, OnePointOhFiles)
{
    ASSERT_EQ(Run("create-1.0 old.iff"), 0);
    ASSERT_EQ(Run("put old.iff BMP_ 5 named", nullptr, "abc"), 0);
    EXPECT_EQ(Run("put old.iff BMP_ 6 other --variant 2", nullptr, "abc"), 1);
    std::string out;
    ASSERT_EQ(Run("list old.iff", &out), 0);
    // The name list grew: its old 32-byte chunk is free.
    EXPECT_EQ(out, "IFF 1.0\tmap 0\tfree 32\nBMP_\t5\t0\t0x0000\t96\t3\tnamed\n");
}

// A writable open of a 1.0 file stores a missing name list and compacts 10 KiB of
// free space at close; commands that only look must leave the file as it was.
TEST_F(IffCliTest, InspectionNeverChangesTheFile)
{
    Bytes image = Header10();
    const Bytes strings = {0xFD, 0xFF, 0x01, 0x00, 0x01, 'h', 'i', 0x00, 0x00};  // format -3, one record
    Append(image, Chunk10(foundation::TypeCode("STR#"), 1, iff::kFlagNative, -1, strings));
    Append(image, Chunk10(foundation::TypeCode("CTSS"), 2000, iff::kFlagNative, -1, strings));
    Append(image, Chunk10(iff::kTypeFree, 0, iff::kFlagFree, -1, Bytes(10240)));
    WriteFile(image, "old.iff");
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"iff list old.iff", 0}, {"iff get old.iff STR# 1", 0},  {"strings old.iff STR# 1", 0},
        {"catalog old.iff", 0},  {"sprite old.iff 1 frames", 1},  // no such sprite, but the file was opened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(RunCli(c.args), c.status);
        EXPECT_EQ(ReadFile("old.iff"), image);
    }
}

}  // namespace
