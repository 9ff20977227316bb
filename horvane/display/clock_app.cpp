#include "horvane/display/clock_app.h"

#include "horvane/display/clock_frame.h"
#include "horvane/display/display_log.h"
#include "horvane/display/quit_signals.h"
#include "horvane/settings/settings_store.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <cstdlib>
#include <ctime>

CClockApp::CClockApp() = default;

CClockApp::~CClockApp()
{
    // The status column writes its query settings while the window goes: the store must still be
    // there.
    m_pFrame.reset();
    m_pSettings.reset();
}

void CClockApp::PrepareProcess()
{
    // Local time follows the system's zone (/etc/localtime), not a TZ the session may carry.
    unsetenv("TZ");
    tzset();
    QCoreApplication::setOrganizationName(QStringLiteral("Tessmark"));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (!program.isEmpty())
        QCoreApplication::setApplicationName(program);
}

bool CClockApp::InitInstance()
{
    // Qt's network layer needs no start-up of its own; the flag stays for the engine and menus.
    m_bNetwork = true;
    PrepareProcess();

    auto* app = qApp;
    QApplication::setQuitOnLastWindowClosed(false);
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("AR PL UMing TW")});
    QApplication::setFont(font);

    m_pSettings = std::make_unique<horvane::settings::SettingsStore>();
    qCDebug(lcHorvaneDisplay) << "Settings in" << m_pSettings->fileName();

    CClockFrame::Options options;
    options.network = m_bNetwork;
    m_pFrame = std::make_unique<CClockFrame>(*m_pSettings, options);
    QObject::connect(m_pFrame.get(), &CClockFrame::Exited, app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    auto* frame = m_pFrame.get();
    QObject::connect(app, &QGuiApplication::commitDataRequest, frame,
                     [frame](QSessionManager&) { frame->Exit(); });
    m_pQuitSignals = std::make_unique<CQuitSignals>();
    QObject::connect(m_pQuitSignals.get(), &CQuitSignals::QuitRequested, frame, [frame](int n) {
        qCDebug(lcHorvaneDisplay) << "Signal" << n << ": saving and closing";
        frame->Exit();
    });

    if (!frame->StartsHidden())
        frame->show();
    return true;
}
