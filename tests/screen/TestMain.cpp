#include <QGuiApplication>
#include <gtest/gtest.h>

// Text drawing needs the application's font database.
// Listing the tests runs this too, without the test environment: stay offscreen anyway.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
