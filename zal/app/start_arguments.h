#pragma once

#include <QString>
#include <QStringList>

namespace zal {

// What ZAL is started with: zal [--view edit|browse] [--folder DIR] [PATH ...]. The paths go to
// the edit list; the folder opens in the browse list.
struct StartArguments
{
    int viewMode = 0; // 0: as stored; 1 Edit, 2 Browse
    QString folder;
    QStringList paths; // absolute

    bool operator==(const StartArguments&) const = default;
};

// arguments as QCoreApplication::arguments() gives them (the program first). Relative paths are
// taken from workingFolder. Unknown options are ignored, so a desktop launcher's extras can't
// stop the program.
StartArguments ParseStartArguments(const QStringList& arguments, const QString& workingFolder);

// The arguments (without the program) that ParseStartArguments reads back as `start`.
QStringList StartArgumentList(const StartArguments& start);

} // namespace zal
