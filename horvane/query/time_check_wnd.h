#pragma once

#include "horvane/query/time_check_engine.h"

#include <QWidget>

namespace horvane::display {
class CTimedMessageDlg;
}

namespace horvane::query {

// The status column of the clock (18 x 90 pixels, the frame places it) and the query engine's
// window. Left clicks on an icon row open help; clicks without help, double clicks and right
// clicks are left unhandled, so they reach the parent (the clock frame) as its own mouse events.
// The engine's operations are forwarded here under their usual names; the signals too.
class CTimeCheckWnd : public QWidget
{
    Q_OBJECT
public:
    // Uses TimeCheckServices::system(). settings must outlive the window.
    CTimeCheckWnd(settings::SettingsStore& settings, bool networkAvailable,
                  QWidget* parent = nullptr);
    CTimeCheckWnd(settings::SettingsStore& settings, bool networkAvailable,
                  TimeCheckServices services, QWidget* parent = nullptr);
    ~CTimeCheckWnd() override;

    TimeCheckEngine& engine() { return *m_pEngine; }
    const TimeCheckEngine& engine() const { return *m_pEngine; }

    void StartQuery() { m_pEngine->StartQuery(); }
    int OnQueryCleanup() { return m_pEngine->OnQueryCleanup(); }
    void SetStatus(int status) { m_pEngine->SetStatus(status); }
    int GetStatus() const { return m_pEngine->GetStatus(); }
    double GetOffset() const { return m_pEngine->GetOffset(); }
    void SetOffset(double offset) { m_pEngine->SetOffset(offset); }
    bool CorrectSystemClock() { return m_pEngine->CorrectSystemClock(); }
    qint64 GetCorrectedTime() const { return m_pEngine->GetCorrectedTime(); }
    QString FormatCorrectedTime(const QString& format) const
    {
        return m_pEngine->FormatCorrectedTime(format);
    }
    void SetAutoCorrect(bool on) { m_pEngine->SetAutoCorrect(on); }
    void SetHost(const QString& host) { m_pEngine->SetHost(host); }
    void SetProtocol(const QString& protocol) { m_pEngine->SetProtocol(protocol); }
    void SetSocketType(const QString& socketType) { m_pEngine->SetSocketType(socketType); }
    bool StartPeriodicCheck() { return m_pEngine->StartPeriodicCheck(); }
    void StopPeriodicCheck() { m_pEngine->StopPeriodicCheck(); }
    void SetCheckPeriod(unsigned seconds) { m_pEngine->SetCheckPeriod(seconds); }
    bool IsAutoCorrect() const { return m_pEngine->IsAutoCorrect(); }
    bool IsPeriodic() const { return m_pEngine->IsPeriodic(); }
    bool IsQueryRunning() const { return m_pEngine->IsQueryRunning(); }
    unsigned GetCheckPeriod() const { return m_pEngine->GetCheckPeriod(); }
    QString GetHost() const { return m_pEngine->GetHost(); }
    QString GetProtocol() const { return m_pEngine->GetProtocol(); }
    QString GetSocketType() const { return m_pEngine->GetSocketType(); }

    // Driven by the clock frame's tick: every fourth tick, and whenever the shown time changes.
    void BlinkFailureIcon();
    void BlinkProgressIcons();

    display::CTimedMessageDlg* helpWindow() const { return m_pHelpWnd; }
    display::CTimedMessageDlg* errorWindow() const { return m_pErrorWnd; }

signals:
    void messageShown(const QString& text); // empty text: clear the log
    void queryStarted();
    void queryFinished();
    void dateRefreshRequested();
    void applySettingsRequested();
    void offsetDisplayChanged();
    void periodicCheckFailed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString HelpTextAt(int y) const;
    void OpenErrorWindow(const QString& text);
    void UpdateCursor(int y);

    TimeCheckEngine* m_pEngine = nullptr;             // child object
    display::CTimedMessageDlg* m_pHelpWnd = nullptr;  // cleared by the window when it closes
    display::CTimedMessageDlg* m_pErrorWnd = nullptr; // cleared by the window when it closes
};

} // namespace horvane::query
