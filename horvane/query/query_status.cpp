/*
 * Maps query status values to the status column: the icons a paint draws, the row each icon sits
 * in, the blink partner the next paint switches to, and the help text a click on a row shows.
 * IconsForStatus builds a top-to-bottom stack of icon numbers in which only the last entry blinks.
 * StatusIconRow places each icon number in one of rows 0..4. StatusHelpText answers clicks on
 * those same rows.
 */
#include "horvane/query/query_status.h"

#include "horvane/query/query_texts.h"

namespace horvane::query {

// Icons 3 and 4 share row 0, 5 and 6 row 1, 7 row 2, and 8 and 9 row 3. Every other number,
// including 0..2 and values out of range, lands in row 4. The blank icon 8 therefore keeps W's row
// while W blinks off.
int StatusIconRow(int icon)
{
    switch (icon) {
    case 3:
    case 4:
        return 0; // Q
    case 5:
    case 6:
        return 1; // C
    case 7:
        return 2; // S
    case 8:
    case 9:
        return 3; // W
    default:
        return 4; // N, F
    }
}

// Partners are symmetric, so applying this twice returns the starting value. 0, 7, 10 and any
// unknown value map to themselves and never blink.
int BlinkPartner(int status)
{
    switch (status) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    case 5:
        return 6;
    case 6:
        return 5;
    case 8:
        return 9;
    case 9:
        return 8;
    default:
        return status;
    }
}

// Example: status 8 with Time over TCP gives icons {3, 5, 7, 9} and nextStatus 9. The next paint,
// of status 9, gives {3, 5, 7, 8}, where 8 is blank, so W flashes while Q, C and S stay lit.
StatusIcons IconsForStatus(int status, bool timeOverTcp)
{
    StatusIcons result{{}, BlinkPartner(status)};
    // A paired value draws its partner's icon and then becomes that partner.
    const int blinking = BlinkPartner(status);
    switch (status) {
    case 0:
        result.icons = {0};
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        result.icons = {blinking};
        break;
    case 5:
    case 6:
        // Q stays lit as icon 3 while C alternates between its green and dark green icons.
        result.icons = {3, blinking};
        break;
    case 7:
        result.icons = {3, 5, 7};
        break;
    case 8:
    case 9:
        result.icons = {3, 5, 7, blinking};
        break;
    // Status 10 and unknown values draw nothing, and nextStatus keeps the value unchanged.
    default:
        break;
    }
    // Status 5 or 6 then leaves only Q, and status 8 or 9 leaves Q, S and the blinking W.
    if (!timeOverTcp) {
        result.icons.removeIf([](int icon) { return icon == 5 || icon == 6; });
    }
    return result;
}

// The text is chosen by the clicked row first and then by status, and each row has help only in
// the statuses tested under it. Row 1 explains a finished connection only for Time over TCP, the
// only case in which IconsForStatus keeps the C icons.
QString StatusHelpText(int row, int status, bool timeOverTcp, const QString& host)
{
    const char* help = nullptr;
    switch (row) {
    case 0:
        if (status == 3 || status == 4) {
            help = text::kHelpQResolving;
        } else if (status == 5 || status == 6 || status == 8 || status == 9) {
            help = text::kHelpQResolved;
        }
        break;
    case 1:
        if (status == 5 || status == 6) {
            help = text::kHelpCConnecting;
        } else if ((status == 8 || status == 9) && timeOverTcp) {
            help = text::kHelpCConnected;
        }
        break;
    case 2:
        if (status == 7 || status == 8 || status == 9) {
            help = text::kHelpSSent;
        }
        break;
    case 3:
        if (status == 8 || status == 9) {
            help = text::kHelpWWaiting;
        }
        break;
    case 4:
        if (status == 0) {
            help = text::kHelpNOk;
        } else if (status == 1 || status == 2) {
            help = text::kHelpFFailed;
        }
        break;
    default:
        break;
    }
    // The chosen text's %1 takes the host. These texts use \r to break lines.
    return help != nullptr ? QString::fromUtf8(help).arg(host) : QString();
}

} // namespace horvane::query
