/*
 * Holds the dialog's UTF-8 texts as inline constexpr char arrays: control captions and labels,
 * lines written to its log, and tooltips. Punctuation mixes full-width and ASCII forms. Because
 * the texts must match what the program shows, each one has to stay byte for byte as it is.
 */
#pragma once

// Texts of the time settings dialog (resource 104), exactly as the program shows them.
namespace horvane::settings::text {

inline constexpr char kCaption[] = "校時設定";
inline constexpr char kProtocolGroup[] = "校時通訊協定：";
// These are the names shown for the three protocol choices; kTipSntp, kTipTimeTcp and kTipTimeUdp
// are their tooltips.
inline constexpr char kSntp[] = "SNTP";
inline constexpr char kTimeTcp[] = "Time/TCP";
inline constexpr char kTimeUdp[] = "Time/UDP";
inline constexpr char kServerGroup[] = "時間伺服器位址：";
inline constexpr char kAdd[] = "增加";
inline constexpr char kDelete[] = "刪除";
inline constexpr char kDefaults[] = "預設";
inline constexpr char kOnline[] = "線上查詢";
inline constexpr char kQueryNow[] = "立即查詢主機時間";
// kTipReset explains that this button interrupts a query in progress.
inline constexpr char kReset[] = "重設校時界面";
inline constexpr char kLogLabel[] = "時間校正訊息：";
inline constexpr char kModeGroup[] = "查詢主機時間方式：";
inline constexpr char kPeriodic[] = "週期性自動查詢主機標準時間";
inline constexpr char kManualQuery[] = "手動查詢主機標準時間";
inline constexpr char kPeriodLabel[] = "設定自動查詢間隔：";
inline constexpr char kCorrectionGroup[] = "更改系統時間方式：";
inline constexpr char kAfterEachQuery[] = "每次查詢後";
inline constexpr char kManual[] = "手動";
inline constexpr char kAutomatic[] = "自動";
inline constexpr char kChangeClock[] = "更改系統時間";
inline constexpr char kFinish[] = "結束設定";
inline constexpr char kZoneLabel[] = "系統目前設定時區：";
inline constexpr char kClockGroup[] = "更改系統時間：";
inline constexpr char kOffsetZero[] = "系統校正時差";
// Differs from kOffsetZero only by its trailing colon.
inline constexpr char kOffsetLabel[] = "系統校正時差:";
inline constexpr char kOffsetBehind[] = "系統落後(秒)";
inline constexpr char kOffsetAhead[] = "系統超前(秒)";
// kTipCorrectNow is the tooltip of this button.
inline constexpr char kCorrectNow[] = "以校正時差更改系統時間";
inline constexpr char kClockLabel[] = "目前系統時間:";
inline constexpr char kDateTimeTool[] = "更改系統時間及時區...";

// Log lines.
inline constexpr char kResetLog[] = "通訊界面重新設定";
inline constexpr char kPeriodicEnded[] = "週期性查詢結束";
inline constexpr char kPeriodicStarted[] = "週期性查詢開始";
// Log line for periodic querying that stopped for lack of resources.
inline constexpr char kPeriodicFailed[] = "資源不足,週期性查詢結束";
inline constexpr char kNoNetwork[] = "無法偵測網路界面!!!";
// The desktop has no date and time settings tool (a message window and the log say so).
inline constexpr char kNoDateTimeTool[] = "找不到系統的日期與時間設定程式";

// Tooltips.
inline constexpr char kTipQueryNow[] = "按此按鈕可立即連線時間伺服器,查詢一次標準時間";
inline constexpr char kTipProtocol[] = "請選擇一種通訊協定";
inline constexpr char kTipFinish[] = "按此按鈕可結束此設定對話盒,並儲存所有設定值";
inline constexpr char kTipReset[] = "按此按鈕可中斷目前進行中的查詢動作";
inline constexpr char kTipDateTimeTool[] = "按此按鈕可執行系統提供之時間/日期/時區更改程式";
inline constexpr char kTipAdd[] = "按此按鈕可將上面主機位址加入清單並存檔";
inline constexpr char kTipDelete[] = "按此按鈕可將上面主機位址由清單中移除";
inline constexpr char kTipDefaults[] = "按此按鈕可清除使用者加入之主機位址,並重設為預設之位址清單";
// Contains a %1 placeholder that has to be filled, for example with QString::arg, before the text
// is shown.
inline constexpr char kTipOnline[] = "透過全球資訊網連結 %1 查詢可使用之校時主機網址";
// Split over two source lines but still one literal.
inline constexpr char kTipHost[] =
    "請按右側箭號由下面清單中選取校時主機,或鍵入校時主機之網址(或IP位址)";
inline constexpr char kTipSlider[] = "請移動此滑桿選擇兩次自動查詢之時間間隔";
inline constexpr char kTipSntp[] = "選擇 SNTP 為校時通訊協定(精確度較 Time 通訊協定高)";
inline constexpr char kTipTimeTcp[] = "選擇 Time/TCP 為校時通訊協定";
inline constexpr char kTipTimeUdp[] = "選擇 Time/UDP 為校時通訊協定";
inline constexpr char kTipCorrectNow[] = "按此按鈕可依照標準時間與系統時間之誤差修正本機器之時間";
inline constexpr char kTipOffset[] = "標準時間與系統時間之誤差";
inline constexpr char kTipManual[] = "不希望本程式自動修改您的系統時間的話，請選此項...";
inline constexpr char kTipAutomatic[] = "太好了！可以少做一樣事耶";
inline constexpr char kTipPeriodic[] = "此程式自動定期去主機上查詢標準時間";
// The escaped quotes enclose the same text as kQueryNow, the button this tooltip refers to.
inline constexpr char kTipManualQuery[] =
    "查詢標準時間動作完全由使用者按\"立即查詢主機時間\"鈕控制";

} // namespace horvane::settings::text
