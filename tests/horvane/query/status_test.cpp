/*
 * Tests the helpers behind the status column and the host look-up. IconsForStatus turns a status
 * and the TCP flag into the icon rows to draw and the status to switch to on the next paint, which
 * is how icons blink. StatusIconRow and StatusHelpText give each row's meaning as text for the
 * current status. ClassifyLookupFailure and LookupFailureMessage turn a failed QHostInfo look-up
 * into one of four messages, and IsDottedIPv4 decides whether a look-up is needed at all.
 */
#include "horvane/query/host_lookup.h"
#include "horvane/query/query_status.h"

#include <gtest/gtest.h>
#include <netdb.h>

using namespace horvane::query;

TEST(StatusIcons, EachStatusDrawsItsColumnAndBlinks)
{
    struct Case
    {
        int status;
        bool tcp;
        QVector<int> icons;
        int next;
    };
    // Statuses 1 and 2 point at each other, and so do 8 and 9, which makes them blink. Status 10
    // draws nothing. With TCP an extra row 5 appears: status 8 with TCP draws rows 3, 5, 7 and 9
    // and then becomes 9.
    const Case cases[] = {
        {0, false, {0}, 0},         {1, false, {2}, 2},   {2, false, {1}, 1},
        {4, false, {3}, 3},         {5, true, {3, 6}, 6}, {7, true, {3, 5, 7}, 7},
        {7, false, {3, 7}, 7},    // no C slot for SNTP and Time/UDP
        {9, false, {3, 7, 8}, 8}, // W blinks through the blank icon
        {8, true, {3, 5, 7, 9}, 9}, {10, true, {}, 10},
    };
    for (const Case& c : cases) {
        const StatusIcons icons = IconsForStatus(c.status, c.tcp);
        EXPECT_EQ(icons.icons, c.icons) << c.status << " tcp " << c.tcp;
        EXPECT_EQ(icons.nextStatus, c.next) << c.status;
    }
    // The waiting status 9 belongs to row 3, and failure status 1 to row 4.
    EXPECT_EQ(StatusIconRow(9), 3);
    EXPECT_EQ(StatusIconRow(1), 4);
}

TEST(StatusHelp, TextsByRowAndStatus)
{
    const QString host = QStringLiteral("ntp.example");
    // The arguments are row, status, TCP flag and host, and '\r' separates the lines. Row 1 is
    // empty without TCP, and pairs with no meaning, such as row 3 with status 4, give empty text.
    EXPECT_EQ(StatusHelpText(0, 4, false, host),
              QStringLiteral("顯示 Q 代表程式正在查詢主機\rntp.example 的網址"));
    EXPECT_EQ(StatusHelpText(0, 9, false, host),
              QStringLiteral("顯示 Q 代表成功地查到主機\rntp.example 的網址"));
    EXPECT_EQ(StatusHelpText(1, 6, true, host),
              QStringLiteral("顯示 C 代表程式正在嘗試與主機\rntp.example 連線"));
    EXPECT_EQ(StatusHelpText(1, 9, true, host),
              QStringLiteral("顯示 C 代表主機 ntp.example 已連線成功"));
    EXPECT_EQ(StatusHelpText(1, 9, false, host), QString());
    EXPECT_EQ(StatusHelpText(2, 7, false, host),
              QStringLiteral("顯示 S 代表程式已順利向主機\rntp.example\r送出校時要求"));
    EXPECT_EQ(StatusHelpText(3, 8, false, host),
              QStringLiteral("顯示 W 代表程式正在等候主機\rntp.example 回應校時要求"));
    EXPECT_EQ(StatusHelpText(4, 0, false, host),
              QStringLiteral("顯示 N 代表上次與主機\rntp.example\r連線校正時間成功"));
    EXPECT_EQ(StatusHelpText(4, 2, false, host),
              QStringLiteral("顯示 F 代表上次與主機\rntp.example "
                             "連線校正時間失敗，\r目前顯示時間為\r前一次之連線校時結果"));
    EXPECT_EQ(StatusHelpText(4, 10, false, host), QString());
    EXPECT_EQ(StatusHelpText(3, 4, false, host), QString());
}

TEST(HostLookup, FailuresMapToTheFourMessages)
{
    // TryAgain is recognised by the message text: an UnknownError whose text matches
    // gai_strerror(EAI_AGAIN).
    const QString again = QString::fromLocal8Bit(gai_strerror(EAI_AGAIN));
    EXPECT_EQ(ClassifyLookupFailure(QHostInfo::HostNotFound, "Host not found", true),
              LookupFailure::HostNotFound);
    EXPECT_EQ(ClassifyLookupFailure(QHostInfo::UnknownError, again, true), LookupFailure::TryAgain);
    EXPECT_EQ(ClassifyLookupFailure(QHostInfo::UnknownError, "other", true), LookupFailure::Other);
    // When the last argument is false, the result is NetworkDown whatever the look-up error was.
    EXPECT_EQ(ClassifyLookupFailure(QHostInfo::HostNotFound, "Host not found", false),
              LookupFailure::NetworkDown);
    EXPECT_EQ(LookupFailureMessage(LookupFailure::HostNotFound),
              QStringLiteral("無法取得指定主機位址，請檢查主機名稱"));
    EXPECT_EQ(LookupFailureMessage(LookupFailure::NetworkDown), QStringLiteral("未偵測到網路連接"));
    EXPECT_EQ(LookupFailureMessage(LookupFailure::TryAgain),
              QStringLiteral("無法連線 DNS，請檢查網路設定後重試"));
    EXPECT_EQ(LookupFailureMessage(LookupFailure::Other),
              QStringLiteral("網路查詢動作失敗，無法取得指定主機位址"));
}

TEST(HostLookup, DottedAddressesNeedNoLookup)
{
    EXPECT_TRUE(IsDottedIPv4(QStringLiteral("192.0.2.1")));
    EXPECT_TRUE(IsDottedIPv4(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(IsDottedIPv4(QStringLiteral("pool.ntp.org")));
    // An IPv6 literal and an empty string are not dotted IPv4, so they would go through a look-up.
    EXPECT_FALSE(IsDottedIPv4(QStringLiteral("::1")));
    EXPECT_FALSE(IsDottedIPv4(QString()));
}
