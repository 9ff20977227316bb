/*
 * Tests how inherited access entries are worked out and where they come from, and how a POSIX file
 * is shown as a security descriptor. inheritedEntries takes one parent ACL and computes what a
 * child folder or file receives; inheritanceSources walks an ancestor chain through a lookup
 * callback and names the folder each entry came from. posixDescriptor turns owner, group and mode
 * bits into a protected DACL. XattrSecurityServices serves that derived descriptor for a real file
 * off NTFS, where it can be read but not written. The fixed owner and group below are passed in as
 * the child's owner and group.
 */
#include "zal/platform/xattr_security.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zal;

namespace {

// These two stand in for the new object's owner and group; the creator cases expect them in place
// of CREATOR OWNER and CREATOR GROUP in the entries a file gets.
const Sid owner = Sid::unixUser(1000);
const Sid group = Sid::unixGroup(1000);

// One parent entry and the exact lists a child folder and a child file must receive; an empty list
// means that child gets nothing.
struct InheritCase
{
    const char* name;
    Ace parent;
    QList<Ace> folder; // what a child folder gets
    QList<Ace> file;   // what a child file gets
};

// Short aliases for the inheritance flag bits, so each table row fits on a line.
constexpr quint8 OI = OBJECT_INHERIT_ACE, CI = CONTAINER_INHERIT_ACE, NP = NO_PROPAGATE_INHERIT_ACE,
                 IO = INHERIT_ONLY_ACE, I = INHERITED_ACE;

TEST(Inheritance, OneLevelAsWindowsComputesIt)
{
    const Sid users = Sid::users(), admins = Sid::administrators(), e = Sid::everyone();
    // Example, "generic rights split on folders": a parent GENERIC_ALL entry with OI|CI|IO gives a
    // folder an effective FILE_ALL_ACCESS entry plus an inherit-only copy that keeps GENERIC_ALL
    // for its own children, while a file gets only the mapped entry. With NP the child keeps no
    // inheritance flags, so propagation stops there. A CI-only entry reaches folders and never
    // files, and an entry that is already inherited passes on like an explicit one.
    const InheritCase cases[] = {
        {"folders and files",
         Ace::allow(users, 0x1200A9, OI | CI),
         {Ace::allow(users, 0x1200A9, OI | CI | I)},
         {Ace::allow(users, 0x1200A9, I)}},
        {"generic rights split on folders",
         Ace::allow(admins, GENERIC_ALL, OI | CI | IO),
         {Ace::allow(admins, FILE_ALL_ACCESS, I),
          Ace::allow(admins, GENERIC_ALL, OI | CI | IO | I)},
         {Ace::allow(admins, FILE_ALL_ACCESS, I)}},
        {"creator owner replaced",
         Ace::allow(Sid::creatorOwner(), GENERIC_ALL, OI | CI | IO),
         {Ace::allow(owner, FILE_ALL_ACCESS, I),
          Ace::allow(Sid::creatorOwner(), GENERIC_ALL, OI | CI | IO | I)},
         {Ace::allow(owner, FILE_ALL_ACCESS, I)}},
        {"creator group replaced",
         Ace::deny(Sid::creatorGroup(), 0x2, OI),
         {Ace::deny(Sid::creatorGroup(), 0x2, OI | IO | I)},
         {Ace::deny(group, 0x2, I)}},
        {"no propagation",
         Ace::allow(e, 0x1F01FF, OI | CI | NP),
         {Ace::allow(e, 0x1F01FF, I)},
         {Ace::allow(e, 0x1F01FF, I)}},
        {"files only",
         Ace::allow(e, 0x1200A9, OI | IO),
         {Ace::allow(e, 0x1200A9, OI | IO | I)},
         {Ace::allow(e, 0x1200A9, I)}},
        {"folders only", Ace::deny(e, 0x1, CI), {Ace::deny(e, 0x1, CI | I)}, {}},
        {"files, no propagation", Ace::allow(e, 0x1, OI | NP), {}, {Ace::allow(e, 0x1, I)}},
        {"folders only, no propagation, inherit-only",
         Ace::allow(e, 0x1, CI | NP | IO),
         {Ace::allow(e, 0x1, I)},
         {}},
        {"not inheritable", Ace::allow(e, 0x1F01FF, 0), {}, {}},
        {"inherited entries pass on too",
         Ace::allow(e, 0x1, OI | CI | I),
         {Ace::allow(e, 0x1, OI | CI | I)},
         {Ace::allow(e, 0x1, I)}},
    };
    // Each parent is run twice, as a folder (true) and as a file (false); the case name is added
    // to the failure message.
    for (const InheritCase& c : cases) {
        const Acl parent({c.parent});
        EXPECT_EQ(inheritedEntries(parent, true, owner, group), c.folder) << c.name << " (folder)";
        EXPECT_EQ(inheritedEntries(parent, false, owner, group), c.file) << c.name << " (file)";
    }
}

TEST(Inheritance, KeepsParentOrder)
{
    // The middle entry has no inherit flags and drops out. The two that remain must keep the
    // parent's deny-then-allow order.
    const Acl parent({Ace::deny(Sid::guests(), 0x1, OI), Ace::allow(Sid::users(), 0x1, 0),
                      Ace::allow(Sid::everyone(), 0x2, OI | CI)});
    EXPECT_EQ(inheritedEntries(parent, false, owner, group),
              (QList<Ace>{Ace::deny(Sid::guests(), 0x1, I), Ace::allow(Sid::everyone(), 0x2, I)}));
}

// Where inherited entries come from, with the ancestors given in memory.
TEST(Inheritance, SourcesFollowTheChainUpToTheExplicitEntry)
{
    const Ace users = Ace::allow(Sid::users(), 0x1200A9, OI | CI);
    const Ace creator = Ace::allow(Sid::creatorOwner(), GENERIC_ALL, OI | CI | IO);
    // Index 0 is the nearest ancestor and each later index is one level up. /v has no readable
    // DACL (nullopt).
    const QList<AncestorDacl> ancestors{
        {QStringLiteral("/v/a/b"), Acl({Ace::allow(Sid::users(), 0x1200A9, OI | CI | I), creator})},
        {QStringLiteral("/v/a"), Acl({users})},
        {QStringLiteral("/v"), std::nullopt},
    };
    // Returning nullptr past the last level ends the walk.
    const AncestorLookup lookup = [&](qsizetype level) -> const AncestorDacl* {
        return level < ancestors.size() ? &ancestors[level] : nullptr;
    };
    const Acl file({Ace::allow(Sid::everyone(), 0x1),      // explicit
                    Ace::allow(Sid::users(), 0x1200A9, I), // set on /v/a, passed through b
                    Ace::allow(owner, FILE_ALL_ACCESS, I), // CREATOR OWNER of b, mapped
                    Ace::deny(Sid::guests(), 0x1, I)});    // nobody gives it
    // One string per entry, in entry order. The explicit entry gets an empty string. The Users
    // entry is marked inherited on /v/a/b, so the walk goes on to /v/a, where it is explicit. The
    // owner entry matches b's CREATOR OWNER entry once that is mapped to the owner. The Guests
    // deny matches nothing and stays empty.
    EXPECT_EQ(
        inheritanceSources(file, false, owner, group, lookup),
        (QStringList{QString(), QStringLiteral("/v/a"), QStringLiteral("/v/a/b"), QString()}));
    // A parent that can't be read names nothing.
    const AncestorLookup none = [](qsizetype) -> const AncestorDacl* { return nullptr; };
    // QStringList(4) holds four empty strings, one per entry.
    EXPECT_EQ(inheritanceSources(file, false, owner, group, none), QStringList(4));
}

TEST(PosixDescriptor, ShowsModeBitsAsEntries)
{
    // Mode 0750 on a folder: the owner's rwx becomes FILE_ALL_ACCESS, the group's r-x becomes
    // 0x1200A9, and the zero bits for others add no entry. The DACL is marked protected.
    const SecurityDescriptor sd = posixDescriptor(1000, 100, 0750, true);
    EXPECT_EQ(sd.owner(), Sid::unixUser(1000));
    EXPECT_EQ(sd.group(), Sid::unixGroup(100));
    EXPECT_TRUE(sd.control() & SE_DACL_PROTECTED);
    ASSERT_EQ(sd.dacl().count(), 2); // no rights for others: no Everyone entry
    EXPECT_EQ(sd.dacl().entries()[0], Ace::allow(Sid::unixUser(1000), FILE_ALL_ACCESS));
    EXPECT_EQ(sd.dacl().entries()[1], Ace::allow(Sid::unixGroup(100), 0x1200A9));

    // uid 0 shows as Administrators. The owner's rw without x gives read, write, delete and the
    // control rights, and the others' r becomes an Everyone FILE_GENERIC_READ entry, which makes
    // three entries.
    const SecurityDescriptor file = posixDescriptor(0, 0, 0644, false);
    EXPECT_EQ(file.owner(), Sid::administrators()); // root, as ntfs-3g shows it
    ASSERT_EQ(file.dacl().count(), 3);
    EXPECT_EQ(file.dacl().entries()[0].mask(), FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE |
                                                   READ_CONTROL | WRITE_DAC | WRITE_OWNER);
    EXPECT_EQ(file.dacl().entries()[2], Ace::allow(Sid::everyone(), FILE_GENERIC_READ));
}

// Off NTFS the descriptor is derived and read-only.
TEST(PosixDescriptor, ServicesOffNtfs)
{
    // A real file on the temporary filesystem; mode 0640 should give only an owner entry and a
    // group entry.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("f"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);

    XattrSecurityServices services;
    QByteArray dacl;
    ASSERT_EQ(services.getFileDacl(file, &dacl), ERROR_SUCCESS);
    const auto sd = SecurityDescriptor::fromBytes(dacl);
    ASSERT_TRUE(sd);
    // The bytes from getFileDacl carry no owner. getOwner supplies it separately, mapped from the
    // file's st_uid.
    EXPECT_FALSE(sd->owner());
    EXPECT_EQ(sd->dacl().count(), 2);

    Sid o;
    ASSERT_EQ(services.getOwner(file, &o), ERROR_SUCCESS);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(o, accounts::sidForUid(st.st_uid));

    // Every write path answers ERROR_NOT_SUPPORTED, whatever the input.
    EXPECT_EQ(services.setFileDacl(file, dacl), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(services.setOwner(file, Sid::localSystem()), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(services.setDacl(file, nullptr, PROTECTED_DACL_SECURITY_INFORMATION),
              ERROR_NOT_SUPPORTED);
    QStringList sources;
    // Both entries come from the mode bits, so each source is empty.
    EXPECT_EQ(services.getInheritanceSource(file, false, sd->dacl(), &sources), ERROR_SUCCESS);
    EXPECT_EQ(sources, QStringList(2));

    // A missing leaf gives FILE_NOT_FOUND, a missing folder on the way gives PATH_NOT_FOUND, a
    // relative path gives INVALID_NAME, and bytes that don't parse give INVALID_SECURITY_DESCR.
    EXPECT_EQ(services.getFileDacl(dir.filePath(QStringLiteral("missing")), &dacl),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(services.getFileDacl(dir.filePath(QStringLiteral("no/such")), &dacl),
              ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(services.getFileDacl(QStringLiteral("relative"), &dacl), ERROR_INVALID_NAME);
    EXPECT_EQ(services.setFileDacl(file, QByteArray("junk")), ERROR_INVALID_SECURITY_DESCR);
}

} // namespace
