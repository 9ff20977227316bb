/*
 * Keeps the window settings as keys of the STATE section through ProfileFile. Edges are stored
 * with right and bottom exclusive, and setRect and rect convert between the two forms. An 800×600
 * rect at (10,20) stores right 810 and bottom 620, and rect() gives back the same position and
 * size. read starts from the defaults, and write keeps every other line of the file.
 */
#include "zal/app/window_settings.h"

#include "zal/platform/profile_file.h"

#include <QFileInfo>

namespace zal {

namespace {
const QString kSection = QStringLiteral("STATE");
}

void WindowSettings::setRect(const QRect& r)
{
    left = r.left();
    top = r.top();
    right = r.left() + r.width();
    bottom = r.top() + r.height();
}

WindowSettings WindowSettings::read(const QString& iniPath)
{
    WindowSettings s;
    ProfileFile file(iniPath);
    // A file that exists but cannot be loaded also gives the defaults.
    if (!QFileInfo::exists(iniPath) || !file.load())
        return s;
    // The value is cut to eight bits, so a stored 258 reads back as 2.
    s.viewMode = quint8(file.readInt(kSection, QStringLiteral("VIEWMODE"), 2));
    s.left = file.readInt(kSection, QStringLiteral("WND_LEFT"), 0);
    s.top = file.readInt(kSection, QStringLiteral("WND_TOP"), 0);
    s.right = file.readInt(kSection, QStringLiteral("WND_RIGHT"), 0);
    s.bottom = file.readInt(kSection, QStringLiteral("WND_BOTTOM"), 0);
    s.isMax = file.readInt(kSection, QStringLiteral("WND_ISMAX"), 0);
    // setOpenPath cuts a longer stored path to its first 259 characters.
    s.setOpenPath(file.readString(kSection, QStringLiteral("OPENPATH")));
    return s;
}

bool WindowSettings::write(const QString& iniPath) const
{
    // Other sections and lines of the file are kept.
    ProfileFile file(iniPath);
    file.load();
    file.writeInt(kSection, QStringLiteral("VIEWMODE"), viewMode);
    file.writeInt(kSection, QStringLiteral("WND_LEFT"), left);
    file.writeInt(kSection, QStringLiteral("WND_TOP"), top);
    file.writeInt(kSection, QStringLiteral("WND_RIGHT"), right);
    file.writeInt(kSection, QStringLiteral("WND_BOTTOM"), bottom);
    file.writeInt(kSection, QStringLiteral("WND_ISMAX"), isMax);
    file.writeString(kSection, QStringLiteral("OPENPATH"), openPath);
    return file.save();
}

} // namespace zal
