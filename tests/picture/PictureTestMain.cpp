#include <QApplication>
#include <gtest/gtest.h>

// The application object lives on main's stack: a static one would be destroyed after
// Qt's own statics at exit.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
