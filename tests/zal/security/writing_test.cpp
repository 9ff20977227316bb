/*
 * Exercises the engine's writers against real descriptors on the shared NTFS test volume. The
 * writers covered are quick set, adding a trustee entry, clearing a DACL, resetting to inherited
 * entries, copying and pasting security, taking ownership, and name and privilege lookup. Each
 * case builds self-relative descriptor bytes with StoredBytes, writes them straight into a new
 * object's attribute with MakeObject, and runs the writer. It then reads the attribute back and
 * parses it with Stored, so the checks see what was stored rather than what the engine believes.
 * HookedServices, RecordedNotices and DescriptorWriteFaults fake failing platform calls, capture
 * notices and refuse writes, each only while its object lives. Failing paths are checked to leave
 * the stored bytes identical.
 */
#include "tests/support/ntfs_volume.h"
#include "tests/zal/security/raw_descriptor.h"
#include "tests/zal/security/services_hooks.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/token.h"
#include "zal/platform/write_faults.h"
#include "zal/platform/xattr_security.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/effective_access.h"
#include "zal/security/engine_notices.h"
#include "zal/security/ownership.h"
#include "zal/security/quick_set.h"
#include "zal/security/security_clipboard.h"
#include "zal/security/user_values.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace zal;
using testsecurity::HookedServices;
using testsecurity::ReadDescriptorAttribute;
using testsecurity::RecordedNotices;
using testsecurity::WriteDescriptorAttribute;

// A SID no account has, as a deleted domain account's.
const Sid kNameless = *Sid::fromString(u"S-1-5-21-1004336348-1177238915-682003330-1234");

// The owner varies per case, but the group is always Administrators. The control word defaults to
// 0, so the DACL is neither protected nor marked auto-inherited unless a case asks for it.
QByteArray StoredBytes(const QList<Ace>& entries, const Sid& owner, quint16 control = 0)
{
    SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl(entries));
    sd.setControl(control);
    return sd.bytes();
}

// The object's stored descriptor, parsed.
SecurityDescriptor Stored(const QString& path)
{
    // A descriptor that doesn't parse becomes a default one, so later expectations fail instead of
    // dereferencing an empty optional.
    const auto sd = SecurityDescriptor::fromBytes(ReadDescriptorAttribute(path));
    return sd.value_or(SecurityDescriptor());
}

// A file or folder in a fresh folder of the shared volume, with the given stored descriptor.
QString MakeObject(const QString& caseName, bool folder, const QByteArray& descriptor)
{
    // freshFolder keeps each case's object apart, and the object is always named object inside
    // that folder.
    const QString path = testsupport::freshFolder(caseName) + QStringLiteral("/object");
    if (folder) {
        QDir().mkpath(path);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
    }
    // An empty descriptor skips the write and keeps the volume's own descriptor. Any failure
    // yields an empty path, which callers assert against.
    if (!descriptor.isEmpty() && !WriteDescriptorAttribute(path, descriptor).isEmpty())
        return {};
    return path;
}

QList<Ace> TenEntries()
{
    QList<Ace> entries;
    // Ten allow entries for unix users 2000 to 2009, with the odd ones (such as 2001) inheritable
    // with flags 0x03, so the writers have a mixed list to replace.
    for (quint32 i = 0; i < 10; ++i)
        entries.append(Ace::allow(Sid::unixUser(2000 + i), 0x1200A9, i % 2 ? 0x03 : 0));
    return entries;
}

// --- quick set ----------------------------------------------------------------------------------

struct QuickSetCase
{
    const char* name;
    bool folder;
    QuickSetKind kind;
    const char* trustee;
    quint8 applyTo;
    QList<Ace> expected; // as stored: generic rights mapped where the entry applies to the object
    Sid owner;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const QuickSetCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuickSetOnVolume : public testing::TestWithParam<QuickSetCase>
{};

// The owner is set to c.owner before the write and compared after it, so a quick set must leave
// ownership as it found it. A scope that reaches both the folder and its children stores two
// entries, as the expected lists show.
TEST_P(QuickSetOnVolume, LeavesOneProtectedEntryAndTheOwner)
{
    REQUIRE_NTFS_VOLUME();
    const QuickSetCase& c = GetParam();
    const QString path =
        MakeObject(QStringLiteral("quick-") + c.name, c.folder, StoredBytes(TenEntries(), c.owner));
    ASSERT_FALSE(path.isEmpty());

    ASSERT_TRUE(QuickSet(path, QString::fromUtf8(c.trustee), c.kind, c.applyTo));

    const SecurityDescriptor sd = Stored(path);
    ASSERT_EQ(sd.daclState(), DaclState::Present);
    EXPECT_EQ(sd.dacl().entries(), c.expected);
    // The written DACL must be protected, so nothing is inherited from the parent.
    EXPECT_TRUE(sd.control() & SE_DACL_PROTECTED);
    EXPECT_EQ(sd.owner(), c.owner);
}

// kAllowEveryone is the mapped entry that applies to the folder itself. kAllowEveryoneToChildren
// is its inherit-only copy with the generic right, with flags 0x03 | 0x08 = 0x0B.
const Ace kAllowEveryone = Ace::allow(Sid::everyone(), FILE_ALL_ACCESS);
const Ace kAllowEveryoneToChildren = Ace::allow(Sid::everyone(), GENERIC_ALL, 0x0B);

// Scope 0x0B is inherit-only, so the deny for Guests is stored once with GENERIC_ALL unmapped, and
// nothing applies to the folder itself. A file with scope 0 gets a single read-only entry without
// flags.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QuickSetOnVolume,
    testing::Values(QuickSetCase{"allow_everyone_folder",
                                 true,
                                 QuickSetKind::Allow,
                                 "Everyone",
                                 0x03,
                                 {kAllowEveryone, kAllowEveryoneToChildren},
                                 Sid::users()},
                    QuickSetCase{"read_only_file",
                                 false,
                                 QuickSetKind::ReadOnly,
                                 "Users",
                                 0,
                                 {Ace::allow(Sid::users(), 0x1200A9, 0)},
                                 Sid::users()},
                    QuickSetCase{"deny_guests_folder",
                                 true,
                                 QuickSetKind::Deny,
                                 "BUILTIN\\Guests",
                                 0x0B,
                                 {Ace::deny(Sid::guests(), GENERIC_ALL, 0x0B)},
                                 Sid::users()},
                    // An owner whose SID names no account is given back all the same.
                    QuickSetCase{"nameless_owner",
                                 true,
                                 QuickSetKind::Allow,
                                 "Everyone",
                                 0x03,
                                 {kAllowEveryone, kAllowEveryoneToChildren},
                                 kNameless}),
    [](const testing::TestParamInfo<QuickSetCase>& info) { return std::string(info.param.name); });

// Every kind with every scope on a folder: the entry is stored as Windows stores it (mapped where
// it applies to the folder, an inherit-only copy with the generic rights where it propagates) and
// the folder then reads as the kind says in the list (nothing applies to it with an
// inherit-only scope).
TEST(QuickSet, EveryScopeStoredAsWindowsDoesAndReadBack)
{
    REQUIRE_NTFS_VOLUME();
    const QString user = QueryCurrentUserName();
    const QString groups = QStringLiteral("<Everyone>");
    const struct
    {
        QuickSetKind kind;
        quint8 type;
        quint32 mask;
        AccessState reads;
    } kinds[] = {
        {QuickSetKind::Allow, ACCESS_ALLOWED_ACE_TYPE, GENERIC_ALL, AccessState::Allowed},
        {QuickSetKind::ReadOnly, ACCESS_ALLOWED_ACE_TYPE, 0x800000A8, AccessState::ReadOnly},
        {QuickSetKind::Deny, ACCESS_DENIED_ACE_TYPE, GENERIC_ALL, AccessState::Denied},
    };
    const Sid everyone = Sid::everyone();
    for (const auto& k : kinds) {
        // These are the seven scope bytes of the Apply to menu, in menu order.
        for (const quint8 scope : {0x00, 0x03, 0x02, 0x01, 0x0B, 0x0A, 0x09}) {
            // Putting the kind and scope in the name gives each of the 21 combinations its own
            // folder.
            const QString path =
                MakeObject(QStringLiteral("scope-%1-%2").arg(int(k.kind)).arg(scope), true,
                           StoredBytes(TenEntries(), Sid::users()));
            ASSERT_FALSE(path.isEmpty());
            ASSERT_TRUE(QuickSet(path, QStringLiteral("Everyone"), k.kind, scope));

            // Scopes 0x0B, 0x0A and 0x09 carry the inherit-only bit. For example, Deny with scope
            // 0x02 expects a deny of mapped GENERIC_ALL with flags 0, followed by a deny of
            // GENERIC_ALL with flags 0x0A.
            const bool inheritOnly = scope & INHERIT_ONLY_ACE;
            QList<Ace> expected;
            if (inheritOnly) {
                expected.append(Ace(k.type, scope, k.mask, everyone));
            } else {
                expected.append(Ace(k.type, 0, mapGenericFileRights(k.mask), everyone));
                if (scope != 0)
                    expected.append(Ace(k.type, scope | INHERIT_ONLY_ACE, k.mask, everyone));
            }
            const SecurityDescriptor sd = Stored(path);
            EXPECT_EQ(sd.dacl().entries(), expected) << int(k.kind) << " scope " << int(scope);
            EXPECT_EQ(sd.owner(), Sid::users());
            // Read for the current user with only the Everyone group. An inherit-only entry grants
            // nothing to the folder, so the folder then reads as denied whatever the kind.
            const OwnerAndAccess row = GetOwnerAndAccessState(path, user, groups);
            EXPECT_EQ(row.accessState, inheritOnly ? AccessState::Denied : k.reads)
                << int(k.kind) << " scope " << int(scope);
            // The Users owner written by StoredBytes must survive the quick set, and must also
            // show by name.
            EXPECT_EQ(row.ownerName, QStringLiteral("Users"));
        }
    }
}

TEST(QuickSet, TrusteeThatDoesNotResolveChangesNothing)
{
    REQUIRE_NTFS_VOLUME();
    const QString path = MakeObject(QStringLiteral("quick-unresolved"), true,
                                    StoredBytes(TenEntries(), Sid::users()));
    ASSERT_FALSE(path.isEmpty());
    // Raw bytes are taken before the calls and compared as hex, so a mismatch prints readably.
    const QByteArray before = ReadDescriptorAttribute(path);
    // A cancelled picker gives an empty name.
    for (const char* trustee : {"no-such-account-zal", ""}) {
        // Both an unknown name and an empty one make QuickSet return false before writing
        // anything.
        EXPECT_FALSE(QuickSet(path, QString::fromUtf8(trustee), QuickSetKind::Allow, 0x03));
        EXPECT_EQ(ReadDescriptorAttribute(path).toHex(), before.toHex()) << trustee;
    }
}

// --- AddTrusteeAce
// --------------------------------------------------------------------------------

TEST(AddTrusteeAce, NewAllowGoesBeforeInheritedEntries)
{
    REQUIRE_NTFS_VOLUME();
    const Ace deny = Ace::deny(Sid::guests(), 0x1);
    const Ace inherited1 = Ace::allow(Sid::users(), 0x1200A9, INHERITED_ACE);
    const Ace inherited2 = Ace::allow(Sid::authenticatedUsers(), 0x1301BF, INHERITED_ACE);
    // The stored list has one explicit deny and two inherited allows, and the DACL is marked
    // auto-inherited.
    const QString path = MakeObject(
        QStringLiteral("add-order"), false,
        StoredBytes({deny, inherited1, inherited2}, Sid::users(), SE_DACL_AUTO_INHERITED));
    ASSERT_FALSE(path.isEmpty());

    // Adds an explicit allow with flags 0, that is, with no scope.
    ASSERT_TRUE(AddTrusteeAce(path, QStringLiteral("Everyone"), 0x1F01FF, 0, 0));

    const SecurityDescriptor sd = Stored(path);
    // The new explicit allow lands after the explicit deny and before all inherited entries, and
    // the inherited entries come back in reverse of their stored order. The control bits and the
    // owner are checked to survive the rewrite.
    EXPECT_EQ(sd.dacl().entries(),
              (QList<Ace>{deny, Ace::allow(Sid::everyone(), 0x1F01FF), inherited2, inherited1}));
    EXPECT_EQ(sd.control() & SE_DACL_CONTROL_BITS, 0x150C);
    EXPECT_EQ(sd.owner(), Sid::users());
}

TEST(AddTrusteeAce, ControlWordFailuresAreShownAndWriteNothing)
{
    REQUIRE_NTFS_VOLUME();
    const QString path =
        MakeObject(QStringLiteral("add-notices"), false, StoredBytes({}, Sid::users()));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = ReadDescriptorAttribute(path);

    // A list that would grow past the largest ACL can't be formed: the set-control notice.
    HookedServices services;
    // The faked read hands the writer 2730 allow entries of 24 bytes each (a 4-byte header, the
    // mask and a 16-byte SID), which makes an ACL of 8 + 65520 = 65528 bytes. One more 24-byte
    // entry for Users would need 65552 bytes, more than the 16-bit ACL size field can hold.
    services.onReadSecurity = [&](const QString&, SecurityDescriptor* sd) {
        sd->setOwner(Sid::users());
        sd->setGroup(Sid::administrators());
        sd->setDacl(Acl(QList<Ace>(2730, Ace::allow(Sid::administrators(), 0x1F01FF))));
        return ERROR_SUCCESS;
    };
    {
        // Scoped so these notices are uninstalled before the second recorder below starts empty.
        RecordedNotices notices;
        EXPECT_FALSE(AddTrusteeAce(path, QStringLiteral("Users"), 0x1, 0, 0));
        EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kSetControlFailedNotice)});
        // The failure comes before any write, so the real attribute keeps its bytes.
        EXPECT_EQ(ReadDescriptorAttribute(path), before);
    }
    // Bytes whose control word can't be read (outside input) are told apart from that.
    QByteArray built;
    // Eight bytes are shorter than a descriptor header, so the build reports the old descriptor
    // unreadable, which is a different result from the size failure above.
    EXPECT_EQ(BuildTrusteeAceDescriptor(QByteArray::fromHex("0100048014000000"), Sid::users(), 0x1,
                                        0, 0, &built),
              TrusteeAceBuild::OldDescriptorUnreadable);

    // No message for a trustee that does not resolve.
    RecordedNotices notices;
    // The readSecurity hook is still installed here, and an unresolved trustee fails before
    // anything is shown.
    EXPECT_FALSE(AddTrusteeAce(path, QStringLiteral("no-such-account-zal"), 0x1, 0, 0));
    EXPECT_TRUE(notices.texts().isEmpty());
}

// --- ClearDacl and ResetToInherited -------------------------------------------------------------

TEST(ClearDacl, EmptyAndNullDacls)
{
    REQUIRE_NTFS_VOLUME();
    // false clears to an empty DACL, and true clears to a null one.
    for (const bool null : {false, true}) {
        const QString path = MakeObject(QStringLiteral("clear-%1").arg(null), true,
                                        StoredBytes(TenEntries(), Sid::users()));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(ClearDacl(path, null));

        const QByteArray raw = ReadDescriptorAttribute(path);
        const SecurityDescriptor sd = Stored(path);
        // ClearDacl also makes Administrators the owner, replacing the Users owner from
        // StoredBytes.
        EXPECT_EQ(sd.owner(), Sid::administrators());
        EXPECT_TRUE(sd.control() & SE_DACL_PRESENT);
        EXPECT_FALSE(sd.control() & SE_DACL_PROTECTED);
        if (null) {
            EXPECT_EQ(sd.daclState(), DaclState::Null);
            // A null DACL is stored with the present bit set and a zero DACL offset at bytes 16 to
            // 19 of the self-relative header. An empty DACL instead points at an ACL with no
            // entries.
            EXPECT_EQ(raw.mid(16, 4), QByteArray(4, '\0')) << "DACL offset";
        } else {
            ASSERT_EQ(sd.daclState(), DaclState::Present);
            EXPECT_TRUE(sd.dacl().isEmpty());
        }
    }
}

TEST(ResetToInherited, LeavesOnlyInheritedEntries)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("reset"));
    // These entries reach children differently: 0x03 reaches files, 0x0B is inherit-only to both
    // files and folders, and the deny with 0x02 reaches only folders.
    const Acl parentDacl({Ace::allow(Sid::users(), 0x1200A9, 0x03),
                          Ace::allow(Sid::administrators(), GENERIC_ALL, 0x0B),
                          Ace::deny(Sid::guests(), 0x1, 0x02)}); // folders only: not for a file
    // The folder is protected, so it inherits nothing from its own parent and its list is exactly
    // these three entries.
    ASSERT_TRUE(WriteDescriptorAttribute(
                    folder, StoredBytes(parentDacl.entries(), Sid::users(), SE_DACL_PROTECTED))
                    .isEmpty());
    const QString file = folder + QStringLiteral("/child");
    // The temporary QFile creates an empty file and closes it at once.
    QFile(file).open(QIODevice::WriteOnly);
    // The child starts protected, with two explicit entries that the reset must drop.
    ASSERT_TRUE(WriteDescriptorAttribute(file, StoredBytes({Ace::allow(Sid::everyone(), 0x1F01FF),
                                                            Ace::allow(Sid::users(), 0x1F01FF)},
                                                           Sid::users(), SE_DACL_PROTECTED))
                    .isEmpty());

    ASSERT_TRUE(ResetToInherited(file));

    const SecurityDescriptor sd = Stored(file);
    ASSERT_EQ(sd.daclState(), DaclState::Present);
    // With isContainer false, inheritedEntries computes what a file inherits, using Users and
    // Administrators as owner and group. The folders-only deny is left out, which leaves 2
    // entries.
    EXPECT_EQ(sd.dacl().entries(),
              inheritedEntries(parentDacl, false, Sid::users(), Sid::administrators()));
    EXPECT_EQ(sd.dacl().count(), 2);
    // The reset clears protection so the file follows its parent again, and it keeps the owner.
    EXPECT_FALSE(sd.control() & SE_DACL_PROTECTED);
    EXPECT_EQ(sd.owner(), Sid::users());
}

// --- copy and paste -----------------------------------------------------------------------------

TEST(SecurityClipboard, PasteCopiesDaclControlAndOwner)
{
    REQUIRE_NTFS_VOLUME();
    const QList<Ace> sourceEntries{Ace::deny(Sid::guests(), 0x1),
                                   Ace::allow(Sid::users(), 0x1200A9, 0x03)};
    const QString source = MakeObject(QStringLiteral("copy-source"), true,
                                      StoredBytes(sourceEntries, Sid::trustedInstaller(),
                                                  SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED));
    const QString target =
        MakeObject(QStringLiteral("copy-target"), true, StoredBytes(TenEntries(), Sid::users()));
    ASSERT_FALSE(source.isEmpty());
    ASSERT_FALSE(target.isEmpty());
    const QByteArray sourceBefore = ReadDescriptorAttribute(source);

    // The process-wide clipboard is cleared first so nothing left over from another test counts,
    // and it is cleared again at the end.
    TheSecurityClipboard().clear();
    // CopySecurity returns the number of bytes taken, which must match clipboard.length().
    const qsizetype size = CopySecurity(source);
    const SecurityClipboard& clipboard = TheSecurityClipboard();
    EXPECT_EQ(size, clipboard.length());
    EXPECT_GT(size, 0);
    EXPECT_EQ(clipboard.ownerName, QStringLiteral("TrustedInstaller"));
    EXPECT_EQ(clipboard.sourcePath, source);
    // Copying gives the source its owner back and changes nothing else.
    EXPECT_EQ(ReadDescriptorAttribute(source), sourceBefore);

    ASSERT_TRUE(PasteSecurity(target));
    const SecurityDescriptor from = Stored(source);
    const SecurityDescriptor to = Stored(target);
    // Only the DACL part is compared as bytes. The owner is checked separately and the group is
    // not checked.
    EXPECT_EQ(to.daclPart().bytes().toHex(), from.daclPart().bytes().toHex());
    EXPECT_EQ(to.control() & SE_DACL_CONTROL_BITS,
              SE_DACL_PRESENT | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED);
    EXPECT_EQ(to.owner(), Sid::trustedInstaller());
    TheSecurityClipboard().clear();
}

TEST(SecurityClipboard, PasteThatCannotWorkChangesNothing)
{
    REQUIRE_NTFS_VOLUME();
    const QString source =
        MakeObject(QStringLiteral("paste-source"), false,
                   StoredBytes({Ace::allow(Sid::users(), 0x1F01FF)}, Sid::users()));
    const QString target =
        MakeObject(QStringLiteral("paste-none"), true, StoredBytes(TenEntries(), Sid::users()));
    ASSERT_FALSE(source.isEmpty());
    ASSERT_FALSE(target.isEmpty());
    const QByteArray before = ReadDescriptorAttribute(target);

    // Passing a local clipboard by pointer leaves the process-wide one alone.
    SecurityClipboard copied;
    ASSERT_GT(CopySecurity(source, &copied), 0);

    // Each variant spoils one thing. One has no owner name, one has an owner that can't be
    // resolved and no SID to fall back on, one has bytes that don't parse as a descriptor, and one
    // is default-constructed with nothing in it.
    SecurityClipboard noOwnerName = copied;
    noOwnerName.ownerName.clear();
    SecurityClipboard unknownOwner = copied;
    unknownOwner.ownerSid.reset();
    unknownOwner.ownerName = QStringLiteral("no-such-account-zal");
    SecurityClipboard empty;
    SecurityClipboard malformed = copied;
    malformed.descriptor = QByteArray::fromHex("01000480ffff000000000000");
    // Every variant must fail without writing, which is checked once after all four.
    for (const SecurityClipboard* c : {&noOwnerName, &unknownOwner, &malformed, &empty})
        EXPECT_FALSE(PasteSecurity(target, *c));
    EXPECT_EQ(ReadDescriptorAttribute(target).toHex(), before.toHex());

    // A refused write leaves the target as it was.
    DescriptorWriteFaults faults;
    // Plans a write failure. triggered() then shows that the paste reached the write and was
    // stopped there, not earlier.
    faults.plan(DescriptorWriteFaults::Fault::FailWrite, 1);
    EXPECT_FALSE(PasteSecurity(target, copied));
    EXPECT_TRUE(faults.triggered());
    EXPECT_EQ(ReadDescriptorAttribute(target).toHex(), before.toHex());
}

TEST(SecurityClipboard, CopyOfMissingPathKeepsTheClipboard)
{
    REQUIRE_NTFS_VOLUME();
    SecurityClipboard clipboard;
    // A marker value that would be overwritten if the failed copy touched the clipboard.
    clipboard.descriptor = "kept";
    EXPECT_EQ(CopySecurity(testsupport::freshFolder(QStringLiteral("copy-missing")) +
                               QStringLiteral("/missing"),
                           &clipboard),
              0);
    EXPECT_EQ(clipboard.descriptor, QByteArray("kept"));
}

// --- ownership and privileges -------------------------------------------------------------------

TEST(TakeOwnership, TrustedInstallerAndPrivilegesAfterwards)
{
    REQUIRE_NTFS_VOLUME();
    const QString path =
        MakeObject(QStringLiteral("owner-ti"), false, StoredBytes({}, Sid::users()));
    ASSERT_FALSE(path.isEmpty());
    // The token object is shared by all tests, so it is reset before privilege state is checked
    // here.
    ProcessToken::instance().reset();
    RecordedNotices notices;

    EXPECT_TRUE(TakeOwnership(path, QStringLiteral("TrustedInstaller")));
    EXPECT_EQ(Stored(path).owner(), Sid::trustedInstaller());
    // After the owner change, Restore stays enabled while take-ownership is switched back off.
    EXPECT_TRUE(securityServices().isPrivilegeEnabled(Privilege::Restore));
    EXPECT_FALSE(securityServices().isPrivilegeEnabled(Privilege::TakeOwnership));

    // A missing path and a name that does not resolve change nothing and show nothing.
    const QByteArray before = ReadDescriptorAttribute(path);
    // Both fail without a notice and without a write.
    EXPECT_FALSE(TakeOwnership(path + QStringLiteral(".missing"), QStringLiteral("Users")));
    EXPECT_FALSE(TakeOwnership(path, QStringLiteral("no-such-account-zal")));
    EXPECT_EQ(ReadDescriptorAttribute(path), before);
    EXPECT_TRUE(notices.texts().isEmpty());
}

TEST(TakeOwnership, NoticeForEachPrivilegeThatCannotBeEnabled)
{
    REQUIRE_NTFS_VOLUME();
    const QString path =
        MakeObject(QStringLiteral("owner-notice"), false, StoredBytes({}, Sid::users()));
    ASSERT_FALSE(path.isEmpty());
    HookedServices services;
    // Every attempt to enable a privilege fails as not held, while disabling still reaches the
    // real service.
    services.onEnablePrivilege = [](Privilege privilege, bool on) {
        return on ? ERROR_PRIVILEGE_NOT_HELD
                  : HookedServices::real().enablePrivilege(privilege, on);
    };
    RecordedNotices notices;

    // A missing path fails before any privilege is tried, so no notice appears.
    EXPECT_FALSE(TakeOwnership(path + QStringLiteral(".missing"), QStringLiteral("Users")));
    EXPECT_TRUE(notices.texts().isEmpty());

    // The change is still tried after both notices.
    EXPECT_TRUE(TakeOwnership(path, QStringLiteral("Guests")));
    // The notice text is compared exactly as the engine shows it, and it appears once for each
    // privilege that fails.
    const QString notice = QStringLiteral("You must logged on as Administrator.\n");
    EXPECT_EQ(notices.texts(), (QStringList{notice, notice}));
    EXPECT_EQ(Stored(path).owner(), Sid::guests());

    // Writers whose steps take ownership show them once per object too, and still write.
    const std::function<bool()> writers[] = {
        [&] { return QuickSet(path, QStringLiteral("Everyone"), QuickSetKind::Allow, 0); },
        [&] { return ClearDacl(path, false); },
    };
    // Each writer gets its own recorder so that its notices are counted alone. There must be two
    // per object, and the write must still succeed.
    for (const auto& write : writers) {
        RecordedNotices perWriter;
        EXPECT_TRUE(write());
        EXPECT_EQ(perWriter.texts(), (QStringList{notice, notice}));
    }
}

// One owner change ending must not switch the take-ownership privilege off under another one
// that has enabled it and not yet written.
TEST(TakeOwnership, OverlappingChangesKeepThePrivilege)
{
    REQUIRE_NTFS_VOLUME();
    const QString slow =
        MakeObject(QStringLiteral("owner-overlap-slow"), false, StoredBytes({}, Sid::users()));
    const QString quick =
        MakeObject(QStringLiteral("owner-overlap-quick"), false, StoredBytes({}, Sid::users()));
    ASSERT_FALSE(slow.isEmpty());
    ASSERT_FALSE(quick.isEmpty());

    // entered tells the test that the slow change has reached its setOwner, and release lets that
    // change go on. The shared future is waited on from the worker thread.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    bool enabledWhenWriting = false;
    HookedServices services;
    // The hook is set before the worker starts, because the hook fields have no lock. Only the
    // slow path blocks, and it records whether take-ownership is still enabled when its write
    // finally runs.
    services.onSetOwner = [&](const QString& p, const Sid& owner) {
        if (p == slow) {
            entered.set_value();
            released.wait();
            enabledWhenWriting =
                HookedServices::real().isPrivilegeEnabled(Privilege::TakeOwnership);
        }
        return HookedServices::real().setOwner(p, owner);
    };

    // The slow change's return value is ignored, and its result is checked through the stored
    // owner instead.
    std::thread worker([&] { TakeOwnership(slow, QStringLiteral("Guests")); });
    entered.get_future().wait();
    // Runs a whole change, enabling and then disabling the privilege, while the slow change waits
    // with its own enablement still in place.
    EXPECT_TRUE(TakeOwnership(quick, QStringLiteral("Guests")));
    release.set_value();
    worker.join();

    // Read after join, so the worker's write to this flag is visible. The privilege must have
    // stayed on for the slow write and must be off once both changes end.
    EXPECT_TRUE(enabledWhenWriting);
    EXPECT_FALSE(securityServices().isPrivilegeEnabled(Privilege::TakeOwnership));
    EXPECT_EQ(Stored(slow).owner(), Sid::guests());
    EXPECT_EQ(Stored(quick).owner(), Sid::guests());
}

TEST(LookupTrusteeSid, NamesWithAndWithoutDomain)
{
    // Needs no volume because it only resolves names. Bare names and domain-qualified names both
    // resolve.
    EXPECT_EQ(LookupTrusteeSid(QStringLiteral("Everyone")), Sid::everyone());
    EXPECT_EQ(LookupTrusteeSid(QStringLiteral("BUILTIN\\Users")), Sid::users());
    EXPECT_EQ(LookupTrusteeSid(QStringLiteral("NT Service\\TrustedInstaller")),
              Sid::trustedInstaller());
    // An empty name and an unknown one both give an empty optional.
    EXPECT_FALSE(LookupTrusteeSid(QString()));
    EXPECT_FALSE(LookupTrusteeSid(QStringLiteral("no-such-account-zal")));
    EXPECT_FALSE(EnablePrivilege(QStringLiteral("SeDebugPrivilege"), true));
}

} // namespace
