/*
 * Builds a modeless Qt dialog that edits a time-check engine's settings: protocol, server host
 * list, periodic or manual querying with a slider-chosen period, and manual or automatic
 * correction, beside a log, the offset, the local clock and the time zone. The constructor builds
 * the widgets, fills them from the engine and the settings store while m_bFilling is set, starts a
 * clock timer, and connects engine signals to the log, query button and offset display. User
 * actions call engine setters directly. ApplySettings copies the slider, correction, host and
 * protocol into the engine on query, on mode change, on engine request, and once more at finish or
 * close. After that, m_bFinished turns every later apply into a no-op, and widgets are reached by
 * id through the m_controls map.
 */
#include "horvane/settings/time_settings_dlg.h"

#include "horvane/query/offset_math.h"
#include "horvane/query/time_check_engine.h"
#include "horvane/settings/check_periods.h"
#include "horvane/settings/settings_dlg_texts.h"
#include "horvane/settings/settings_store.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <ctime>

namespace horvane::settings {

namespace {

// OnClockTick redraws only when the second changes, so a tick under a tenth of a second keeps the
// shown second at most that late.
constexpr int kClockTickMs = 97;    // IDT_DIALOG_CLOCK
// SetHostText truncates to this same limit, so text set by code fits what the edit accepts from
// typing.
constexpr int kHostMaxLength = 50;  // characters the server field takes
// OnClockTick appends a dot on each second divisible by this, for example seconds ending …300 and
// …303, while a query runs.
constexpr int kDotEverySeconds = 3; // a progress dot while a query runs

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// hh:mm:ss of a Unix time in the system's zone, 24-hour clock.
QString ClockText(qint64 seconds)
{
    // An empty string comes back when localtime_r fails; strftime's result excludes the terminator
    // and "%H:%M:%S" needs 8 of the 16 bytes.
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return {};
    }
    char buffer[16];
    const size_t length = strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(length));
}

QLabel* SunkenLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // The width is taken from this fixed sample plus 12 pixels, whatever text is passed, so
    // changing offsets and times do not resize the label.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("+/- ssss.xxx")) +
                           12);
    return label;
}

} // namespace

CTimeSettingsDlg::CTimeSettingsDlg(query::TimeCheckEngine& engine, SettingsStore& store,
                                   Hooks hooks, QWidget* owner)
    : QDialog(owner), m_engine(engine), m_store(store), m_hooks(std::move(hooks)), m_hosts(store)
{
    // Seeds std::rand, which OnDefaultHosts uses to pick a host when no random hook is given.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Closing deletes the dialog, so whoever holds a pointer to it must not use that pointer after
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T(text::kCaption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
    BuildControls();

    // 1. Centre, the system time and its timer.
    if (const QScreen* screen = this->screen()) {
        // adjustSize runs first so rect() has the laid-out size when the dialog is centred on the
        // screen's available area.
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    // ShowSystemTime records m_nLastSecond, so the first timer tick does not redraw the same
    // second.
    ShowSystemTime();
    m_pClockTimer = new QTimer(this);
    connect(m_pClockTimer, &QTimer::timeout, this, &CTimeSettingsDlg::OnClockTick);
    m_pClockTimer->start(kClockTickMs);

    // While set, the slider's valueChanged handler and the protocol, correction and mode handlers
    // ignore the signals caused by filling the controls.
    m_bFilling = true;
    // 2, 3. The host and the server list.
    m_hosts.Load();
    // FillHostCombo keeps the current edit text, which the next line then replaces with the
    // engine's host.
    FillHostCombo();
    SetHostText(m_engine.GetHost());
    // 4.
    UpdateOffsetDisplay();
    // 5. Protocol.
    const int protocol = m_engine.GetProtocol() == QLatin1String("SNTP")    ? 0
                         : m_engine.GetSocketType() == QLatin1String("TCP") ? 1
                                                                            : 2;
    // The button ids match ApplyProtocolChoice: 0 is SNTP, 1 is Time over TCP and 2 is Time over
    // UDP, so protocol "Time" with socket "UDP" checks button 2.
    m_pProtocol->button(protocol)->setChecked(true);
    // 6. Period: the first offered one that is at least the engine's.
    const unsigned enginePeriod = m_engine.GetCheckPeriod();
    // When the engine's period is not one the slider offers, the engine is given the offered one,
    // so the dialog and the engine agree from the start.
    const int position = PositionForPeriod(enginePeriod);
    m_pSlider->setValue(position);
    m_nPeriod = CheckPeriodAt(position);
    if (m_nPeriod != enginePeriod) {
        m_engine.SetCheckPeriod(m_nPeriod);
    }
    ShowPeriod();
    // 7. Correction and query mode.
    m_pCorrection->button(m_engine.IsAutoCorrect() ? 1 : 0)->setChecked(true);
    m_pQueryMode->button(m_engine.IsPeriodic() ? 0 : 1)->setChecked(true);
    m_bFilling = false;
    // 8. Time zone and the network state of the controls.
    RefreshTimeZone();
    // With a network, this also pushes the correction choice into the engine and enables or
    // disables the correction controls.
    ApplyNetworkState();
    // 9. Home page, written back when set.
    m_strHomePage = m_store.serverAddressHomePage();
    if (!m_strHomePage.isEmpty()) {
        m_store.setServerAddressHomePage(m_strHomePage);
    }
    // 10.
    CreateTooltips();

    // What the engine says and does while the dialog is open.
    connect(&m_engine, &query::TimeCheckEngine::messageShown, this,
            [this](const QString& text) { AppendMessage(text, false); });
    // Any running query disables the query button; its end re-enables the button only when the
    // network is available.
    connect(&m_engine, &query::TimeCheckEngine::queryStarted, this,
            [this] { EnableQueryButton(false); });
    connect(&m_engine, &query::TimeCheckEngine::queryFinished, this,
            [this] { EnableQueryButton(m_engine.IsNetworkAvailable()); });
    // The engine can ask for the dialog's current choices; after finish ApplySettings ignores the
    // request.
    connect(&m_engine, &query::TimeCheckEngine::applySettingsRequested, this,
            &CTimeSettingsDlg::ApplySettings);
    connect(&m_engine, &query::TimeCheckEngine::offsetDisplayChanged, this,
            &CTimeSettingsDlg::UpdateOffsetDisplay);
    connect(&m_engine, &query::TimeCheckEngine::periodicCheckFailed, this,
            &CTimeSettingsDlg::OnPeriodicFailure);
}

CTimeSettingsDlg::~CTimeSettingsDlg() = default;

void CTimeSettingsDlg::BuildControls()
{
    // Stores each widget under its id and names it "IDC_<id>", for example IDC_HOST becomes
    // "IDC_1013"; a repeated id would replace the earlier widget.
    auto remember = [this](int id, QWidget* w) {
        w->setObjectName(QStringLiteral("IDC_%1").arg(id));
        m_controls[id] = w;
        return w;
    };
    auto button = [&](int id, const char* caption) {
        auto* b = new QPushButton(T(caption), this);
        // No button is default or auto-default, so Enter clicks none of them; keyPressEvent also
        // swallows Enter.
        b->setAutoDefault(false);
        b->setDefault(false);
        remember(id, b);
        return b;
    };

    // Protocol.
    auto* protocolBox = new QGroupBox(T(text::kProtocolGroup), this);
    remember(IDC_PROTOCOL_GROUP, protocolBox);
    m_pProtocol = new QButtonGroup(this);
    auto* protocolRow = new QHBoxLayout(protocolBox);
    // Buttons get ids 0, 1 and 2 in the order SNTP, TCP, UDP, which the constructor and
    // ApplyProtocolChoice rely on.
    int index = 0;
    for (const auto& [id, caption] :
         {std::pair{IDC_SNTP, text::kSntp}, std::pair{IDC_TIME_TCP, text::kTimeTcp},
          std::pair{IDC_TIME_UDP, text::kTimeUdp}}) {
        auto* radio = new QRadioButton(T(caption), protocolBox);
        remember(id, radio);
        m_pProtocol->addButton(radio, index++);
        protocolRow->addWidget(radio);
    }
    // idClicked follows clicks, not setChecked, so the constructor's checks do not reach the
    // engine through this.
    connect(m_pProtocol, &QButtonGroup::idClicked, this, [this] { OnProtocolChosen(); });

    // Server.
    auto* serverBox = new QGroupBox(T(text::kServerGroup), this);
    auto* serverGrid = new QGridLayout(serverBox);
    m_pHost = new QComboBox(serverBox);
    m_pHost->setEditable(true);
    // With NoInsert, pressing Enter in the edit adds nothing; items come only from the host list
    // through FillHostCombo.
    m_pHost->setInsertPolicy(QComboBox::NoInsert);
    m_pHost->lineEdit()->setMaxLength(kHostMaxLength);
    m_pHost->setMaxVisibleItems(12);
    m_pHost->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pHost->setMinimumContentsLength(24);
    remember(IDC_HOST, m_pHost);
    serverGrid->addWidget(m_pHost, 0, 0, 1, 4);
    QPushButton* add = button(IDC_ADD, text::kAdd);
    QPushButton* del = button(IDC_DELETE, text::kDelete);
    QPushButton* defaults = button(IDC_DEFAULTS, text::kDefaults);
    QPushButton* online = button(IDC_ONLINE, text::kOnline);
    serverGrid->addWidget(add, 1, 0);
    serverGrid->addWidget(del, 1, 1);
    serverGrid->addWidget(defaults, 1, 2);
    serverGrid->addWidget(online, 1, 3);
    connect(add, &QPushButton::clicked, this, &CTimeSettingsDlg::OnAddHost);
    connect(del, &QPushButton::clicked, this, &CTimeSettingsDlg::OnDeleteHost);
    connect(defaults, &QPushButton::clicked, this, &CTimeSettingsDlg::OnDefaultHosts);
    connect(online, &QPushButton::clicked, this, &CTimeSettingsDlg::OnOnlineLookup);

    QPushButton* queryNow = button(IDC_QUERY_NOW, text::kQueryNow);
    QPushButton* reset = button(IDC_RESET, text::kReset);
    connect(queryNow, &QPushButton::clicked, this, &CTimeSettingsDlg::OnQueryNow);
    connect(reset, &QPushButton::clicked, this, &CTimeSettingsDlg::OnResetQuery);

    m_pLog = new QPlainTextEdit(this);
    m_pLog->setReadOnly(true);
    m_pLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pLog->setMinimumHeight(150);
    remember(IDC_LOG, m_pLog);

    // Query mode and period.
    auto* modeBox = new QGroupBox(T(text::kModeGroup), this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    m_pQueryMode = new QButtonGroup(this);
    auto* periodic = new QRadioButton(T(text::kPeriodic), modeBox);
    auto* manualQuery = new QRadioButton(T(text::kManualQuery), modeBox);
    remember(IDC_PERIODIC, periodic);
    remember(IDC_MANUAL_QUERY, manualQuery);
    m_pQueryMode->addButton(periodic, 0);
    m_pQueryMode->addButton(manualQuery, 1);
    modeLayout->addWidget(periodic);
    modeLayout->addWidget(manualQuery);
    modeLayout->addWidget(new QLabel(T(text::kPeriodLabel), modeBox));
    m_pSlider = new QSlider(Qt::Horizontal, modeBox);
    // Each slider position stands for one offered period, turned into seconds by CheckPeriodAt.
    m_pSlider->setRange(0, kCheckPeriodCount - 1);
    m_pSlider->setPageStep(4);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(8);
    remember(IDC_PERIOD_SLIDER, m_pSlider);
    modeLayout->addWidget(m_pSlider);
    m_pPeriodText = new QLabel(modeBox);
    m_pPeriodText->setAlignment(Qt::AlignCenter);
    remember(IDC_PERIOD_TEXT, m_pPeriodText);
    modeLayout->addWidget(m_pPeriodText);
    connect(m_pQueryMode, &QButtonGroup::idClicked, this, [this] { OnQueryModeChosen(); });
    // During a drag only the text follows; the engine gets the period when the slider is released.
    connect(m_pSlider, &QSlider::sliderMoved, this,
            [this](int position) { OnSliderMoved(position, false); });
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this] { OnSliderMoved(m_pSlider->value(), true); });
    // Keys and page clicks: the text follows; the engine gets the period at the next apply.
    connect(m_pSlider, &QSlider::valueChanged, this, [this](int position) {
        // Drags are left to sliderMoved and sliderReleased, and filling is ignored, so this
        // handles only keyboard and page clicks.
        if (!m_bFilling && !m_pSlider->isSliderDown()) {
            m_nPeriod = CheckPeriodAt(position);
            ShowPeriod();
        }
    });

    // Correction mode.
    auto* correctionBox = new QGroupBox(T(text::kCorrectionGroup), this);
    auto* correctionRow = new QHBoxLayout(correctionBox);
    m_pCorrection = new QButtonGroup(this);
    auto* manual = new QRadioButton(T(text::kManual), correctionBox);
    auto* automatic = new QRadioButton(T(text::kAutomatic), correctionBox);
    remember(IDC_MANUAL, manual);
    remember(IDC_AUTOMATIC, automatic);
    // Correction button 0 is manual and 1 is automatic, as CorrectionChoice and ApplySettings read
    // them.
    m_pCorrection->addButton(manual, 0);
    m_pCorrection->addButton(automatic, 1);
    correctionRow->addWidget(new QLabel(T(text::kAfterEachQuery), correctionBox));
    correctionRow->addWidget(manual);
    correctionRow->addWidget(automatic);
    correctionRow->addWidget(new QLabel(T(text::kChangeClock), correctionBox));
    correctionRow->addStretch();
    connect(m_pCorrection, &QButtonGroup::idClicked, this, [this] { OnCorrectionChosen(); });

    // Time zone.
    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(new QLabel(T(text::kZoneLabel), this));
    m_pZone = new QLabel(QStringLiteral("Taipei Standard Time"), this);
    remember(IDC_ZONE, m_pZone);
    zoneRow->addWidget(m_pZone, 1);

    // Clock.
    auto* clockBox = new QGroupBox(T(text::kClockGroup), this);
    auto* clockGrid = new QGridLayout(clockBox);
    m_pOffsetLabel = new QLabel(T(text::kOffsetLabel), clockBox);
    remember(IDC_OFFSET_LABEL, m_pOffsetLabel);
    m_pOffset = SunkenLabel(QStringLiteral("+/- ssss.xxx"), clockBox);
    remember(IDC_OFFSET, m_pOffset);
    QPushButton* correctNow = button(IDC_CORRECT_NOW, text::kCorrectNow);
    auto* clockLabel = new QLabel(T(text::kClockLabel), clockBox);
    remember(IDC_CLOCK_LABEL, clockLabel);
    m_pClock = SunkenLabel(QStringLiteral("hh:mm:ss"), clockBox);
    remember(IDC_CLOCK, m_pClock);
    QPushButton* tool = button(IDC_DATE_TIME_TOOL, text::kDateTimeTool);
    clockGrid->addWidget(m_pOffsetLabel, 0, 0);
    clockGrid->addWidget(m_pOffset, 0, 1);
    clockGrid->addWidget(correctNow, 0, 2);
    clockGrid->addWidget(clockLabel, 1, 0);
    clockGrid->addWidget(m_pClock, 1, 1);
    clockGrid->addWidget(tool, 1, 2);
    connect(correctNow, &QPushButton::clicked, this, &CTimeSettingsDlg::OnCorrectNow);
    connect(tool, &QPushButton::clicked, this, &CTimeSettingsDlg::OnDateTimeTool);

    QPushButton* finish = button(IDC_FINISH, text::kFinish);
    connect(finish, &QPushButton::clicked, this, &CTimeSettingsDlg::OnFinish);

    // Left: where to ask and what happened; right: when and what to do with the answer.
    auto* left = new QVBoxLayout;
    left->addWidget(protocolBox);
    left->addWidget(serverBox);
    auto* queryRow = new QHBoxLayout;
    queryRow->addWidget(queryNow);
    queryRow->addWidget(reset);
    left->addLayout(queryRow);
    left->addWidget(new QLabel(T(text::kLogLabel), this));
    left->addWidget(m_pLog, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(modeBox);
    right->addWidget(correctionBox);
    right->addLayout(zoneRow);
    right->addWidget(clockBox);
    right->addStretch();
    auto* finishRow = new QHBoxLayout;
    finishRow->addStretch();
    finishRow->addWidget(finish);
    right->addLayout(finishRow);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right);
}

// Returns null for an id never remembered; the callers in this file use the result unchecked, so
// they pass only remembered ids.
QWidget* CTimeSettingsDlg::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QString CTimeSettingsDlg::LogText() const
{
    return m_pLog->toPlainText();
}

void CTimeSettingsDlg::CreateTooltips()
{
    const std::pair<int, QString> tips[] = {
        {IDC_QUERY_NOW, T(text::kTipQueryNow)},
        {IDC_PROTOCOL_GROUP, T(text::kTipProtocol)},
        {IDC_FINISH, T(text::kTipFinish)},
        {IDC_RESET, T(text::kTipReset)},
        {IDC_DATE_TIME_TOOL, T(text::kTipDateTimeTool)},
        {IDC_ADD, T(text::kTipAdd)},
        {IDC_DELETE, T(text::kTipDelete)},
        {IDC_DEFAULTS, T(text::kTipDefaults)},
        {IDC_ONLINE, T(text::kTipOnline).arg(m_strHomePage)},
        {IDC_HOST, T(text::kTipHost)},
        {IDC_PERIOD_SLIDER, T(text::kTipSlider)},
        {IDC_SNTP, T(text::kTipSntp)},
        {IDC_TIME_TCP, T(text::kTipTimeTcp)},
        {IDC_TIME_UDP, T(text::kTipTimeUdp)},
        {IDC_CORRECT_NOW, T(text::kTipCorrectNow)},
        {IDC_OFFSET, T(text::kTipOffset)},
        {IDC_MANUAL, T(text::kTipManual)},
        {IDC_AUTOMATIC, T(text::kTipAutomatic)},
        {IDC_PERIODIC, T(text::kTipPeriodic)},
        {IDC_MANUAL_QUERY, T(text::kTipManualQuery)},
    };
    // Every id in the table above must have been remembered in BuildControls, since Control's
    // result is not checked.
    for (const auto& [id, tip] : tips) {
        Control(id)->setToolTip(tip);
    }
}

// An empty, non-raw message clears the log; raw text is appended as it is, while other text starts
// on a new line after a timestamp. A clock at 14:05:09 with 7 ms gives "14:05:09.007::" followed
// by the text.
void CTimeSettingsDlg::AppendMessage(const QString& message, bool raw)
{
    if (!raw && message.isEmpty()) {
        m_pLog->clear();
        return;
    }
    // The cursor is moved to the end first, so text is appended even after the user clicked
    // somewhere inside the log.
    QTextCursor cursor = m_pLog->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_pLog->setTextCursor(cursor);
    if (raw) {
        m_pLog->insertPlainText(message);
    } else {
        const platform::ClockSample now = m_engine.Clock().now();
        const QString stamp = QStringLiteral("%1.%2::")
                                  .arg(ClockText(now.seconds))
                                  .arg(now.milliseconds, 3, 10, QLatin1Char('0'));
        m_pLog->insertPlainText(QStringLiteral("\n") + stamp + message);
    }
    m_pLog->ensureCursorVisible();
}

void CTimeSettingsDlg::FillHostCombo()
{
    // clear() would wipe the edit text, so it is saved and put back; m_bFilling is restored rather
    // than reset, so a call made during the constructor's filling leaves it set.
    const QString text = m_pHost->currentText();
    const bool filling = m_bFilling;
    m_bFilling = true;
    m_pHost->clear();
    m_pHost->addItems(m_hosts.Entries());
    m_pHost->setEditText(text);
    m_bFilling = filling;
}

void CTimeSettingsDlg::SetHostText(const QString& host)
{
    m_pHost->setEditText(host.left(kHostMaxLength));
}

QString CTimeSettingsDlg::HostText() const
{
    // Surrounding spaces are dropped, so a field of only spaces counts as empty.
    return m_pHost->currentText().trimmed();
}

void CTimeSettingsDlg::ShowPeriod()
{
    m_pPeriodText->setText(PeriodText(m_nPeriod));
}

int CTimeSettingsDlg::ProtocolChoice() const
{
    return m_pProtocol->checkedId();
}

int CTimeSettingsDlg::CorrectionChoice() const
{
    return m_pCorrection->checkedId();
}

int CTimeSettingsDlg::QueryModeChoice() const
{
    return m_pQueryMode->checkedId();
}

void CTimeSettingsDlg::ApplySettings()
{
    // After finish nothing more is written, so engine requests arriving after close change
    // nothing.
    if (m_bFinished) {
        return;
    }
    // The period is read from the slider, so keyboard changes that only updated the text reach the
    // engine here.
    m_nPeriod = CheckPeriodAt(m_pSlider->value());
    m_engine.SetCheckPeriod(m_nPeriod);
    m_engine.SetAutoCorrect(CorrectionChoice() == 1);
    const QString host = HostText();
    // An empty field leaves the engine's host alone and puts that host back into the field.
    if (!host.isEmpty()) {
        m_engine.SetHost(host);
    } else {
        SetHostText(m_engine.GetHost());
    }
    ApplyProtocolChoice();
}

void CTimeSettingsDlg::UpdateOffsetDisplay()
{
    const double offset = m_engine.GetOffset();
    const query::OffsetSplit split = query::SplitOffset(offset);
    // The offset is split into seconds and milliseconds and the milliseconds are padded to three
    // digits, for example 2 and 5 give "2.005". A positive offset picks the "behind" label and a
    // negative one the "ahead" label.
    m_pOffset->setText(QStringLiteral("%1.%2")
                           .arg(split.seconds)
                           .arg(split.milliseconds, 3, 10, QLatin1Char('0')));
    m_pOffsetLabel->setText(offset == 0.0  ? T(text::kOffsetZero)
                            : offset > 0.0 ? T(text::kOffsetBehind)
                                           : T(text::kOffsetAhead));
}

void CTimeSettingsDlg::EnableQueryButton(bool on)
{
    Control(IDC_QUERY_NOW)->setEnabled(on);
}

void CTimeSettingsDlg::OnPeriodicFailure()
{
    AppendMessage(T(text::kPeriodicFailed), false);
    // setChecked does not emit idClicked, so this shows manual mode without running
    // OnQueryModeChosen again.
    m_pQueryMode->button(1)->setChecked(true);
}

void CTimeSettingsDlg::RefreshTimeZone()
{
    // A missing hook or an empty name both show "Unknown Time Zone".
    QString name =
        m_hooks.timeZoneName ? m_hooks.timeZoneName() : QStringLiteral("Unknown Time Zone");
    if (name.isEmpty()) {
        name = QStringLiteral("Unknown Time Zone");
    }
    m_pZone->setText(name);
}

void CTimeSettingsDlg::ApplyNetworkState()
{
    // With a network, correct-now and the offset controls are enabled only for manual correction,
    // and the query button stays disabled while a query is already running.
    if (m_engine.IsNetworkAvailable()) {
        const bool automatic = CorrectionChoice() == 1;
        m_engine.SetAutoCorrect(automatic);
        for (int id : {IDC_CORRECT_NOW, IDC_OFFSET, IDC_OFFSET_LABEL}) {
            Control(id)->setEnabled(!automatic);
        }
        if (m_engine.IsQueryRunning()) {
            EnableQueryButton(false);
        }
        return;
    }
    // Without a network, the query, reset, mode and correction controls are disabled, and the log
    // is cleared and then given the no-network text raw, with no timestamp.
    for (int id : {IDC_CORRECT_NOW, IDC_OFFSET, IDC_OFFSET_LABEL, IDC_QUERY_NOW, IDC_RESET,
                   IDC_PERIODIC, IDC_MANUAL_QUERY}) {
        Control(id)->setEnabled(false);
    }
    AppendMessage(QString(), false);
    AppendMessage(T(text::kNoNetwork), true);
}

void CTimeSettingsDlg::ShowSystemTime()
{
    const platform::ClockSample now = m_engine.Clock().now();
    m_nLastSecond = now.seconds;
    m_pClock->setText(ClockText(now.seconds));
}

void CTimeSettingsDlg::OnClockTick()
{
    const platform::ClockSample now = m_engine.Clock().now();
    if (now.seconds == m_nLastSecond) {
        return;
    }
    m_pClock->setText(ClockText(now.seconds));
    // Dots are appended raw, so they gather on the line of the last message.
    if (m_engine.IsQueryRunning() && now.seconds % kDotEverySeconds == 0) {
        AppendMessage(QStringLiteral("."), true);
    }
    m_nLastSecond = now.seconds;
}

void CTimeSettingsDlg::OnQueryNow()
{
    // Applying first makes the query use the host and protocol shown in the fields.
    ApplySettings();
    m_engine.StartQuery();
}

void CTimeSettingsDlg::OnResetQuery()
{
    // The reset is logged before the engine's status is set and its query cleanup runs.
    AppendMessage(T(text::kResetLog), false);
    m_engine.SetStatus(10);
    m_engine.OnQueryCleanup();
}

void CTimeSettingsDlg::ApplyProtocolChoice()
{
    // checkedId is -1 when nothing is checked, which changes nothing; choosing SNTP leaves the
    // socket type as it was.
    switch (ProtocolChoice()) {
    case 0:
        m_engine.SetProtocol(QStringLiteral("SNTP"));
        break;
    case 1:
        m_engine.SetSocketType(QStringLiteral("TCP"));
        m_engine.SetProtocol(QStringLiteral("Time"));
        break;
    case 2:
        m_engine.SetSocketType(QStringLiteral("UDP"));
        m_engine.SetProtocol(QStringLiteral("Time"));
        break;
    default:
        break;
    }
}

void CTimeSettingsDlg::OnProtocolChosen()
{
    if (m_bFilling) {
        return;
    }
    ApplyProtocolChoice();
}

void CTimeSettingsDlg::OnAddHost()
{
    const QString host = HostText();
    // The combo is refilled only when Add reports a change.
    if (m_hosts.Add(host)) {
        FillHostCombo();
    }
}

void CTimeSettingsDlg::OnDeleteHost()
{
    const QString host = HostText();
    if (host.isEmpty()) {
        return;
    }
    // The field is cleared before removal, so it stays empty even when the host was not in the
    // list, and FillHostCombo keeps that empty text.
    m_pHost->setEditText(QString());
    if (m_hosts.Remove(host)) {
        FillHostCombo();
    }
}

void CTimeSettingsDlg::OnDefaultHosts()
{
    const std::function<int()> random =
        m_hooks.random ? m_hooks.random : [] { return std::rand(); };
    // Reset restores the list and picks one entry using the random function; the pick goes to the
    // engine at once, not at the next apply.
    const QString pick = m_hosts.Reset(random);
    FillHostCombo();
    m_engine.SetHost(pick);
    SetHostText(pick);
}

void CTimeSettingsDlg::OnOnlineLookup()
{
    if (m_strHomePage.isEmpty()) {
        return;
    }
    // fromUserInput accepts text without a scheme; the openUrl hook, when set, replaces the
    // desktop service.
    const QUrl url = QUrl::fromUserInput(m_strHomePage);
    if (m_hooks.openUrl) {
        m_hooks.openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void CTimeSettingsDlg::OnDateTimeTool()
{
    // A hook that reports a started tool ends here; otherwise the log and, when set, the notice
    // hook say that no tool was started.
    if (m_hooks.openDateTimeTool && m_hooks.openDateTimeTool()) {
        return;
    }
    // Nothing would happen on screen otherwise.
    AppendMessage(T(text::kNoDateTimeTool), false);
    if (m_hooks.notice) {
        m_hooks.notice(T(text::kNoDateTimeTool));
    }
}

void CTimeSettingsDlg::OnCorrectNow()
{
    m_engine.CorrectSystemClock();
}

void CTimeSettingsDlg::OnCorrectionChosen()
{
    if (!m_bFilling) {
        // ApplyNetworkState sends the new auto-correct choice to the engine and switches the
        // manual-correction controls.
        ApplyNetworkState();
    }
}

void CTimeSettingsDlg::OnQueryModeChosen()
{
    if (m_bFilling) {
        return;
    }
    // Applying first makes a periodic check start with the period and host shown; if the start
    // fails, the radio goes back to manual.
    ApplySettings();
    if (QueryModeChoice() == 1) {
        m_engine.StopPeriodicCheck();
        AppendMessage(T(text::kPeriodicEnded), false);
    } else if (!m_engine.StartPeriodicCheck()) {
        OnPeriodicFailure();
    } else {
        AppendMessage(T(text::kPeriodicStarted), false);
    }
}

void CTimeSettingsDlg::OnSliderMoved(int position, bool released)
{
    // The text follows every move, but the engine gets the period only on release.
    m_nPeriod = CheckPeriodAt(position);
    ShowPeriod();
    if (released) {
        m_engine.SetCheckPeriod(m_nPeriod);
    }
}

void CTimeSettingsDlg::OnFinish()
{
    if (m_bFinished) {
        return;
    }
    // The timer stops before the last apply, and m_bFinished is set before close(), so closeEvent
    // does not apply a second time; WA_DeleteOnClose then deletes the dialog.
    m_pClockTimer->stop();
    ApplySettings();
    m_bFinished = true;
    close();
}

void CTimeSettingsDlg::closeEvent(QCloseEvent* event)
{
    // Closes that did not go through OnFinish still stop the timer and apply once; the close is
    // always accepted.
    if (!m_bFinished) {
        m_pClockTimer->stop();
        ApplySettings();
        m_bFinished = true;
    }
    event->accept();
}

void CTimeSettingsDlg::reject()
{
    // Esc and the window's close button: as "結束設定".
    OnFinish();
}

void CTimeSettingsDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is swallowed so QDialog's own Enter handling never runs; Esc and other keys still
    // reach QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // Enter does nothing here
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace horvane::settings
