#pragma once

#include <QString>

// When each command of the clock's menus is enabled or checked, and the text of "更改系統時間".
namespace horvane {

struct CommandContext
{
    bool network = true;       // the network came up at start; queries are possible
    bool idle = true;          // no query is running
    bool autoCorrect = true;   // the clock is corrected after each reply
    double offset = 0.0;       // last measured offset, seconds, server minus local
    bool settingsOpen = false; // the settings dialog is open
    bool titleBar = false;
    bool topmost = false;
    QString position;          // "TopLeft", ... or "AnyPlace"
    bool hidden = false;       // only the tray icon shows
    bool trayAvailable = true; // a notification area exists to bring a hidden clock back
};

struct CommandUi
{
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QString text; // empty: the menu's own text
};

CommandUi GetCommandUi(int id, const CommandContext& context);

// "更改系統時間(系統落後 2.500 秒)" for +2.5: sign word, whole seconds and milliseconds of the
// offset.
QString CorrectClockText(double offset);

} // namespace horvane
