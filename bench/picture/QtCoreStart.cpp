// The least a Qt program pays to start: Qt Core's application object and nothing else. The
// command line's start is measured against it.

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return 0;
}
