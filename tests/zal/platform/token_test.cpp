/*
 * Tests ProcessToken, which maps named privileges onto Linux capabilities. Names match
 * case-insensitively, and each supported privilege stands for one capability. enable(p, true) asks
 * a capability probe and succeeds only if the probe reports that capability; disabling always
 * succeeds. The enabled state is shared across threads, while the real probe reads the calling
 * thread's own capabilities.
 */
#include "zal/platform/token.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace zal;

namespace {

TEST(Token, NamesAndCapabilities)
{
    EXPECT_EQ(privilegeFromName(u"SeTakeOwnershipPrivilege"), Privilege::TakeOwnership);
    EXPECT_EQ(privilegeFromName(u"serestoreprivilege"), Privilege::Restore);
    EXPECT_FALSE(privilegeFromName(u"SeDebugPrivilege"));
    EXPECT_EQ(privilegeName(Privilege::Restore), QStringLiteral("SeRestorePrivilege"));
    // Take-ownership needs CAP_FOWNER and restore needs CAP_CHOWN.
    EXPECT_EQ(capabilityFor(Privilege::TakeOwnership), CAP_FOWNER);
    EXPECT_EQ(capabilityFor(Privilege::Restore), CAP_CHOWN);
}

TEST(Token, EnableFailsOnlyWithoutTheCapability)
{
    bool haveFowner = true;
    // An injected probe in place of the real check: it reports only CAP_FOWNER, and only while
    // haveFowner is true.
    ProcessToken token([&](int cap) { return cap == CAP_FOWNER ? haveFowner : false; });
    EXPECT_EQ(token.enable(Privilege::TakeOwnership, true), ERROR_SUCCESS);
    EXPECT_TRUE(token.isEnabled(Privilege::TakeOwnership));
    // Restore needs CAP_CHOWN, which this probe never reports.
    EXPECT_EQ(token.enable(Privilege::Restore, true), ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_FALSE(token.isEnabled(Privilege::Restore));
    EXPECT_EQ(token.enable(Privilege::Restore, false), ERROR_SUCCESS); // off always works

    // After the capability goes away, enabling fails, but the earlier enabled state stays until it
    // is turned off.
    haveFowner = false;
    EXPECT_EQ(token.enable(Privilege::TakeOwnership, true), ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_TRUE(token.isEnabled(Privilege::TakeOwnership)); // a failed call changes nothing
    EXPECT_EQ(token.enable(Privilege::TakeOwnership, false), ERROR_SUCCESS);
    EXPECT_FALSE(token.isEnabled(Privilege::TakeOwnership));
}

TEST(Token, StateIsProcessWide)
{
    // The shared instance is reset first so earlier tests don't leak state into this one.
    ProcessToken& token = ProcessToken::instance();
    token.reset();
    if (!hasEffectiveCapability(CAP_CHOWN) || !hasEffectiveCapability(CAP_FOWNER))
        GTEST_SKIP() << "needs CAP_CHOWN and CAP_FOWNER";
    // Privileges enabled in another thread are seen from the main thread, so the state is not per
    // thread.
    std::thread([&] {
        EXPECT_EQ(token.enable(Privilege::Restore, true), ERROR_SUCCESS);
        EXPECT_EQ(token.enable(Privilege::TakeOwnership, true), ERROR_SUCCESS);
    }).join();
    EXPECT_TRUE(token.isEnabled(Privilege::Restore));
    EXPECT_TRUE(token.isEnabled(Privilege::TakeOwnership));
    token.reset();
    EXPECT_FALSE(token.isEnabled(Privilege::Restore));
}

// Capabilities belong to a thread: drop CAP_FOWNER in one and enabling fails there.
TEST(Token, RealProbeSeesADroppedCapability)
{
    if (!hasEffectiveCapability(CAP_FOWNER))
        GTEST_SKIP() << "needs CAP_FOWNER";
    // Built without a probe, this token checks the real capabilities of whichever thread calls
    // enable.
    ProcessToken token;
    std::thread([&] {
        // Raw capget and capset clear CAP_FOWNER from the effective set of this thread only.
        // Version 3 holds 32 capabilities per word, so the bit sits at word CAP_FOWNER / 32.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
        data[CAP_FOWNER / 32].effective &= ~(1u << (CAP_FOWNER % 32));
        ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
        EXPECT_FALSE(hasEffectiveCapability(CAP_FOWNER));
        EXPECT_EQ(token.enable(Privilege::TakeOwnership, true), ERROR_PRIVILEGE_NOT_HELD);
        // Restore needs only CAP_CHOWN, which the thread still holds.
        EXPECT_EQ(token.enable(Privilege::Restore, true), ERROR_SUCCESS);
    }).join();
    // The main thread keeps CAP_FOWNER; only the state recorded in the token reflects what
    // happened in the other thread.
    EXPECT_TRUE(hasEffectiveCapability(CAP_FOWNER));
    EXPECT_FALSE(token.isEnabled(Privilege::TakeOwnership));
    EXPECT_TRUE(token.isEnabled(Privilege::Restore));
}

} // namespace
