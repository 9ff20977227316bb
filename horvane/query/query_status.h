#pragma once

#include <QString>
#include <QVector>

namespace horvane::query {

// Query status values; the pairs 1/2, 3/4, 5/6 and 8/9 blink by switching to their partner.
enum QueryStatus : int
{
    STATUS_OK = 0,
    STATUS_FAILED = 1,     // and 2
    STATUS_RESOLVING = 3,  // and 4
    STATUS_CONNECTING = 5, // and 6
    STATUS_SENT = 7,
    STATUS_WAITING = 8, // and 9
    STATUS_NONE = 10,
};

// The ten status icons by number: 0 N grey, 1 F red, 2 F dark red, 3 Q cyan, 4 Q dark blue,
// 5 C green, 6 C dark green, 7 S yellow, 8 blank, 9 W purple.
inline constexpr int kStatusIconCount = 10;
inline constexpr int kStatusRowHeight = 18; // pixels per icon row of the status column
inline constexpr int kStatusIconSize = 16;

int StatusIconRow(int icon);  // 0..4
int BlinkPartner(int status); // the partner of a paired value, else the value itself

struct StatusIcons
{
    QVector<int> icons; // icon numbers to draw, top to bottom
    int nextStatus;     // the value after this paint (paired values switch)
};
// The icons a paint of the column draws for a status; the C slot only for Time over TCP.
StatusIcons IconsForStatus(int status, bool timeOverTcp);

// Help text for a click on a row (0..4) of the status column, %s filled with the host;
// empty when that row has no help in that status.
QString StatusHelpText(int row, int status, bool timeOverTcp, const QString& host);

} // namespace horvane::query
