/*
 * Turns a command line into StartArguments and back again. The parse recognises options only until
 * a "--" argument. After that, every non-empty argument is a path, even one that begins with "--".
 * Paths and the --folder value are made absolute against the working folder and cleaned.
 * StartArgumentList writes "--" before the paths, so parsing its output gives the same paths back.
 */
#include "zal/app/start_arguments.h"

#include <QDir>

namespace zal {

namespace {
QString Absolute(const QString& path, const QString& workingFolder)
{
    // absoluteFilePath leaves an absolute path unchanged, and cleanPath removes "." and ".."
    // steps; "a/../b" from "/home/u" gives "/home/u/b".
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
}
} // namespace

StartArguments ParseStartArguments(const QStringList& arguments, const QString& workingFolder)
{
    StartArguments start;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!optionsEnd && a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd &&
                   (a == QLatin1String("--folder") || a == QLatin1String("--view"))) {
            // An option given last without its value ends the parse; what was read before it
            // stays.
            if (i + 1 >= arguments.size())
                break;
            const QString value = arguments[++i];
            // An empty --folder value clears the folder, and any --view value other than edit or
            // browse leaves viewMode as it was.
            if (a == QLatin1String("--folder"))
                start.folder = value.isEmpty() ? QString() : Absolute(value, workingFolder);
            else if (value == QLatin1String("edit"))
                start.viewMode = 1;
            else if (value == QLatin1String("browse"))
                start.viewMode = 2;
        } else if (!optionsEnd && a.startsWith(QLatin1String("--"))) {
            continue;
        } else if (!a.isEmpty()) {
            start.paths << Absolute(a, workingFolder);
        }
    }
    return start;
}

QStringList StartArgumentList(const StartArguments& start)
{
    QStringList list;
    if (start.viewMode == 1 || start.viewMode == 2)
        list << QStringLiteral("--view")
             << (start.viewMode == 1 ? QStringLiteral("edit") : QStringLiteral("browse"));
    if (!start.folder.isEmpty())
        list << QStringLiteral("--folder") << start.folder;
    if (!start.paths.isEmpty())
        list << QStringLiteral("--") << start.paths; // a path may begin with "--"
    return list;
}

} // namespace zal
