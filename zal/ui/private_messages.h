#pragma once

#include <QEvent>

namespace zal::ui {

// ZAL's private window messages (WM_USER = 0x400 + n). A worker or control "posts" one as a
// PrivateMessageEvent whose event type is the message number, so that receivers can test
// event->type() against these constants.
enum PrivateMessage
{
    kMsgAceMarksChanged = 1124,     // ACE list -> advanced dialog: entry marks changed
    kMsgBarFull = 1125,             // progress bar at 100 / apply worker done -> progress dialog
    kMsgBookmarkItemChanged = 1126, // bookmark list -> bookmark manager
    kMsgRefreshVisibleList = 1127,  // restore worker -> main window
    kMsgRefreshStatusText = 1128,   // list workers and clicks -> main window
    kMsgFolderChanged = 1129,       // folder watcher -> main window
    kMsgStartChildApply = 1130, // advanced dialog's apply worker -> main window (wParam: dialog)
};
static_assert(int(kMsgAceMarksChanged) > int(QEvent::User) &&
              int(kMsgStartChildApply) < int(QEvent::MaxUser));

// WM_COMMAND as an event: a menu choice or a worker's "Cancel" to a dialog.
constexpr QEvent::Type kCommandEventType = QEvent::Type(QEvent::User + 0x111);
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

class PrivateMessageEvent : public QEvent
{
public:
    explicit PrivateMessageEvent(PrivateMessage msg, quintptr wParam = 0, qintptr lParam = 0)
        : QEvent(QEvent::Type(msg)), wParam_(wParam), lParam_(lParam)
    {}
    PrivateMessage message() const { return PrivateMessage(type()); }
    quintptr wParam() const { return wParam_; }
    qintptr lParam() const { return lParam_; }

private:
    quintptr wParam_;
    qintptr lParam_;
};

class CommandEvent : public QEvent
{
public:
    explicit CommandEvent(int id) : QEvent(kCommandEventType), id_(id) {}
    int id() const { return id_; }

private:
    int id_;
};

} // namespace zal::ui
