#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "foundation/RunLog.h"
#include "tests/TempFolder.h"

namespace {

class RunLogTest : public ::testing::Test {
protected:
    TempFolder m_folder{"pictoria-runlog"};
    std::string m_before;

    void SetUp() override
    {
        m_before = foundation::StartFolder();
        foundation::SetStartFolder(m_folder.Path());
    }
    void TearDown() override { foundation::SetStartFolder(m_before); }

    std::string Log() const
    {
        std::ifstream in(m_folder.Path() + "/PICT_Log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A batch's lines reach the disk together at its end, byte for byte as one at a time would.
TEST_F(RunLogTest, ABatchWritesItsLinesAtItsEndAsSingleLinesWould)
{
    auto lines = [] {
        foundation::WriteLog("Creating Sprite: 1 of 12");
        foundation::WriteLogValue("File Selected:", "a\nb.iff");
    };
    foundation::StartLog("Log Started");
    lines();
    const std::string single = Log();
    foundation::StartLog("Log Started");
    {
        const foundation::LogBatch batch;
        lines();
        {
            const foundation::LogBatch inner;
            foundation::WriteLog("Save function complete.");
        }
        EXPECT_EQ(Log(), "Log Started\r\n");  // nothing yet, not even at the inner batch's end
    }
    EXPECT_EQ(Log(), single + "Save function complete.\r\n");
}

// Another thread's line comes after what the batch kept before it; a new log drops the old
// log's kept lines with it.
TEST_F(RunLogTest, OtherThreadsAndANewLogKeepTheOrderOfEvents)
{
    foundation::StartLog("Log Started");
    {
        const foundation::LogBatch batch;
        foundation::WriteLog("first");
        std::thread([] { foundation::WriteLog("second, elsewhere"); }).join();
        foundation::WriteLog("third");
    }
    EXPECT_EQ(Log(), "Log Started\r\nfirst\r\nsecond, elsewhere\r\nthird\r\n");
    {
        const foundation::LogBatch batch;
        foundation::WriteLog("of the old log");
        foundation::StartLog("Log Started");
        foundation::WriteLog("of the new");
    }
    EXPECT_EQ(Log(), "Log Started\r\nof the new\r\n");
}

}  // namespace
