/*
 * Holds the UTF-8 texts the query engine and status column show: progress and failure messages for
 * the look-up, connect, send and reply steps, kiss-o'-death notices, help for each status row, and
 * the outcomes of setting the clock. Callers wrap them with QString::fromUtf8 and fill the
 * placeholders with QString::arg.
 */
#pragma once

// The texts the query engine shows, exactly as the program has always shown them.
// %1 stands where a host, an address or an error text goes.
namespace horvane::query::text {

// Shown only when a host name is looked up; a dotted IPv4 host skips the look-up and this message.
inline constexpr char kLookingUp[] = "查詢 %1 主機 IP...";
// Also shown when the resolver does not start a look-up at all.
inline constexpr char kLookupRefused[] = "網路查詢動作失敗";
inline constexpr char kLookupNetworkDown[] = "未偵測到網路連接";
inline constexpr char kLookupHostNotFound[] = "無法取得指定主機位址，請檢查主機名稱";
inline constexpr char kLookupTryAgain[] = "無法連線 DNS，請檢查網路設定後重試";
inline constexpr char kLookupOther[] = "網路查詢動作失敗，無法取得指定主機位址";
inline constexpr char kNoSocket[] = "無法產生連線 Socket!";
// Shown only after a look-up, with the address chosen from its results.
inline constexpr char kHostAddress[] = "主機 IP 為 %1";
inline constexpr char kTcpConnecting[] = "與查詢主機連線中, 請稍待...";
// Shown when the reply timeout cannot start; the query goes on without a time limit.
inline constexpr char kNoTimeoutTimer[] = "no Timeout timer available.";
inline constexpr char kConnectFailed[] = "連線失敗.";
inline constexpr char kTcpConnectFailed[] = "使用 TCP 協定連線失敗,請檢查伺服器網址";
inline constexpr char kTcpConnected[] = "使用 TCP 協定連上伺服器";
inline constexpr char kRequestSent[] = "訊息送出,等待主機回應,請稍待...";
inline constexpr char kBadData[] = "主機傳回資料錯誤,請重試!!";
// Shown when automatic correction is off; the offset is kept for the user to apply.
inline constexpr char kDoneManualCorrection[] = "查詢完成,更正系統時間請按\"更改系統時間\"按鈕";
inline constexpr char kNoReply[] = "主機未回應,查詢未完成!!";
// A server's kiss-o'-death (RFC 4330 section 8); %1 the host, %2 its code or the new period.
inline constexpr char kKissDenied[] = "主機 %1 拒絕提供校時服務 (%2),停止對此主機的週期性查詢";
// %2 is the doubled effective period, capped at the longest QTimer interval.
inline constexpr char kKissRate[] = "主機 %1 要求降低查詢頻率 (RATE),查詢間隔加倍為 %2 秒";
// Shown instead of a periodic query while the current host is on the denied list.
inline constexpr char kPeriodicSkipsDenied[] = "主機 %1 已拒絕校時服務,略過週期性查詢";

inline constexpr char kHelpCaption[] = "網路校時程式說明";
// StatusHelpText fills %1 in these help texts with the host.
inline constexpr char kHelpQResolving[] = "顯示 Q 代表程式正在查詢主機\r%1 的網址";
inline constexpr char kHelpQResolved[] = "顯示 Q 代表成功地查到主機\r%1 的網址";
inline constexpr char kHelpCConnecting[] = "顯示 C 代表程式正在嘗試與主機\r%1 連線";
inline constexpr char kHelpCConnected[] = "顯示 C 代表主機 %1 已連線成功";
inline constexpr char kHelpSSent[] = "顯示 S 代表程式已順利向主機\r%1\r送出校時要求";
inline constexpr char kHelpWWaiting[] = "顯示 W 代表程式正在等候主機\r%1 回應校時要求";
inline constexpr char kHelpNOk[] = "顯示 N 代表上次與主機\r%1\r連線校正時間成功";
inline constexpr char kHelpFFailed[] =
    "顯示 F 代表上次與主機\r%1 連線校正時間失敗，\r目前顯示時間為\r前一次之連線校時結果";

// The CorrectionMessage text for an offset of exactly zero.
inline constexpr char kClockUnchanged[] = "系統時間未作修改";
inline constexpr char kClockAdvanced[] = "系統時間調快 %1 秒"; // %1 = "%u.%03d"
inline constexpr char kClockRetarded[] = "系統時間調慢 %1 秒";
inline constexpr char kClockErrorCaption[] = "NTP 校時錯誤訊息";
// %1 takes the error text returned by the failed attempt to set the clock.
inline constexpr char kClockErrorWindow[] =
    "權限不足無法更改系統時間\r請關閉自動更改時間選項\r\r(%1)";
// timedated refuses while NTP synchronisation keeps the clock.
inline constexpr char kClockAutoSyncActive[] =
    "系統時間由另一個校時服務自動同步，無法更改\r請先關閉自動校時 (timedatectl set-ntp false)\r\r(%1)";
// Shown in the message line after either clock error window.
inline constexpr char kClockSetFailed[] = "設定系統時間發生錯誤，系統時間未作修改。";
// Raised as an alert whenever the periodic timer cannot be started.
inline constexpr char kNoPeriodicTimer[] = "CheckTime::no available timer";

} // namespace horvane::query::text
