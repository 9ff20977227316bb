#include "zal/app/zal_app.h"

#include "zal/app/logging.h"
#include "zal/app/zal_dlg.h"

#include <pwd.h>
#include <unistd.h>

namespace zal {

namespace {
CZALApp* g_app = nullptr;

QString effectiveUserName()
{
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name).left(256);
    return {};
}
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
    delete m_mainWindow;
    if (g_app == this)
        g_app = nullptr;
}

bool CZALApp::InitInstance()
{
    // Linux desktops have the newer look everywhere; the version only selects it.
    OsVersion = 6.1f;
    ThemeActive = true;
    FillExtensionIconCache();
    CurrentUserName = effectiveUserName();
    Settings = WindowSettings::read(m_paths.settingsFile);
    qCDebug(lcApp) << "settings" << m_paths.settingsFile << "view mode" << Settings.viewMode;
    m_mainWindow = new CZALDlg(this);
    m_mainWindow->show();
    return true;
}

int CZALApp::Run()
{
    if (!m_mainWindow && !InitInstance())
        return 1;
    m_mainWindow->exec();
    return ExitInstance();
}

int CZALApp::ExitInstance()
{
    if (!Settings.write(m_paths.settingsFile))
        qCDebug(lcApp) << "settings not written:" << m_paths.settingsFile;
    return 0;
}

void CZALApp::BuildCurrentUserGroups()
{
    CurrentUserGroups = QStringLiteral("<Everyone>");
}

} // namespace zal
