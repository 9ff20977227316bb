/*
 * Finds and launches the desktop's date and time settings program. KnownTools lists the candidates
 * in order of preference, each with the desktops it belongs to. ChooseDateTimeTool walks that list
 * twice, first taking only tools of the session's desktops and then any other, and returns the
 * first one findExecutable locates. StartDateTimeTool gives it XDG_CURRENT_DESKTOP and a PATH
 * search, then starts the result detached.
 */
#include "horvane/display/date_time_tool.h"

#include "horvane/display/display_log.h"

#include <QProcess>
#include <QStandardPaths>

namespace horvane {

namespace {

struct KnownTool
{
    const char* desktops; // ";"-separated upper-case desktop names it belongs to
    const char* program;
    QStringList arguments;
};

const std::vector<KnownTool>& KnownTools()
{
    // Order counts: within one pass the first installed entry wins, so on KDE systemsettings is
    // tried before kcmshell6 and kcmshell5.
    static const std::vector<KnownTool> tools = {
        {"GNOME;UNITY;BUDGIE;POP", "gnome-control-center", {QStringLiteral("datetime")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_clock")}},
        {"KDE", "kcmshell6", {QStringLiteral("kcm_clock")}},
        {"KDE", "kcmshell5", {QStringLiteral("clock")}},
        {"X-CINNAMON;CINNAMON", "cinnamon-settings", {QStringLiteral("datetime")}},
        {"LXQT", "lxqt-admin-time", {}},
        {"XFCE;MATE;LXDE", "time-admin", {}},
    };
    return tools;
}

bool BelongsTo(const KnownTool& tool, const QStringList& desktops)
{
    const QStringList owners = QString::fromLatin1(tool.desktops).split(u';');
    for (const QString& d : desktops) {
        // Session names are trimmed and upper-cased before the match, so "ubuntu:GNOME" matches
        // the first entry through "GNOME".
        if (owners.contains(d.trimmed().toUpper()))
            return true;
    }
    return false;
}

} // namespace

std::optional<ToolCommand>
ChooseDateTimeTool(const QString& currentDesktop,
                   const std::function<QString(const QString&)>& findExecutable)
{
    const QStringList desktops = currentDesktop.split(u':', Qt::SkipEmptyParts);
    // The first pass keeps only the session's own tools and the second the rest, so an unknown or
    // empty desktop still gets any installed tool.
    for (const bool own : {true, false}) {
        for (const KnownTool& tool : KnownTools()) {
            if (BelongsTo(tool, desktops) != own)
                continue;
            const QString path = findExecutable(QString::fromLatin1(tool.program));
            if (!path.isEmpty())
                return ToolCommand{path, tool.arguments};
        }
    }
    return std::nullopt;
}

bool StartDateTimeTool()
{
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const auto tool = ChooseDateTimeTool(
        desktop, [](const QString& name) { return QStandardPaths::findExecutable(name); });
    if (!tool) {
        qCWarning(lcHorvaneDisplay)
            << "No date and time settings tool found for the desktop" << desktop;
        return false;
    }
    qCDebug(lcHorvaneDisplay) << "Starting" << tool->program << tool->arguments;
    // Detached, the tool runs on its own and is not waited for.
    if (!QProcess::startDetached(tool->program, tool->arguments)) {
        qCWarning(lcHorvaneDisplay) << "Could not start" << tool->program;
        return false;
    }
    return true;
}

} // namespace horvane
