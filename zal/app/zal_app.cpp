/*
 * The application object: the constructor registers it as the one theApp() returns, InitInstance
 * fills the process-wide values in a fixed order and then creates and shows the main window, and
 * Run drives that window's modal loop before ExitInstance writes the settings back. The engine's
 * notice sink, the user name and groups, and the UI environment are handed to other subsystems
 * here, so they must be set before the main window or any worker reads them. The destructor
 * unregisters what it handed out before freeing it.
 */
#include "zal/app/zal_app.h"

#include "zal/app/admin_rights.h"
#include "zal/app/main_list.h"
#include "zal/app/logging.h"
#include "zal/app/message_box_notices.h"
#include "zal/app/zal_dlg.h"
#include "zal/bookmarks/bookmark_index.h"
#include "zal/res/string_table.h"
#include "zal/security/default_descriptors.h"
#include "zal/security/engine_notices.h"
#include "zal/security/user_values.h"
#include "zal/ui/png_image.h"
#include "zal/ui/ui_environment.h"

namespace zal {

namespace {
// The most recently constructed application; null before the first one and after its destructor
// runs.
CZALApp* g_app = nullptr;
} // namespace

CZALApp* theApp()
{
    return g_app;
}

CZALApp::CZALApp(const QString& programFolder) : m_paths(AppPaths::forProgramFolder(programFolder))
{
    g_app = this;
}

CZALApp::~CZALApp()
{
    // The window goes first because it still reaches the application's values while it is torn
    // down.
    delete m_mainWindow;
    // Unregistered before the delete, so the engine never reaches a freed sink.
    SetEngineNotices(nullptr);
    delete m_notices;
    if (g_app == this)
        g_app = nullptr;
}

bool CZALApp::InitInstance()
{
    // Linux desktops have the newer look everywhere; the version only selects it.
    OsVersion = 6.1f;
    ThemeActive = true;
    // The engine's few notices become message boxes on the GUI thread.
    m_notices = new MessageBoxNotices;
    SetEngineNotices(m_notices);
    FillExtensionIconCache();
    AccessStateIcons = {ui::LoadPngImage(172), ui::LoadPngImage(174), ui::LoadPngImage(173)};
    OwnerIcon = ui::LoadPngImage(175);
    // The name is cut to at most 256 characters, and that same string goes to the security layer
    // and the UI environment.
    CurrentUserName = QueryCurrentUserName().left(256);
    SetCurrentUserName(CurrentUserName);
    ui::UiEnvironment& ui = ui::Environment();
    ui.currentUserName = CurrentUserName;
    ui.osVersion = OsVersion;
    ui.loadString = [](int id) { return LoadResString(id); };
    // Read before the main window exists, because its constructor takes the view mode and its
    // first show takes the placement from these settings.
    Settings = WindowSettings::read(m_paths.settingsFile);
    FillVolumeFileSystems();
    bookmarks::TheBookmarkIndex().SetFile(m_paths.bookmarkFile);
    bookmarks::TheBookmarkIndex().Rebuild();
    // Loaded before any worker can ask for them.
    DefaultDescriptors();
    qCDebug(lcApp) << "settings" << m_paths.settingsFile << "view mode" << Settings.viewMode;
    AdministratorRights = HasAdministratorRights();
    // A nonzero view mode from the command line wins over the stored one.
    if (StartWith.viewMode != 0)
        Settings.viewMode = StartWith.viewMode;
    m_mainWindow = new CZALDlg(this);
    if (!StartWith.folder.isEmpty())
        m_mainWindow->OpenFolder(StartWith.folder);
    if (!StartWith.paths.isEmpty())
        m_mainWindow->EditList()->AddPaths(StartWith.paths, false);
    m_mainWindow->show();
    return true;
}

int CZALApp::Run()
{
    // Initialises only when no window exists yet, so a caller that already ran InitInstance gets
    // no second window.
    if (!m_mainWindow && !InitInstance())
        return 1;
    m_mainWindow->exec();
    return ExitInstance();
}

int CZALApp::ExitInstance()
{
    // A failed write is only logged; the exit code stays 0.
    if (!Settings.write(m_paths.settingsFile))
        qCDebug(lcApp) << "settings not written:" << m_paths.settingsFile;
    return 0;
}

void CZALApp::BuildCurrentUserGroups()
{
    CurrentUserGroups = QueryCurrentUserGroups(CurrentUserName);
    SetCurrentUserGroups(CurrentUserGroups);
}

void CZALApp::FillVolumeFileSystems()
{
    VolumeFileSystems = volumes::list();
}

} // namespace zal
