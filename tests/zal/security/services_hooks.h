/*
 * Lets a test replace a few of the platform security calls while all other calls go to the real
 * implementation, and records the engine's user-visible notices. HookedServices installs itself as
 * the process-wide security services in its constructor and uninstalls itself in its destructor.
 * Each overridable method calls its std::function field when that field is set, and otherwise
 * forwards to real(). RecordedNotices works the same way for engine notices, appending each
 * message under a mutex so that a writer on another thread and a test reading texts() don't race.
 * Both take effect for exactly the lifetime of the object on the test's stack.
 */
#pragma once

#include "zal/platform/security_services.h"
#include "zal/security/engine_notices.h"

#include <QStringList>
#include <functional>
#include <mutex>

namespace testsecurity {

// The real security services with a few calls replaceable by a test; installed for its lifetime.
class HookedServices : public zal::SecurityServices
{
public:
    // Each override tests its field at call time, so hook fields can still be assigned after the
    // object is installed.
    HookedServices() { zal::setSecurityServices(this); }
    // Setting null on destruction ends the override when the object leaves scope.
    ~HookedServices() override { zal::setSecurityServices(nullptr); }

    // Hook fields are plain members with no lock, so assign them before starting any thread that
    // may call through these services. An empty function means the call passes through to the real
    // service.
    std::function<zal::WinError(const QString&, QByteArray*)> onGetFileDacl;
    std::function<zal::WinError(const QString&, QByteArrayView)> onSetFileDacl;
    std::function<zal::WinError(const QString&, const zal::Sid&)> onSetOwner;
    std::function<zal::WinError(zal::Privilege, bool)> onEnablePrivilege;
    std::function<zal::WinError(const QString&, zal::SecurityDescriptor*)> onReadSecurity;
    std::function<zal::WinError(const QString&, const zal::SecurityDescriptor&)> onWriteSecurity;

    // Every override follows this shape. A set hook replaces the real call completely, so a hook
    // that also wants the real effect must call real() itself, as the ownership overlap test does.
    zal::WinError getFileDacl(const QString& path, QByteArray* descriptor) override
    {
        return onGetFileDacl ? onGetFileDacl(path, descriptor)
                             : real().getFileDacl(path, descriptor);
    }
    zal::WinError setFileDacl(const QString& path, QByteArrayView descriptor) override
    {
        return onSetFileDacl ? onSetFileDacl(path, descriptor)
                             : real().setFileDacl(path, descriptor);
    }
    zal::WinError readSecurity(const QString& path, zal::SecurityDescriptor* sd) override
    {
        return onReadSecurity ? onReadSecurity(path, sd) : real().readSecurity(path, sd);
    }
    zal::WinError writeSecurity(const QString& path, const zal::SecurityDescriptor& sd) override
    {
        return onWriteSecurity ? onWriteSecurity(path, sd) : real().writeSecurity(path, sd);
    }
    // getOwner and the calls after it have no hook and always reach the real services, except
    // setOwner and enablePrivilege.
    zal::WinError getOwner(const QString& path, zal::Sid* owner) override
    {
        return real().getOwner(path, owner);
    }
    zal::WinError setOwner(const QString& path, const zal::Sid& owner) override
    {
        return onSetOwner ? onSetOwner(path, owner) : real().setOwner(path, owner);
    }
    zal::WinError getDaclAndGroup(const QString& path, zal::SecurityDescriptor* sd) override
    {
        return real().getDaclAndGroup(path, sd);
    }
    zal::WinError setDacl(const QString& path, const zal::Acl* dacl, quint32 info) override
    {
        return real().setDacl(path, dacl, info);
    }
    zal::WinError getInheritanceSource(const QString& path, bool isContainer, const zal::Acl& acl,
                                       QStringList* sources) override
    {
        return real().getInheritanceSource(path, isContainer, acl, sources);
    }
    zal::WinError lookupAccountName(const QString& name, zal::Account* account) override
    {
        return real().lookupAccountName(name, account);
    }
    zal::WinError lookupAccountSid(const zal::Sid& sid, zal::Account* account) override
    {
        return real().lookupAccountSid(sid, account);
    }
    QList<zal::Account> knownAccounts() override { return real().knownAccounts(); }
    zal::CurrentUser currentUser() override { return real().currentUser(); }
    zal::WinError enablePrivilege(zal::Privilege privilege, bool on) override
    {
        return onEnablePrivilege ? onEnablePrivilege(privilege, on)
                                 : real().enablePrivilege(privilege, on);
    }
    bool isPrivilegeEnabled(zal::Privilege privilege) override
    {
        return real().isPrivilegeEnabled(privilege);
    }

    // Being static, it lets a hook lambda reach the real implementation without capturing the
    // installed object, for example to fall through for cases it doesn't fake.
    static zal::SecurityServices& real() { return zal::realSecurityServices(); }
};

// Records the engine's notices; installed for its lifetime.
class RecordedNotices : public zal::EngineNotices
{
public:
    RecordedNotices() { zal::SetEngineNotices(this); }
    ~RecordedNotices() override { zal::SetEngineNotices(nullptr); }

    // May be called from a worker thread, so the append is guarded by the same mutex that texts()
    // takes.
    void showMessage(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_texts.append(text);
    }
    // Returns a copy taken under the lock, so the caller can compare it while more notices arrive.
    QStringList texts() const
    {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }

private:
    // Mutable so that the const texts() can lock it.
    mutable std::mutex m_mutex;
    QStringList m_texts;
};

} // namespace testsecurity
