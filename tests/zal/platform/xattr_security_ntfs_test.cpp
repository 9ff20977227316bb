// The security services on a real ntfs-3g volume.
#include "tests/support/ntfs_volume.h"
#include "zal/platform/volumes.h"
#include "zal/platform/xattr_security.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zal;

namespace {

// Short names for the ACE inheritance flags, so the ACL literals below fit on a line.
constexpr quint8 OI = OBJECT_INHERIT_ACE, CI = CONTAINER_INHERIT_ACE, NP = NO_PROPAGATE_INHERIT_ACE,
                 IO = INHERIT_ONLY_ACE, I = INHERITED_ACE;

class NtfsSecurity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_NTFS_VOLUME();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own folder, named after the test, so one test's stored descriptors
        // never meet another's.
        m_folder = testsupport::freshFolder(QString::fromLatin1(info->name()));
        ASSERT_FALSE(m_folder.isEmpty());
    }

    QString makeFile(const QString& name)
    {
        const QString path = m_folder + QLatin1Char('/') + name;
        QFile f(path);
        // EXPECT rather than ASSERT, so the path is returned either way; the QFile closes at scope
        // exit, leaving an empty file.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    QString makeFolder(const QString& name)
    {
        const QString path = m_folder + QLatin1Char('/') + name;
        // mkpath creates missing parents too, so names such as p/sub work.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Writes a whole descriptor and checks the volume took it unchanged.
    void store(const QString& path, const SecurityDescriptor& sd)
    {
        // A failed ASSERT here returns from store only; the calling test goes on.
        ASSERT_EQ(writeDescriptorAttribute(path, sd.bytes()), ERROR_SUCCESS);
        // Compares the raw attribute with the bytes written, so any rewrite by the volume shows.
        EXPECT_EQ(stored(path), sd.bytes());
    }

    QByteArray stored(const QString& path)
    {
        QByteArray bytes;
        EXPECT_EQ(readDescriptorAttribute(path, &bytes), ERROR_SUCCESS);
        return bytes;
    }

    static SecurityDescriptor described(const Sid& owner, const Sid& group, const Acl& dacl,
                                        quint16 control = SE_SELF_RELATIVE | SE_DACL_PRESENT)
    {
        SecurityDescriptor sd;
        sd.setOwner(owner);
        sd.setGroup(group);
        sd.setDacl(dacl);
        sd.setControl(control);
        return sd;
    }

    XattrSecurityServices m_services;
    QString m_folder;
};

TEST_F(NtfsSecurity, VolumeIsRecognisedAsNtfs)
{
    // The shared volume's mount point; m_folder lies below it and is not a mount of its own.
    const QString mount = testsupport::sharedNtfsVolume()->mountPoint();
    EXPECT_TRUE(volumes::isNtfs(m_folder));
    EXPECT_EQ(volumes::fileSystemOf(m_folder), QStringLiteral("NTFS"));
    // mountPointOf climbs from a path that does not exist yet up to the volume's root.
    EXPECT_EQ(volumes::mountPointOf(m_folder + QStringLiteral("/not/yet/there")), mount);
    EXPECT_TRUE(volumes::isMountPoint(mount));
    EXPECT_FALSE(volumes::isMountPoint(m_folder));
    bool listed = false;
    for (const Volume& v : volumes::list())
        listed = listed || (v.mountPoint == mount && v.fileSystem == QLatin1String("NTFS"));
    EXPECT_TRUE(listed);
}

TEST_F(NtfsSecurity, DaclReadLeavesOwnerAndGroupOut)
{
    const QString file = makeFile(QStringLiteral("f"));
    // One explicit allow and one inherited deny; both must come back in the DACL read.
    const Acl dacl({Ace::allow(Sid::users(), 0x1200A9, 0), Ace::deny(Sid::guests(), 0x1, I)});
    store(file, described(Sid::localSystem(), Sid::administrators(), dacl,
                          SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED));

    QByteArray bytes;
    // The result has the same DACL and control but no owner or group. The hex comparison makes a
    // mismatch readable in the failure output.
    ASSERT_EQ(m_services.getFileDacl(file, &bytes), ERROR_SUCCESS);
    SecurityDescriptor expected;
    expected.setDacl(dacl);
    expected.setControl(SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED);
    EXPECT_EQ(bytes.toHex(), expected.bytes().toHex());
    EXPECT_EQ(bytes.mid(4, 8).toHex(), QByteArray("0000000000000000")); // owner, group offsets
}

// Each DACL form goes in through the DACL-only write and comes back identical; the rest of the
// stored descriptor stays as it was.
TEST_F(NtfsSecurity, DaclWriteReplacesOnlyTheDacl)
{
    const QString file = makeFile(QStringLiteral("f"));
    const SecurityDescriptor original =
        described(Sid::localSystem(), Sid::users(), Acl({Ace::allow(Sid::everyone(), 0x1)}));
    store(file, original);

    struct DaclCase
    {
        const char* name;
        SecurityDescriptor dacl;
    };
    QList<DaclCase> cases;
    // Four forms follow: a null DACL, an empty ACL with an allocated size of 1024, no DACL at all,
    // and a protected DACL with extra control bits.
    SecurityDescriptor nullDacl;
    nullDacl.setNullDacl();
    cases.append({"null", nullDacl});
    SecurityDescriptor empty;
    Acl emptyAcl;
    // The ACL's size says 1024 though it holds no entries; the exact byte comparison below checks
    // that this size is kept.
    emptyAcl.setAllocatedSize(1024);
    empty.setDacl(emptyAcl);
    cases.append({"empty 1024", empty});
    SecurityDescriptor absent;
    cases.append({"absent", absent});
    SecurityDescriptor guarded;
    guarded.setDacl(Acl({Ace::deny(Sid::guests(), FILE_ALL_ACCESS, OI | CI),
                         Ace::allow(Sid::administrators(), GENERIC_ALL, 0x0B)}));
    guarded.setControl(SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED |
                       SE_DACL_AUTO_INHERITED | SE_DACL_AUTO_INHERIT_REQ);
    cases.append({"protected", guarded});

    // The cases run in turn on the same file, so each write replaces the previous case's DACL,
    // while owner and group stay as in original.
    for (const DaclCase& c : cases) {
        ASSERT_EQ(m_services.setFileDacl(file, c.dacl.bytes()), ERROR_SUCCESS) << c.name;
        QByteArray back;
        ASSERT_EQ(m_services.getFileDacl(file, &back), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(back.toHex(), c.dacl.bytes().toHex()) << c.name;

        SecurityDescriptor expected = original;
        // The whole stored descriptor must equal original with only its DACL swapped for the
        // case's.
        expected.copyDaclFrom(c.dacl);
        EXPECT_EQ(stored(file).toHex(), expected.bytes().toHex()) << c.name;
    }
}

// Every DACL write stores generic rights mapped in entries that apply to the object, and splits
// such an entry that propagates; the owner-only write leaves the DACL as it is.
TEST_F(NtfsSecurity, DaclWritesStoreEntriesAsWindowsDoes)
{
    const Sid e = Sid::everyone();
    const Acl written({Ace::deny(Sid::guests(), GENERIC_ALL, OI | CI),
                       Ace::allow(e, GENERIC_READ | FILE_EXECUTE | FILE_READ_ATTRIBUTES, 0),
                       Ace::allow(Sid::users(), GENERIC_ALL, OI | CI | IO)});
    // The guests deny applies to the folder and propagates, so it splits into an effective entry,
    // with GENERIC_ALL mapped to FILE_ALL_ACCESS and no flags, and an inherit-only entry still
    // holding GENERIC_ALL. Everyone's GENERIC_READ, FILE_EXECUTE and FILE_READ_ATTRIBUTES become
    // 0x1200A9. The inherit-only users entry stays unmapped.
    const QList<Ace> expected{Ace::deny(Sid::guests(), FILE_ALL_ACCESS, 0),
                              Ace::deny(Sid::guests(), GENERIC_ALL, OI | CI | IO),
                              Ace::allow(e, 0x1200A9, 0),
                              Ace::allow(Sid::users(), GENERIC_ALL, OI | CI | IO)};
    const quint16 protectedDacl = SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED;
    const SecurityDescriptor whole =
        described(Sid::administrators(), Sid::users(), written, protectedDacl);

    // Three paths to one result: the DACL-only bytes, the whole descriptor, and setDacl with the
    // protected flag. Each must store the same entries and keep SE_DACL_PROTECTED.
    const std::function<WinError(const QString&)> writes[] = {
        [&](const QString& p) { return m_services.setFileDacl(p, whole.daclPart().bytes()); },
        [&](const QString& p) { return m_services.writeSecurity(p, whole); },
        [&](const QString& p) {
            return m_services.setDacl(p, &written, PROTECTED_DACL_SECURITY_INFORMATION);
        },
    };
    int n = 0;
    for (const auto& write : writes) {
        // Each write gets its own folder (w1, w2, w3), first given an empty DACL, so no result
        // builds on another.
        const QString folder = makeFolder(QStringLiteral("w%1").arg(++n));
        store(folder, described(Sid::administrators(), Sid::users(), Acl()));
        ASSERT_EQ(write(folder), ERROR_SUCCESS) << n;
        const SecurityDescriptor sd = *SecurityDescriptor::fromBytes(stored(folder));
        EXPECT_EQ(sd.dacl().entries(), expected) << n;
        EXPECT_TRUE(sd.control() & SE_DACL_PROTECTED) << n;
    }

    // A raw entry written by another tool stays raw when only the owner changes.
    const QString other = makeFile(QStringLiteral("other"));
    const SecurityDescriptor raw = described(Sid::users(), Sid::users(), written);
    store(other, raw);
    // setOwner rewrites the descriptor but not its DACL, so the unmapped GENERIC_ALL entries stay
    // as stored.
    ASSERT_EQ(m_services.setOwner(other, Sid::administrators()), ERROR_SUCCESS);
    EXPECT_EQ(SecurityDescriptor::fromBytes(stored(other))->dacl(), written);
}

TEST_F(NtfsSecurity, DaclWriteErrors)
{
    const QString file = makeFile(QStringLiteral("f"));
    // A four-byte input is too short to be a descriptor.
    EXPECT_EQ(m_services.setFileDacl(file, QByteArray::fromHex("01000480")),
              ERROR_INVALID_SECURITY_DESCR);
    SecurityDescriptor sd;
    sd.setNullDacl();
    // A missing file in an existing folder gives FILE_NOT_FOUND; a missing folder on the way gives
    // PATH_NOT_FOUND.
    EXPECT_EQ(m_services.setFileDacl(m_folder + QStringLiteral("/missing"), sd.bytes()),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(m_services.setFileDacl(m_folder + QStringLiteral("/no/such"), sd.bytes()),
              ERROR_PATH_NOT_FOUND);
    // ntfs-3g refuses an allow/deny entry longer than its SID needs; nothing changes then.
    const QByteArray paddedAce =
        QByteArray::fromHex("00001800ff011f00010100000000000100000000aabbccdd");
    SecurityDescriptor padded;
    padded.setDacl(Acl({*Ace::fromBytes(paddedAce)}));
    // The stored bytes are kept so the refused write can be shown to have left them untouched.
    const QByteArray before = stored(file);
    EXPECT_EQ(m_services.setFileDacl(file, padded.bytes()), ERROR_INVALID_SECURITY_DESCR);
    EXPECT_EQ(stored(file), before);

    // Object entries, though, are stored and come back as they went in.
    const QByteArray objectAce = QByteArray::fromHex(
        "0500280010000000010000000102030405060708090a0b0c0d0e0f10010100000000000512000000");
    SecurityDescriptor withObject;
    // An object entry needs the ACL's directory-service revision, which is given here.
    withObject.setDacl(Acl({*Ace::fromBytes(objectAce)}, ACL_REVISION_DS));
    ASSERT_EQ(m_services.setFileDacl(file, withObject.bytes()), ERROR_SUCCESS);
    QByteArray back;
    ASSERT_EQ(m_services.getFileDacl(file, &back), ERROR_SUCCESS);
    EXPECT_EQ(back.toHex(), withObject.bytes().toHex());
}

TEST_F(NtfsSecurity, OwnerReadAndSet)
{
    const QString file = makeFile(QStringLiteral("f"));
    const SecurityDescriptor original = described(Sid::administrators(), Sid::administrators(),
                                                  Acl({Ace::allow(Sid::users(), 0x1, OI)}));
    store(file, original);

    Sid owner;
    ASSERT_EQ(m_services.getOwner(file, &owner), ERROR_SUCCESS);
    EXPECT_EQ(owner, Sid::administrators());

    // setOwner replaces only the owner: the stored bytes equal original with just the owner
    // swapped.
    ASSERT_EQ(m_services.setOwner(file, Sid::trustedInstaller()), ERROR_SUCCESS);
    ASSERT_EQ(m_services.getOwner(file, &owner), ERROR_SUCCESS);
    EXPECT_EQ(owner, Sid::trustedInstaller());
    SecurityDescriptor expected = original;
    expected.setOwner(Sid::trustedInstaller());
    EXPECT_EQ(stored(file).toHex(), expected.bytes().toHex());

    // An empty Sid is refused as invalid.
    EXPECT_EQ(m_services.setOwner(file, Sid()), ERROR_INVALID_SID);
    EXPECT_EQ(m_services.getOwner(m_folder + QStringLiteral("/gone"), &owner),
              ERROR_FILE_NOT_FOUND);

    SecurityDescriptor daclAndGroup;
    // getDaclAndGroup leaves the owner out and fills in the group and the DACL.
    ASSERT_EQ(m_services.getDaclAndGroup(file, &daclAndGroup), ERROR_SUCCESS);
    EXPECT_FALSE(daclAndGroup.owner());
    EXPECT_EQ(daclAndGroup.group(), Sid::administrators());
    EXPECT_EQ(daclAndGroup.dacl(), original.dacl());
}

// A parent with every kind of inheritable entry, set "not protected" on a child folder and file.
TEST_F(NtfsSecurity, UnprotectedDaclMergesTheParentsEntries)
{
    const QString parent = makeFolder(QStringLiteral("p"));
    const Sid creator = Sid::creatorOwner(), e = Sid::everyone();
    // The protected parent holds five entries. Users is allowed for all children, and CREATOR
    // OWNER is inherit-only. Guests is denied for folders, for one level only. Everyone is
    // inherit-only and reaches files only. SYSTEM's entry does not inherit.
    store(parent,
          described(Sid::administrators(), Sid::administrators(),
                    Acl({Ace::allow(Sid::users(), 0x1200A9, OI | CI),
                         Ace::allow(creator, GENERIC_ALL, OI | CI | IO),
                         Ace::deny(Sid::guests(), 0x1, CI | NP), Ace::allow(e, 0x2, OI | IO),
                         Ace::allow(Sid::localSystem(), FILE_ALL_ACCESS, 0)}),
                    SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED));
    const QString folder = makeFolder(QStringLiteral("p/sub"));
    const QString file = makeFile(QStringLiteral("p/file"));
    const Sid owner = Sid::unixUser(1000);
    // Both children start protected with one inherited everyone entry, which the merge has to
    // drop.
    for (const QString& child : {folder, file})
        store(child, described(owner, Sid::users(), Acl({Ace::allow(e, 0x1F01FF, I)}),
                               SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED));

    const Ace explicitDeny = Ace::deny(Sid::interactive(), 0x4, 0);
    // An inherited entry passed in is dropped: the parent decides what is inherited.
    const Acl given({explicitDeny, Ace::allow(Sid::network(), 0x1, I)});
    ASSERT_EQ(m_services.setDacl(folder, &given, UNPROTECTED_DACL_SECURITY_INFORMATION),
              ERROR_SUCCESS);
    ASSERT_EQ(m_services.setDacl(file, &given, UNPROTECTED_DACL_SECURITY_INFORMATION),
              ERROR_SUCCESS);

    SecurityDescriptor sd = *SecurityDescriptor::fromBytes(stored(folder));
    // Setting unprotected clears SE_DACL_PROTECTED and sets SE_DACL_AUTO_INHERITED.
    EXPECT_EQ(sd.control(), SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED);
    EXPECT_EQ(sd.owner(), owner);
    // The explicit entry comes first, then the parent's entries in order. CREATOR OWNER becomes an
    // entry for the folder's owner, with GENERIC_ALL mapped to FILE_ALL_ACCESS, plus an
    // inherit-only copy that keeps propagating. The no-propagate guests deny arrives without
    // inheritance flags. The files-only everyone entry stays inherit-only here. SYSTEM's entry is
    // absent.
    EXPECT_EQ(sd.dacl().entries(),
              (QList<Ace>{explicitDeny, Ace::allow(Sid::users(), 0x1200A9, OI | CI | I),
                          Ace::allow(owner, FILE_ALL_ACCESS, I),
                          Ace::allow(creator, GENERIC_ALL, OI | CI | IO | I),
                          Ace::deny(Sid::guests(), 0x1, I), Ace::allow(e, 0x2, OI | IO | I)}));

    sd = *SecurityDescriptor::fromBytes(stored(file));
    // On the file every inheritance flag goes. Users, the owner's entry and the files-only
    // everyone entry come through; the folders-only guests deny and the CREATOR OWNER copy do not.
    EXPECT_EQ(sd.dacl().entries(),
              (QList<Ace>{explicitDeny, Ace::allow(Sid::users(), 0x1200A9, I),
                          Ace::allow(owner, FILE_ALL_ACCESS, I), Ace::allow(e, 0x2, I)}));
}

TEST_F(NtfsSecurity, ProtectionFlagsOfNamedDaclSet)
{
    const QString parent = makeFolder(QStringLiteral("p"));
    // The parent keeps the default unprotected control and one users entry inheritable by files
    // and folders.
    store(parent, described(Sid::administrators(), Sid::administrators(),
                            Acl({Ace::allow(Sid::users(), 0x1200A9, OI | CI)})));
    const QString file = makeFile(QStringLiteral("p/f"));
    store(file, described(Sid::administrators(), Sid::administrators(), Acl()));

    // Protected: written as given, inherited entries included, nothing merged.
    const Acl given({Ace::allow(Sid::everyone(), 0x1, I)});
    ASSERT_EQ(m_services.setDacl(file, &given, PROTECTED_DACL_SECURITY_INFORMATION), ERROR_SUCCESS);
    SecurityDescriptor sd = *SecurityDescriptor::fromBytes(stored(file));
    EXPECT_TRUE(sd.control() & SE_DACL_PROTECTED);
    EXPECT_EQ(sd.dacl(), given);

    // Neither flag: the object stays protected.
    ASSERT_EQ(m_services.setDacl(file, nullptr, DACL_SECURITY_INFORMATION), ERROR_SUCCESS);
    sd = *SecurityDescriptor::fromBytes(stored(file));
    EXPECT_TRUE(sd.control() & SE_DACL_PROTECTED);
    // A null pointer writes a null DACL.
    EXPECT_EQ(sd.daclState(), DaclState::Null);

    // Unprotected null DACL: only what the parent gives.
    ASSERT_EQ(m_services.setDacl(file, nullptr, UNPROTECTED_DACL_SECURITY_INFORMATION),
              ERROR_SUCCESS);
    sd = *SecurityDescriptor::fromBytes(stored(file));
    EXPECT_FALSE(sd.control() & SE_DACL_PROTECTED);
    // The users entry arrives on the file with only the inherited flag.
    EXPECT_EQ(sd.dacl().entries(), QList<Ace>{Ace::allow(Sid::users(), 0x1200A9, I)});

    // Neither flag again: now unprotected, so the parent's entries are merged.
    const Acl mine({Ace::allow(Sid::guests(), 0x1, 0)});
    ASSERT_EQ(m_services.setDacl(file, &mine, DACL_SECURITY_INFORMATION), ERROR_SUCCESS);
    sd = *SecurityDescriptor::fromBytes(stored(file));
    // Two entries: the explicit guests entry and the parent's users entry.
    EXPECT_EQ(sd.dacl().count(), 2);

    // With nothing to inherit an unprotected null DACL stays null.
    const QString lonely = makeFile(QStringLiteral("lonely"));
    // m_folder, lonely's parent, gets an empty DACL, so there is nothing to inherit.
    store(m_folder, described(Sid::administrators(), Sid::administrators(), Acl()));
    ASSERT_EQ(m_services.setDacl(lonely, nullptr, UNPROTECTED_DACL_SECURITY_INFORMATION),
              ERROR_SUCCESS);
    EXPECT_EQ(SecurityDescriptor::fromBytes(stored(lonely))->daclState(), DaclState::Null);
}

TEST_F(NtfsSecurity, InheritanceSourceFindsWhereAnEntryIsSet)
{
    // a (explicit entries) / b (inherited copies, plus one explicit) / c / file
    const QString a = makeFolder(QStringLiteral("a"));
    const QString b = makeFolder(QStringLiteral("a/b"));
    const QString c = makeFolder(QStringLiteral("a/b/c"));
    const QString file = makeFile(QStringLiteral("a/b/c/file"));
    const Sid adm = Sid::administrators();
    const Ace users = Ace::allow(Sid::users(), 0x1200A9, OI | CI);
    const Ace creator = Ace::allow(Sid::creatorOwner(), GENERIC_ALL, OI | CI | IO);
    const Ace guests = Ace::deny(Sid::guests(), 0x1, OI | CI);
    store(a, described(adm, adm, Acl({users, creator})));
    store(b, described(adm, adm,
                       Acl({guests, Ace::allow(Sid::users(), 0x1200A9, OI | CI | I),
                            Ace::allow(adm, FILE_ALL_ACCESS, I),
                            Ace::allow(Sid::creatorOwner(), GENERIC_ALL, OI | CI | IO | I)})));
    store(c, described(adm, adm,
                       Acl({Ace::deny(Sid::guests(), 0x1, OI | CI | I),
                            Ace::allow(Sid::users(), 0x1200A9, OI | CI | I),
                            Ace::allow(Sid::creatorOwner(), GENERIC_ALL, OI | CI | IO | I)})));
    const Sid owner = Sid::localSystem();
    const Acl fileDacl({Ace::allow(Sid::network(), 0x1, 0),    // explicit
                        Ace::deny(Sid::guests(), 0x1, I),      // set on b
                        Ace::allow(Sid::users(), 0x1200A9, I), // set on a
                        Ace::allow(owner, FILE_ALL_ACCESS, I), // CREATOR OWNER on a
                        Ace::allow(Sid::everyone(), 0x1, I)}); // nobody gives it
    store(file, described(owner, adm, fileDacl));

    QStringList sources;
    // There is one source per entry, in order. The source is empty for an explicit entry and for
    // one that no ancestor gives. Otherwise it is the nearest folder holding the entry explicitly,
    // so users is traced past b's inherited copy to a, and the owner's entry to a's CREATOR OWNER.
    ASSERT_EQ(m_services.getInheritanceSource(file, false, fileDacl, &sources), ERROR_SUCCESS);
    EXPECT_EQ(sources, (QStringList{QString(), b, a, a, QString()}));

    // A folder asks for its own kind of inheritance; the volume root ends the walk.
    const Acl folderDacl({Ace::allow(Sid::users(), 0x1200A9, OI | CI | I),
                          Ace::allow(Sid::everyone(), 0x1, OI | CI | I)});
    // For c, users traces to a and everyone has no source.
    ASSERT_EQ(m_services.getInheritanceSource(c, true, folderDacl, &sources), ERROR_SUCCESS);
    EXPECT_EQ(sources, (QStringList{a, QString()}));

    // A path whose folder does not exist gives PATH_NOT_FOUND.
    EXPECT_EQ(m_services.getInheritanceSource(m_folder + QStringLiteral("/x/y"), false, folderDacl,
                                              &sources),
              ERROR_PATH_NOT_FOUND);
}

// What ntfs-3g does by itself without a user-mapping file, which the account rules follow.
TEST_F(NtfsSecurity, RootCreatesFilesOwnedByAdministrators)
{
    // The file is created by this process; its owner must match the SID that userForUid maps uid 0
    // to.
    const QString file = makeFile(QStringLiteral("mine"));
    Sid owner;
    ASSERT_EQ(m_services.getOwner(file, &owner), ERROR_SUCCESS);
    EXPECT_EQ(owner, Sid::administrators());
    EXPECT_EQ(owner, userForUid(0).sid);
}

// A descriptor far larger than the usual few hundred bytes comes back whole and unchanged.
TEST_F(NtfsSecurity, LargeDescriptorReadsWhole)
{
    const QString file = makeFile(QStringLiteral("big"));
    Acl dacl;
    // Uids 1000 to 2999 give 2000 entries; the size check below makes sure the descriptor really
    // exceeds 32 KiB.
    for (quint32 uid = 1000; uid < 3000; ++uid)
        dacl.append(Ace::allow(Sid::unixUser(uid), 0x1200A9, 0));
    const SecurityDescriptor sd = described(Sid::administrators(), Sid::users(), dacl);
    ASSERT_GT(sd.bytes().size(), 32 * 1024);
    store(file, sd);

    QByteArray bytes;
    // Both the DACL read and the owner read must return the whole large attribute.
    ASSERT_EQ(m_services.getFileDacl(file, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(SecurityDescriptor::fromBytes(bytes)->dacl(), dacl);
    Sid owner;
    ASSERT_EQ(m_services.getOwner(file, &owner), ERROR_SUCCESS);
    EXPECT_EQ(owner, Sid::administrators());
}

// Reads follow symbolic links: a link reads as the object it names, on whichever volume that
// lies; a dangling link reads as a missing file.
TEST_F(NtfsSecurity, ReadsFollowLinksAcrossVolumes)
{
    const QString ntfsFile = makeFile(QStringLiteral("target"));
    const SecurityDescriptor ntfsSd = described(Sid::localSystem(), Sid::administrators(),
                                                Acl({Ace::allow(Sid::users(), 0x1200A9, 0)}));
    store(ntfsFile, ntfsSd);

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    // The other end of the links has to lie off NTFS for the cross-volume cases.
    ASSERT_FALSE(volumes::isNtfs(other.path()));
    const QString posixFile = other.filePath(QStringLiteral("plain"));
    {
        QFile f(posixFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Mode 0644: read and write for the owner, read for group and others.
    ASSERT_TRUE(QFile::setPermissions(posixFile, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(posixFile).constData(), &st), 0);
    // The plain file's expected descriptor is built from its uid, gid and mode.
    const SecurityDescriptor posixSd = posixDescriptor(st.st_uid, st.st_gid, st.st_mode, false);

    const struct
    {
        QString link;
        QString target;
        SecurityDescriptor expected;
    } cases[] = {
        {other.filePath(QStringLiteral("to-ntfs")), ntfsFile, ntfsSd},
        {m_folder + QStringLiteral("/to-posix"), posixFile, posixSd},
        {m_folder + QStringLiteral("/to-ntfs"), ntfsFile, ntfsSd},
    };
    // There are three links: from the plain volume to NTFS, from NTFS to the plain file, and
    // within NTFS. Each must read as its target.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        ASSERT_TRUE(QFile::link(c.target, c.link));
        QByteArray dacl;
        ASSERT_EQ(m_services.getFileDacl(c.link, &dacl), ERROR_SUCCESS);
        // getFileDacl yields only the DACL part, so it is compared with the expected descriptor's
        // daclPart.
        EXPECT_EQ(dacl.toHex(), c.expected.daclPart().bytes().toHex());
        Sid owner;
        ASSERT_EQ(m_services.getOwner(c.link, &owner), ERROR_SUCCESS);
        EXPECT_EQ(owner, *c.expected.owner());
    }

    const QString dangling = m_folder + QStringLiteral("/dangling");
    ASSERT_TRUE(QFile::link(m_folder + QStringLiteral("/nothing"), dangling));
    QByteArray dacl;
    // A link to nothing reads as a missing file, while a missing folder on the way gives
    // PATH_NOT_FOUND.
    EXPECT_EQ(m_services.getFileDacl(dangling, &dacl), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(m_services.getFileDacl(m_folder + QStringLiteral("/no/such"), &dacl),
              ERROR_PATH_NOT_FOUND);
}

} // namespace
