/*
 * Keeps the one installed notice sink in an atomic pointer; each notice is logged, then handed to
 * that sink if any.
 */
#include "zal/security/engine_notices.h"

#include "zal/platform/logging.h"

#include <atomic>

namespace zal {
namespace {

std::atomic<EngineNotices*> g_notices{nullptr};

} // namespace

void SetEngineNotices(EngineNotices* notices)
{
    // Release pairs with the acquire load, so workers see a fully built sink.
    g_notices.store(notices, std::memory_order_release);
}

void ShowEngineNotice(const QString& text)
{
    qCWarning(lcSecurity).noquote() << "notice:" << text.trimmed();
    if (EngineNotices* notices = g_notices.load(std::memory_order_acquire))
        notices->showMessage(text);
}

} // namespace zal
