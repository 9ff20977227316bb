// Owners and entries named by the accounts of a Windows installation on the volume, and a quick
// set for such an account chosen by name.
#include "tests/support/ntfs_volume.h"
#include "tests/zal/security/raw_descriptor.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/windows_accounts.h"
#include "zal/security/account_names.h"
#include "zal/security/ace_reader.h"
#include "zal/security/quick_set.h"
#include "zal/tools/windows_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace zal;

// Builds one small NTFS volume per suite with a Windows installation layout written onto it, so
// the expected names come from the layout set up here.
class WindowsAccountNames : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QString error;
        // create returns ownership in a unique pointer, and release hands it to the static pointer
        // that TearDownTestSuite deletes. If creation fails, the suite still runs and SetUp stops
        // each test.
        s_volume = testsupport::NtfsVolume::create(8, &error).release();
        if (!s_volume)
            return;
        s_spec.machineName = QStringLiteral("NAMES-PC");
        // These are the three domain sub-authorities of the machine; local() appends a RID to
        // them.
        s_spec.domain[0] = 2901234567u;
        s_spec.domain[1] = 1234567;
        s_spec.domain[2] = 3456789012u;
        s_spec.users = {{QStringLiteral("Gwen"), 1001}, {QStringLiteral("Hugo"), 1002}};
        s_spec.aliases = {{QStringLiteral("Editors"), 1003}};
        // A profile for a SID outside the machine domain. Its account is named from the profile
        // path, which gives NAMES-PC\ivo below.
        s_spec.profiles = {{QStringLiteral("S-1-5-21-77-88-99-1107"), "C:\\Users\\ivo"}};
        if (!tools::writeWindowsFolder(s_volume->mountPoint(), s_spec, &error))
            ADD_FAILURE() << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_volume;
        s_volume = nullptr;
    }
    void SetUp() override
    {
        // The check is repeated per test because a failed volume creation in SetUpTestSuite can
        // only return.
        REQUIRE_NTFS_VOLUME();
        ASSERT_TRUE(s_volume);
    }

    // For example, local(1001) is S-1-5-21-2901234567-1234567-3456789012-1001, which the layout
    // names Gwen.
    static Sid local(quint32 rid)
    {
        return Sid(5, {21, s_spec.domain[0], s_spec.domain[1], s_spec.domain[2], rid});
    }

    // A file on the volume with the given owner and entries.
    static QString file(const QString& name, const Sid& owner, const QList<Ace>& entries)
    {
        // The descriptor is written straight into the file's attribute without going through the
        // engine. An empty return tells the caller that some step failed.
        const QString path = s_volume->path(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        SecurityDescriptor sd;
        sd.setOwner(owner);
        sd.setGroup(Sid::administrators());
        sd.setDacl(Acl(entries));
        if (!testsecurity::WriteDescriptorAttribute(path, sd.bytes()).isEmpty())
            return {};
        return path;
    }

    static inline testsupport::NtfsVolume* s_volume = nullptr;
    static inline tools::WindowsFolderLayout s_spec;
};

TEST_F(WindowsAccountNames, OwnersAndEntriesShowTheirNames)
{
    const Sid ivo = *Sid::fromString(u"S-1-5-21-77-88-99-1107");
    const Sid unknown = local(1999);
    const QString path = file(QStringLiteral("named.txt"), local(1001),
                              {Ace::allow(local(1002), 0x1F01FF), Ace::deny(local(1003), 0x1),
                               Ace::allow(ivo, 0x1200A9), Ace::allow(unknown, 0x1200A9)});
    ASSERT_FALSE(path.isEmpty());

    // Owner 1001 resolves through the users list, with the machine name as its domain.
    EXPECT_EQ(GetOwnerName(path), QStringLiteral("NAMES-PC\\Gwen"));
    AceRecordList records;
    // ReadAceRecords returns the number of records, one per stored entry in stored order.
    ASSERT_EQ(ReadAceRecords(path, std::nullopt, false, &records), 4);
    QStringList names;
    for (const AceRecord& r : records)
        names.append(r.name);
    // A SID with no account and no profile keeps its string form in the list.
    EXPECT_EQ(names, (QStringList{"NAMES-PC\\Hugo", "NAMES-PC\\Editors", "NAMES-PC\\ivo",
                                  "S-1-5-21-2901234567-1234567-3456789012-1999"}));

    const QString orphan = file(QStringLiteral("orphan.txt"), unknown, {});
    ASSERT_FALSE(orphan.isEmpty());
    // An owner that names no account gives an empty name, unlike a list entry, which falls back to
    // the SID string.
    EXPECT_EQ(GetOwnerName(orphan), QString());
}

TEST_F(WindowsAccountNames, QuickSetForATypedNameWritesItsSid)
{
    struct Case
    {
        const char* typed;
        Sid expected;
    };
    // Names match regardless of case, with or without the machine prefix, and an account known
    // only by its profile is found by its folder name.
    const Case cases[] = {
        {"Hugo", local(1002)},
        {"names-pc\\gwen", local(1001)},
        {"EDITORS", local(1003)},
        {"ivo", *Sid::fromString(u"S-1-5-21-77-88-99-1107")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The case's index in the array gives each case a distinct file.
        const QString path = file(QStringLiteral("quick-%1.txt").arg(&c - cases),
                                  Sid::administrators(), {Ace::allow(Sid::everyone(), 0x1F01FF)});
        ASSERT_FALSE(path.isEmpty());
        // ReadOnly with scope 0 replaces the Everyone entry with exactly one entry, and that
        // entry's SID shows what the typed name resolved to.
        ASSERT_TRUE(QuickSet(path, QString::fromUtf8(c.typed), QuickSetKind::ReadOnly, 0));
        const auto sd = SecurityDescriptor::fromBytes(testsecurity::ReadDescriptorAttribute(path));
        ASSERT_TRUE(sd);
        ASSERT_EQ(sd->dacl().count(), 1);
        EXPECT_EQ(sd->dacl().entries().first().sid(), c.expected);
    }
}

} // namespace
