#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The save-as dialog's own question covers only the exact name: "Sunset.iff" where
// "sunset.iff" exists is asked about here.
TEST(SaveFileDialog, AsksBeforeReplacingANameThatDiffersOnlyInCase)
{
    const fs::path folder = fs::temp_directory_path() / "pictoria-save-dialog-case";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "sunset.iff") << "FORM";
    std::ofstream(folder / "Exact.iff") << "FORM";
    std::vector<std::string> asked;
    platform::MessageResult answer = platform::MessageResult::No;
    platform::SetMessageHandler([&](const platform::MessageRequest& request) {
        asked.push_back(request.text);
        return answer;
    });
    EXPECT_FALSE(platform::ConfirmReplacingOtherCase((folder / "Sunset.iff").string(), nullptr));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "sunset.iff already exists.\nDo you want to replace it?");
    answer = platform::MessageResult::Yes;
    EXPECT_TRUE(platform::ConfirmReplacingOtherCase((folder / "SUNSET.IFF").string(), nullptr));
    // No question for a new name, nor for the exact name (the dialog asked about that one).
    EXPECT_TRUE(platform::ConfirmReplacingOtherCase((folder / "Dawn.iff").string(), nullptr));
    EXPECT_TRUE(platform::ConfirmReplacingOtherCase((folder / "Exact.iff").string(), nullptr));
    EXPECT_EQ(asked.size(), 2u);
    platform::SetMessageHandler(nullptr);
    fs::remove_all(folder);
}

}  // namespace
