#pragma once

#include "zal/app/app_paths.h"
#include "zal/app/start_arguments.h"
#include "zal/app/system_icon_table.h"
#include "zal/app/window_settings.h"
#include "zal/platform/volumes.h"

#include <QImage>
#include <QList>
#include <QString>
#include <array>

namespace zal {

class CZALDlg;
class MessageBoxNotices;

// The application object: builds the process-wide values, shows the main window, and writes the
// settings when it has gone. One per process; theApp() reaches it.
class CZALApp
{
public:
    // programFolder: where the program file lives (the settings go beside it when writable).
    explicit CZALApp(const QString& programFolder);
    ~CZALApp();

    CZALApp(const CZALApp&) = delete;
    CZALApp& operator=(const CZALApp&) = delete;

    // Start-up: every value below, then the main window is created and shown (not yet run).
    bool InitInstance();
    // Runs the main window until it closes, then shuts down. Returns the process exit code.
    int Run();
    // Shutdown: writes the settings.
    int ExitInstance();

    CZALDlg* mainWindow() const { return m_mainWindow; }
    const AppPaths& paths() const { return m_paths; }

    // Process-wide values read by the rest of the program.
    float OsVersion = 0; // major + minor / 10; at least 6.0 means the newer look everywhere
    bool ThemeActive = false;
    SystemIconTable SmallSystemImageList;
    QString CurrentUserName;
    QString CurrentUserGroups;              // "<group>" for every local group, then "<Everyone>"
    std::array<QImage, 3> AccessStateIcons; // Allowed, Read Only, Denied
    QImage OwnerIcon;
    QList<Volume> VolumeFileSystems; // mounted volumes in mount order with their file systems
    WindowSettings Settings;
    bool AdministratorRights = false;  // may change descriptors it doesn't own
    StartArguments StartWith;          // the command line's folder and items

    // Rebuilt when the mount table changes while the drives view is shown.
    void FillVolumeFileSystems();

    // The extension cache of SmallSystemImageList; also requested before every folder listing.
    void FillExtensionIconCache() { SmallSystemImageList.fillExtensionCache(); }
    // Built when the main window opens.
    void BuildCurrentUserGroups();

private:
    AppPaths m_paths;
    MessageBoxNotices* m_notices = nullptr;
    CZALDlg* m_mainWindow = nullptr;
};

CZALApp* theApp();

} // namespace zal
