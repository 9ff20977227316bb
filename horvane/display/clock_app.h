#pragma once

#include <memory>

class CClockFrame;
class CQuitSignals;

namespace horvane::settings {
class SettingsStore;
}

// The application object: prepares the process (time zone, settings place), creates the clock
// window and ends the program when the window is closed, the session ends or a signal asks.
class CClockApp
{
public:
    CClockApp();
    ~CClockApp();

    // Needs a QApplication. Answers false when the window could not be made.
    bool InitInstance();
    CClockFrame* Frame() const { return m_pFrame.get(); }
    bool NetworkAvailable() const { return m_bNetwork; }

    // What start-up does to the process before anything reads local time or settings.
    static void PrepareProcess();

private:
    bool m_bNetwork = true;
    std::unique_ptr<horvane::settings::SettingsStore> m_pSettings;
    std::unique_ptr<CClockFrame> m_pFrame;
    std::unique_ptr<CQuitSignals> m_pQuitSignals;
};
