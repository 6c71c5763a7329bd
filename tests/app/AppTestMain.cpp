#include <QApplication>
#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/ui/SaveFileDialog.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetSleepScale(0);  // the pressed-button waits need not really wait here
    // Save in step 6 opens the save-as dialog: here the user cancels it.
    platform::SetSaveFileHandler([](const platform::SaveFileRequest&) { return std::optional<std::string>(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
