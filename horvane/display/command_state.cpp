/*
 * Turns a menu command id and a snapshot of the frame's state into how its item looks: enabled,
 * checkable, checked and text. Ids without a case return a default CommandUi.
 */
#include "horvane/display/command_state.h"

#include "horvane/display/window_geometry.h"
#include "horvane/query/offset_math.h"
#include "horvane/res/resource_ids.h"

namespace horvane {

using namespace horvane::res;

QString CorrectClockText(double offset)
{
    // A positive offset picks the "behind" word, a negative one "ahead", and zero no word.
    const char* word = offset > 0.0 ? "系統落後" : offset < 0.0 ? "系統超前" : "";
    const query::OffsetSplit split = query::SplitOffset(offset);
    // %.3d pads milliseconds to three digits, so 2 seconds and 45 ms read as 2.045.
    return QString::asprintf("更改系統時間(%s %u.%.3d 秒)", word, split.seconds, split.milliseconds);
}

CommandUi GetCommandUi(int id, const CommandContext& c)
{
    CommandUi ui;
    // Any command that calls this becomes checkable, whether or not it is on.
    auto check = [&ui](bool on) {
        ui.checkable = true;
        ui.checked = on;
    };
    switch (id) {
    case ID_QUERY_TIME:
        // Querying needs both an idle engine and the network.
        ui.enabled = c.idle && c.network;
        break;
    case ID_CORRECT_CLOCK:
        if (!c.network) {
            ui.enabled = false;
        } else if (c.autoCorrect) {
            ui.enabled = false;
            ui.text = QStringLiteral("更改系統時間");
        } else {
            ui.text = CorrectClockText(c.offset);
        }
        break;
    case ID_TIME_SETTINGS:
        ui.enabled = !c.settingsOpen;
        break;
    case ID_TITLE_BAR:
        check(c.titleBar);
        break;
    case ID_TOPMOST:
        check(c.topmost);
        break;
    // Exactly one corner item is checked when the position equals one of the four constants.
    case ID_TOP_LEFT:
        check(c.position == kTopLeft);
        break;
    case ID_BOTTOM_LEFT:
        check(c.position == kBottomLeft);
        break;
    case ID_TOP_RIGHT:
        check(c.position == kTopRight);
        break;
    case ID_BOTTOM_RIGHT:
        check(c.position == kBottomRight);
        break;
    case ID_MINIMIZE:
        check(c.hidden);
        // Hiding without a notification area would leave no way back to the clock.
        ui.enabled = c.hidden || c.trayAvailable;
        break;
    default:
        break;
    }
    return ui;
}

} // namespace horvane
