#pragma once

#include "zal/security/engine_notices.h"

namespace zal {

// Shows the engine's notices in a message box with the program's caption. Notices from worker
// threads wait for the GUI thread; the worker goes on meanwhile.
class MessageBoxNotices : public EngineNotices
{
public:
    void showMessage(const QString& text) override;
};

} // namespace zal
