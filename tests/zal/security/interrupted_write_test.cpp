// Engine writers on a real NTFS volume when the write fails, the volume is read-only or the
// process dies: the object keeps its descriptor of before, never a null DACL in between.
#include "tests/support/ntfs_volume.h"
#include "tests/zal/security/raw_descriptor.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/write_faults.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"
#include "zal/security/quick_set.h"
#include "zal/security/security_clipboard.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zal;
using testsecurity::ReadDescriptorAttribute;
using testsecurity::WriteDescriptorAttribute;
using Fault = DescriptorWriteFaults::Fault;
using When = DescriptorWriteFaults::When;

// Short names for the two inheritance flags used in the masks below.
constexpr quint8 OI = OBJECT_INHERIT_ACE, CI = CONTAINER_INHERIT_ACE;

// Like the descriptors in raw_descriptor, but with control bits as well, so the protection state
// is part of what is compared.
QByteArray Described(const QList<Ace>& entries, const Sid& owner, quint16 control)
{
    SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl(entries));
    sd.setControl(control);
    return sd.bytes();
}

// Every object starts with this: Users own it, ten entries, protected.
QByteArray Original()
{
    // Ten entries for unix users 3000 to 3009. Odd i (1, 3, …) get OI|CI and even i get no flags,
    // so the original holds mixed entries that any rewrite would alter.
    QList<Ace> entries;
    for (quint32 i = 0; i < 10; ++i)
        entries.append(Ace::allow(Sid::unixUser(3000 + i), 0x1200A9, i % 2 ? OI | CI : 0));
    return Described(entries, Sid::users(), SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED);
}

// The parent folder gives its children something to inherit (for the reset).
QByteArray ParentDescriptor()
{
    // Inheritable entries on the parent give ResetToInherited a result that differs from
    // Original().
    return Described({Ace::allow(Sid::authenticatedUsers(), 0x1301BF, OI | CI),
                      Ace::allow(Sid::administrators(), GENERIC_ALL, OI | CI)},
                     Sid::administrators(), SE_DACL_PROTECTED);
}

// The name labels failures and case folders; run returns the engine's success flag for the given
// path.
struct Operation
{
    const char* name;
    std::function<bool(const QString&)> run;
};

// A clipboard whose descriptor carries only a DACL and control bits, with the owner given beside
// it as TrustedInstaller.
SecurityClipboard PastedClipboard()
{
    SecurityDescriptor dacl;
    dacl.setDacl(Acl({Ace::deny(Sid::guests(), 0x1), Ace::allow(Sid::users(), GENERIC_READ, OI)}));
    dacl.setControl(SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED);
    SecurityClipboard clipboard;
    clipboard.descriptor = dacl.bytes();
    clipboard.ownerName = QStringLiteral("TrustedInstaller");
    clipboard.ownerSid = Sid::trustedInstaller();
    return clipboard;
}

// One entry per engine write path. For ClearDacl the boolean picks the variant its name gives.
const Operation kOperations[] = {
    {"QuickSet",
     [](const QString& p) {
         return QuickSet(p, QStringLiteral("Everyone"), QuickSetKind::Allow, OI | CI);
     }},
    {"PasteSecurity", [](const QString& p) { return PasteSecurity(p, PastedClipboard()); }},
    {"ResetToInherited", [](const QString& p) { return ResetToInherited(p); }},
    {"ClearDacl null", [](const QString& p) { return ClearDacl(p, true); }},
    {"ClearDacl empty", [](const QString& p) { return ClearDacl(p, false); }},
    {"TakeOwnership", [](const QString& p) { return TakeOwnership(p, QStringLiteral("Guests")); }},
    {"AddTrusteeAce",
     [](const QString& p) {
         return AddTrusteeAce(p, QStringLiteral("Guests"), GENERIC_READ, ACCESS_DENIED_ACE_TYPE, 0);
     }},
};

// A folder "object" under a parent with inheritable entries, both with their descriptors.
QString MakeObject(const QString& base, const QString& name)
{
    // Each case gets its own parent/object pair, so results of one case never reach another. Any
    // failing step returns an empty path, which callers assert against.
    const QString parent = base + QLatin1Char('/') + name;
    const QString object = parent + QStringLiteral("/object");
    if (!QDir().mkpath(object) || !WriteDescriptorAttribute(parent, ParentDescriptor()).isEmpty() ||
        !WriteDescriptorAttribute(object, Original()).isEmpty())
        return {};
    return object;
}

// For example, op "ClearDacl null", what "fail" and n = 3 give "ClearDacl-null-fail3"; spaces
// become dashes so the name works as a folder name.
QString CaseName(const Operation& op, const char* what, int n = 0)
{
    return QString::fromLatin1(op.name).replace(QLatin1Char(' '), QLatin1Char('-')) +
           QLatin1Char('-') + QLatin1String(what) + QString::number(n);
}

// The parts a reader sees: owner, DACL and control bits.
struct Observed
{
    // Compares parsed parts rather than bytes, and leaves out the group, so two results that
    // differ only in layout still match.
    std::optional<Sid> owner;
    DaclState daclState = DaclState::Absent;
    Acl dacl;
    quint16 control = 0;
    bool operator==(const Observed&) const = default;
};

Observed Observe(const QString& path)
{
    // A missing or unparsable attribute yields the default: no owner, DACL Absent, no entries,
    // control 0.
    const auto sd = SecurityDescriptor::fromBytes(ReadDescriptorAttribute(path));
    if (!sd)
        return {};
    return {sd->owner(), sd->daclState(), sd->dacl(), sd->control()};
}

// GoogleTest picks up this overload to print Observed values in failure messages.
void PrintTo(const Observed& o, std::ostream* os)
{
    *os << "owner " << (o.owner ? o.owner->toString().toStdString() : "none") << ", DACL state "
        << int(o.daclState) << " with " << o.dacl.count() << " entries, control 0x" << std::hex
        << o.control;
}

TEST(OneWrite, EachOperationWritesOnce)
{
    REQUIRE_NTFS_VOLUME();
    const QString base = testsupport::freshFolder(QStringLiteral("one-write"));
    for (const Operation& op : kOperations) {
        const QString path = MakeObject(base, CaseName(op, "once"));
        ASSERT_FALSE(path.isEmpty()) << op.name;
        // Fault::None with 0 only counts writes; a fresh object per case keeps the counts per
        // operation.
        DescriptorWriteFaults faults;
        faults.plan(Fault::None, 0);
        EXPECT_TRUE(op.run(path)) << op.name;
        EXPECT_EQ(faults.writes(), 1) << op.name;
        EXPECT_EQ(faults.stored(), 1) << op.name;
        // The write must really change the stored bytes, not just be counted.
        EXPECT_NE(ReadDescriptorAttribute(path), Original()) << op.name;
    }
    // Copying reads only.
    const QString source = MakeObject(base, QStringLiteral("copy"));
    // CopySecurity must make no write at all, and it reads the owner set by Original().
    DescriptorWriteFaults faults;
    faults.plan(Fault::None, 0);
    SecurityClipboard clipboard;
    EXPECT_GT(CopySecurity(source, &clipboard), 0);
    EXPECT_EQ(faults.writes(), 0);
    EXPECT_EQ(clipboard.ownerSid, Sid::users());
}

// A write refused at any point (the n-th write failing, or the volume turning read-only before
// it) leaves the object's descriptor of before, byte for byte.
TEST(OneWrite, RefusedWriteAtEachPointChangesNothing)
{
    REQUIRE_NTFS_VOLUME();
    const QString base = testsupport::freshFolder(QStringLiteral("refused"));
    for (const Operation& op : kOperations) {
        // Each operation is refused at its n-th write, by a failed write or by a read-only volume.
        // The result must be failure with the old bytes intact.
        for (const Fault fault : {Fault::FailWrite, Fault::ReadOnlyVolume}) {
            for (int n = 1; n <= 8; ++n) {
                const QString path =
                    MakeObject(base, CaseName(op, fault == Fault::FailWrite ? "fail" : "ro", n));
                ASSERT_FALSE(path.isEmpty());
                DescriptorWriteFaults faults;
                faults.plan(fault, n);
                const bool done = op.run(path);
                // Not triggered means the operation made fewer than n writes and finished, so
                // larger n can only repeat that. With one write per operation, n = 1 triggers and
                // n = 2 ends the loop.
                if (!faults.triggered()) {
                    EXPECT_TRUE(done) << op.name << " with no fault at write " << n;
                    break;
                }
                EXPECT_FALSE(done) << op.name << " write " << n;
                EXPECT_EQ(ReadDescriptorAttribute(path).toHex(), Original().toHex())
                    << op.name << " write " << n;
            }
        }
    }
}

// The operation runs in a child process that is killed just before or just after a write: the
// object then holds either its descriptor of before or the finished result, nothing in between.
TEST(OneWrite, KilledProcessLeavesBeforeOrAfter)
{
    REQUIRE_NTFS_VOLUME();
    const QString base = testsupport::freshFolder(QStringLiteral("killed"));
    for (const Operation& op : kOperations) {
        // What the operation leaves when it runs through.
        const QString finished = MakeObject(base, CaseName(op, "finished"));
        ASSERT_FALSE(finished.isEmpty());
        ASSERT_TRUE(op.run(finished)) << op.name;
        const Observed after = Observe(finished);

        for (const When when : {When::Before, When::After}) {
            const QString path =
                MakeObject(base, CaseName(op, when == When::Before ? "before" : "after"));
            ASSERT_FALSE(path.isEmpty());
            // The child plans a SIGKILL at its first write, before or after it. _exit skips the
            // test framework's exit handlers and is reached only if no kill came, which the parent
            // then reports.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                DescriptorWriteFaults faults;
                faults.plan(Fault::KillProcess, 1, when);
                op.run(path);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << op.name << " child was not killed";
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            // A kill before the write must leave the exact old bytes; a kill after it must leave
            // the finished result.
            if (when == When::Before)
                EXPECT_EQ(ReadDescriptorAttribute(path).toHex(), Original().toHex()) << op.name;
            else
                EXPECT_EQ(Observe(path), after) << op.name;
        }
    }
}

// An image mounted read-only: every operation fails and every object stays as it was.
TEST(OneWrite, ReadOnlyVolumeChangesNothing)
{
    REQUIRE_NTFS_VOLUME();
    QString error;
    // A private image, so remounting it read-only cannot affect the shared volume.
    std::unique_ptr<testsupport::NtfsVolume> volume = testsupport::NtfsVolume::create(8, &error);
    ASSERT_TRUE(volume) << error.toStdString();
    QStringList paths;
    for (const Operation& op : kOperations) {
        paths.append(MakeObject(volume->mountPoint(), CaseName(op, "ro")));
        ASSERT_FALSE(paths.last().isEmpty());
    }
    // Objects are made first because writes fail once the volume is read-only.
    ASSERT_TRUE(volume->remount(true, &error)) << error.toStdString();

    qsizetype i = 0;
    for (const Operation& op : kOperations) {
        const QString& path = paths[i++];
        // Checks that the descriptor still reads back on the read-only mount before the operation
        // runs.
        ASSERT_EQ(ReadDescriptorAttribute(path).toHex(), Original().toHex()) << op.name;
        EXPECT_FALSE(op.run(path)) << op.name;
        EXPECT_EQ(ReadDescriptorAttribute(path).toHex(), Original().toHex()) << op.name;
    }
}

} // namespace
