#include "app/CEaselwright.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CEaselwright program;
    program.InitInstance();
    return program.ExitCode();
}
