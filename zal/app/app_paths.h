#pragma once

#include <QString>

namespace zal {

// Where ZAL keeps "ZAL.ini" and "Bookmark": beside the program when that folder is writable, else
// in the user's configuration folder.
struct AppPaths
{
    QString programFolder;
    QString dataFolder; // the folder the two files live in
    QString settingsFile;
    QString bookmarkFile;

    static AppPaths forProgramFolder(const QString& programFolder);
};

} // namespace zal
