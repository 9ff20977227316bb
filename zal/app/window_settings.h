#pragma once

#include <QRect>
#include <QString>

namespace zal {

// The "STATE" section of ZAL.ini: the main window's view and placement between runs.
struct WindowSettings
{
    quint8 viewMode = 2; // 2 Browse Mode, any other value Edit Mode; the program stores 1 or 2
    int left = 0;        // main window edges, screen pixels
    int top = 0;
    int right = 0;
    int bottom = 0;
    int isMax = 0;    // 1 when the window was maximised
    QString openPath; // folder items were last added from, at most 259 characters

    static constexpr int kMaxOpenPath = 259;

    QRect rect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
    void setRect(const QRect& r);
    void setOpenPath(const QString& path) { openPath = path.left(kMaxOpenPath); }

    // A missing file gives Browse Mode and everything else zero; keys missing from an existing
    // file take their defaults.
    static WindowSettings read(const QString& iniPath);
    // Writes all seven keys; false when the file can't be written (the settings are then lost).
    bool write(const QString& iniPath) const;

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

} // namespace zal
