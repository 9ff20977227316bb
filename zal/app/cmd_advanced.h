#pragma once

class QEvent;

namespace zal {

// The main window's handling of the advanced dialog's kMsgStartChildApply (1130, wParam: the
// prepared progress dialog): starts that dialog's worker. True when the event was that message.
bool HandleAdvancedChildApply(QEvent* event);

} // namespace zal
