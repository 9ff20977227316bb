/*
 * Builds the Qt application and names it, gives the parsed command line to the program object and
 * runs it. A failed start exits with 1.
 */
#include "zal/app/zal_app.h"

#include "zal/app/start_arguments.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZAL"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    zal::CZALApp zalApp(QApplication::applicationDirPath());
    // Relative paths in the arguments are resolved against the current directory.
    zalApp.StartWith = zal::ParseStartArguments(QApplication::arguments(), QDir::currentPath());
    if (!zalApp.InitInstance())
        return 1;
    return zalApp.Run();
}
