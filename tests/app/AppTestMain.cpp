#include <QApplication>
#include <gtest/gtest.h>

#include "platform/system/Clock.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetSleepScale(0);   // the pressed-button waits need not really wait here
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
