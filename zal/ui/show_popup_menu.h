#pragma once

#include <QPoint>
#include <QSize>
#include <functional>

class QMenu;
class QWidget;

namespace zal::ui {

class CPNGMenu;

// Alignment of a popup at the cursor, as the system's track flags.
enum TrackFlag : unsigned
{
    kTrackLeftAlign = 0x00,   // top-left corner at the cursor
    kTrackRightAlign = 0x08,  // top-right corner at the cursor
    kTrackBottomAlign = 0x20, // bottom edge at the cursor
    kTrackReturnCmd = 0x100,  // only return the chosen command; post nothing to the owner
};

// Called after the popup is prepared and before it is shown: the owner greys, checks or removes
// items here (what the system's "init menu popup" notice is for).
using PopupInit = std::function<void(CPNGMenu& menu, QMenu* popup)>;

// Shows popup `position` of menu 158 at the cursor and returns the chosen command id (0 when
// nothing was chosen). Unless `flags` has kTrackReturnCmd, the choice also reaches `owner` as a
// posted CommandEvent, as menu choices reach their window.
int ShowPopupMenu(int position, QWidget* owner, unsigned flags = 0, const PopupInit& init = {});

// Steps of ShowPopupMenu before showing: takes popup `position` of the loaded menu, adds the
// bookmark items to popup 0, makes the popup owner-drawn and applies the adjustments by
// position (icons, the current user's name, no "TrustedInstaller" before version 6.0).
// Returns the popup, or nullptr for a position the menu does not have.
QMenu* PreparePopup(CPNGMenu& menu, int position);

// Where a popup of `size` opens for the cursor at `cursor` with the alignment of `flags`.
QPoint PopupOrigin(QPoint cursor, QSize size, unsigned flags);

} // namespace zal::ui
