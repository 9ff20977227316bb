/*
 * Creates the application and the clock; a failed InitInstance ends the program with exit code 1.
 */
#include "horvane/display/clock_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CClockApp clock;
    if (!clock.InitInstance())
        return 1;
    return QApplication::exec();
}
