/*
 * Chooses the folder for the settings and bookmark files. The program folder is used when it is
 * writable; otherwise the user's configuration folder is used and created if missing.
 */
#include "zal/app/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace zal {

AppPaths AppPaths::forProgramFolder(const QString& programFolder)
{
    AppPaths p;
    p.programFolder = QDir::cleanPath(programFolder);
    const QByteArray native = QFile::encodeName(p.programFolder);
    // access tests writability with the process's real user and group ids.
    if (access(native.constData(), W_OK) == 0) {
        p.dataFolder = p.programFolder;
    } else {
        p.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(p.dataFolder);
    }
    p.settingsFile = p.dataFolder + QStringLiteral("/ZAL.ini");
    p.bookmarkFile = p.dataFolder + QStringLiteral("/Bookmark");
    return p;
}

} // namespace zal
