#pragma once

#include <QByteArrayView>
#include <QString>
#include <mutex>

namespace zal {

// Sees every descriptor write of the platform layer (the attribute write behind writeSecurity,
// setFileDacl, setDacl and setOwner), so tests can count writes and make them fail.
class DescriptorWriteHook
{
public:
    virtual ~DescriptorWriteHook() = default;
    // Before the attribute is written. A non-zero errno fails the write with it, unwritten.
    virtual int beforeWrite(const QString& path, QByteArrayView bytes) = 0;
    // After a write was tried; error is its errno, 0 when the descriptor was stored.
    virtual void afterWrite(const QString& path, int error) = 0;
};

// Installs the hook every write goes through (not owned); nullptr removes it.
void setDescriptorWriteHook(DescriptorWriteHook* hook);
DescriptorWriteHook* descriptorWriteHook();

// A hook that counts writes and injects one planned fault, installed for its lifetime.
class DescriptorWriteFaults : public DescriptorWriteHook
{
public:
    enum class Fault
    {
        None,
        FailWrite,      // write n fails (EIO); later ones go through
        ReadOnlyVolume, // write n (Before) or the ones after it (After) fail with EROFS
        KillProcess,    // SIGKILL to this process just before or just after write n
    };
    enum class When
    {
        Before,
        After,
    };

    DescriptorWriteFaults();
    ~DescriptorWriteFaults() override;
    DescriptorWriteFaults(const DescriptorWriteFaults&) = delete;
    DescriptorWriteFaults& operator=(const DescriptorWriteFaults&) = delete;

    // Plans a fault at the n-th write (counted from 1) from now; resets the counts.
    void plan(Fault fault, int n, When when = When::Before);
    // Writes tried since the last plan() (refused ones included) and of those, the stored ones.
    int writes() const;
    int stored() const;
    // Whether the planned fault has happened.
    bool triggered() const;

    int beforeWrite(const QString& path, QByteArrayView bytes) override;
    void afterWrite(const QString& path, int error) override;

private:
    mutable std::mutex m_mutex;
    Fault m_fault = Fault::None;
    When m_when = When::Before;
    int m_at = 0;
    int m_writes = 0;
    int m_stored = 0;
    bool m_triggered = false;
    DescriptorWriteHook* m_previous = nullptr;
};

} // namespace zal
