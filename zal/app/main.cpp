#include "zal/app/zal_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZAL"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    zal::CZALApp zalApp(QApplication::applicationDirPath());
    if (!zalApp.InitInstance())
        return 1;
    return zalApp.Run();
}
