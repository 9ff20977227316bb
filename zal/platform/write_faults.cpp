/*
 * Holds the single process-wide descriptor write hook, plus a test hook that counts writes and
 * injects one planned fault. The atomic pointer is stored with release and loaded with acquire
 * ordering. Each DescriptorWriteFaults installs itself on construction and restores the hook it
 * replaced on destruction, so nested instances must end in reverse order of creation.
 */
#include "zal/platform/write_faults.h"

#include <atomic>
#include <cerrno>
#include <csignal>

namespace zal {

namespace {
std::atomic<DescriptorWriteHook*> g_hook{nullptr};
}

void setDescriptorWriteHook(DescriptorWriteHook* hook)
{
    g_hook.store(hook, std::memory_order_release);
}

DescriptorWriteHook* descriptorWriteHook()
{
    return g_hook.load(std::memory_order_acquire);
}

DescriptorWriteFaults::DescriptorWriteFaults() : m_previous(descriptorWriteHook())
{
    setDescriptorWriteHook(this);
}

DescriptorWriteFaults::~DescriptorWriteFaults()
{
    setDescriptorWriteHook(m_previous);
}

void DescriptorWriteFaults::plan(Fault fault, int n, When when)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
    m_at = n;
    m_when = when;
    m_writes = 0;
    m_stored = 0;
    m_triggered = false;
}

int DescriptorWriteFaults::writes() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

int DescriptorWriteFaults::stored() const
{
    std::lock_guard lock(m_mutex);
    return m_stored;
}

bool DescriptorWriteFaults::triggered() const
{
    std::lock_guard lock(m_mutex);
    return m_triggered;
}

int DescriptorWriteFaults::beforeWrite(const QString&, QByteArrayView)
{
    std::lock_guard lock(m_mutex);
    // Every write is counted, refused ones too, before the fault is decided; n is 1-based.
    const int n = ++m_writes;
    switch (m_fault) {
    case Fault::None:
        return 0;
    case Fault::FailWrite:
        if (n != m_at)
            return 0;
        m_triggered = true;
        return EIO;
    case Fault::ReadOnlyVolume:
        // With n = 3 and When::After, writes 1 to 3 pass and 4 onward get EROFS; with Before,
        // write 3 fails as well.
        if (n < m_at || (n == m_at && m_when == When::After))
            return 0;
        m_triggered = true;
        return EROFS;
    case Fault::KillProcess:
        if (n == m_at && m_when == When::Before)
            ::raise(SIGKILL);
        return 0;
    }
    return 0;
}

void DescriptorWriteFaults::afterWrite(const QString&, int error)
{
    std::lock_guard lock(m_mutex);
    if (error == 0)
        ++m_stored;
    // m_writes equals m_at only right after write n was tried, so After kills whether or not that
    // write was stored.
    if (m_fault == Fault::KillProcess && m_when == When::After && m_writes == m_at)
        ::raise(SIGKILL);
}

} // namespace zal
