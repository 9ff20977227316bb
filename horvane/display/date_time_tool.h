#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The desktop's own date-and-time settings tool, where the user changes the clock and time zone.
namespace horvane {

struct ToolCommand
{
    QString program; // full path, started directly (no shell)
    QStringList arguments;
};

// Picks the tool for a desktop (XDG_CURRENT_DESKTOP, a ":"-separated list): that desktop's own
// tools first, then any other known one that is installed. findExecutable answers a full path or
// an empty string.
std::optional<ToolCommand>
ChooseDateTimeTool(const QString& currentDesktop,
                   const std::function<QString(const QString&)>& findExecutable);

// Starts the tool for this session's desktop; logs and answers false when there is none or it
// cannot be started.
bool StartDateTimeTool();

} // namespace horvane
