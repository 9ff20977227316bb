#pragma once

#include <QString>

namespace zal {

// The few fixed notices the security engine shows the user ("You must logged on as
// Administrator.\n" and the two control-word failures). The application installs one that shows
// a message box; tests install one that records. Calls may come from worker threads, so an
// implementation that touches widgets must hand the text over to the user-interface thread.
class EngineNotices
{
public:
    virtual ~EngineNotices() = default;
    virtual void showMessage(const QString& text) = 0;
};

// Installs the notices sink (not owned); nullptr restores the default, which shows nothing.
// Set it before workers start.
void SetEngineNotices(EngineNotices* notices);

// Logs the text under zal.security and passes it to the installed sink.
void ShowEngineNotice(const QString& text);

// The notices' texts, exactly as shown.
inline constexpr char16_t kNotAdministratorNotice[] = u"You must logged on as Administrator.\n";
inline constexpr char16_t kGetControlFailedNotice[] = u"GetSecurityDescriptorControl() failed.";
inline constexpr char16_t kSetControlFailedNotice[] = u"SetSecurityDescriptorControl() failed.";

} // namespace zal
