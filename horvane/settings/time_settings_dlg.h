#pragma once

#include "horvane/settings/host_list.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <map>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace horvane::query {
class TimeCheckEngine;
}

namespace horvane::settings {

class SettingsStore;

// The time settings dialog: protocol, server list, periodic or manual querying with its period,
// manual or automatic correction, the query log, the offset, the system time and time zone.
// Modeless; it deletes itself when closed, after pushing its choices to the engine.
class CTimeSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    // What the dialog starts outside itself; tests replace any of it.
    struct Hooks
    {
        std::function<bool()> openDateTimeTool;     // false: no tool was started
        std::function<bool(const QUrl&)> openUrl;   // the server-list page
        std::function<int()> random;                // the pick of "預設"; rand() when not set
        std::function<QString()> timeZoneName;      // the system's zone name
        std::function<void(const QString&)> notice; // a message window with an OK button
    };

    // Control ids of resource 104, by which tests and callers find the controls.
    enum Id
    {
        IDC_PROTOCOL_GROUP = 1030,
        IDC_SNTP = 1005,
        IDC_TIME_TCP = 1006,
        IDC_TIME_UDP = 1007,
        IDC_HOST = 1013,
        IDC_ADD = 1020,
        IDC_DELETE = 1021,
        IDC_DEFAULTS = 1024,
        IDC_ONLINE = 1029,
        IDC_QUERY_NOW = 1008,
        IDC_RESET = 1017,
        IDC_LOG = 1012,
        IDC_PERIODIC = 1044,
        IDC_MANUAL_QUERY = 1045,
        IDC_PERIOD_SLIDER = 1023,
        IDC_PERIOD_TEXT = 1025,
        IDC_MANUAL = 1037,
        IDC_AUTOMATIC = 1038,
        IDC_FINISH = 1014,
        IDC_ZONE = 1018,
        IDC_OFFSET_LABEL = 1026,
        IDC_OFFSET = 1016,
        IDC_CORRECT_NOW = 1015,
        IDC_CLOCK_LABEL = 1046,
        IDC_CLOCK = 1009,
        IDC_DATE_TIME_TOOL = 1028,
    };

    CTimeSettingsDlg(query::TimeCheckEngine& engine, SettingsStore& store, Hooks hooks,
                     QWidget* owner = nullptr);
    ~CTimeSettingsDlg() override;

    // Interfaces for the engine and the clock window.
    void AppendMessage(const QString& text, bool raw); // empty and not raw: clear the log
    void ApplySettings();
    void UpdateOffsetDisplay();
    void EnableQueryButton(bool on);
    void OnPeriodicFailure();
    void RefreshTimeZone();

    QWidget* Control(int id) const;
    QString LogText() const;
    unsigned Period() const { return m_nPeriod; }
    const HostList& Hosts() const { return m_hosts; }

    // Buttons and choices, as their clicks run them.
    void OnQueryNow();
    void OnResetQuery();
    void OnProtocolChosen();
    void OnAddHost();
    void OnDeleteHost();
    void OnDefaultHosts();
    void OnOnlineLookup();
    void OnDateTimeTool();
    void OnCorrectNow();
    void OnCorrectionChosen();
    void OnQueryModeChosen();
    void OnFinish();
    // The slider moved by the user; released: the end of a drag or a click.
    void OnSliderMoved(int position, bool released);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void FillHostCombo();
    void SetHostText(const QString& host);
    QString HostText() const;
    void ShowPeriod();
    void ApplyNetworkState();
    void OnClockTick();
    void ShowSystemTime();
    void CreateTooltips();
    int ProtocolChoice() const;
    // The chosen protocol radio as the engine's protocol and socket type.
    void ApplyProtocolChoice();
    int CorrectionChoice() const;
    int QueryModeChoice() const;

    query::TimeCheckEngine& m_engine;
    SettingsStore& m_store;
    Hooks m_hooks;
    HostList m_hosts;
    QString m_strHomePage;
    unsigned m_nPeriod = 0;
    qint64 m_nLastSecond = -1;
    bool m_bFinished = false;
    bool m_bFilling = false; // controls are being filled: their signals are not the user's

    std::map<int, QWidget*> m_controls;
    QButtonGroup* m_pProtocol = nullptr;
    QButtonGroup* m_pCorrection = nullptr;
    QButtonGroup* m_pQueryMode = nullptr;
    QComboBox* m_pHost = nullptr;
    QPlainTextEdit* m_pLog = nullptr;
    QSlider* m_pSlider = nullptr;
    QLabel* m_pPeriodText = nullptr;
    QLabel* m_pZone = nullptr;
    QLabel* m_pOffsetLabel = nullptr;
    QLabel* m_pOffset = nullptr;
    QLabel* m_pClock = nullptr;
    QTimer* m_pClockTimer = nullptr;
};

} // namespace horvane::settings
