/*
 * Checks the stored default security descriptors against entry lists written out here. Each case
 * rebuilds a descriptor from allow entries and a control word, and its serialized bytes must equal
 * the stored resource exactly. The stored bytes must also parse back with the same control and
 * with no owner, group or SACL. A last test ties the process-wide DefaultDescriptors() set to the
 * same resources.
 */
#include "zal/platform/security_descriptor.h"
#include "zal/res/default_descriptors.h"
#include "zal/security/default_descriptors.h"

#include <gtest/gtest.h>

namespace {

using namespace zal;

// One allow entry of a default DACL; the cases hold no deny entries, since every one is built with
// Ace::allow.
struct Entry
{
    Sid trustee;
    quint32 mask;
    quint8 flags;
};

// name becomes the test name, id selects the resource, size is its expected byte length, control
// is the descriptor's control word, and entries lists the DACL in stored order.
struct DescriptorCase
{
    const char* name;
    int id;
    qsizetype size;
    quint16 control;
    QList<Entry> entries;
};

class DefaultDescriptor : public testing::TestWithParam<DescriptorCase>
{};

// The stored bytes are what the descriptor serializer makes of the documented entries.
TEST_P(DefaultDescriptor, RebuildsFromItsEntries)
{
    const DescriptorCase& c = GetParam();
    Acl acl;
    // Appended in the listed order, because the comparison below is byte for byte.
    for (const Entry& e : c.entries)
        acl.append(Ace::allow(e.trustee, e.mask, e.flags));
    SecurityDescriptor sd;
    sd.setDacl(acl);
    sd.setControl(c.control);

    const QByteArrayView stored = LoadResData(c.id);
    // Checking the size first reports a length mismatch as two plain numbers.
    EXPECT_EQ(stored.size(), c.size);
    // Both sides go through hex strings, so a mismatch prints readable text.
    EXPECT_EQ(sd.bytes().toHex().toStdString(), stored.toByteArray().toHex().toStdString());

    const auto parsed = SecurityDescriptor::fromBytes(stored);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->control(), c.control);
    EXPECT_FALSE(parsed->owner());
    EXPECT_FALSE(parsed->group());
    EXPECT_FALSE(parsed->hasSacl());
}

// The short names keep the entry rows of the table below compact.
const Sid kA = Sid::administrators();
const Sid kS = Sid::localSystem();
const Sid kAU = Sid::authenticatedUsers();
const Sid kU = Sid::users();
const Sid kCO = Sid::creatorOwner();
const Sid kTI = Sid::trustedInstaller();

// The sizes follow from the entries. For root, the 20-byte header, the 8-byte ACL header and eight
// entries of 8 bytes plus their SID (16 bytes for Administrators and Users, 12 for System and
// Authenticated Users) give 20 + 8 + 48 + 40 + 40 + 48 = 204.
INSTANTIATE_TEST_SUITE_P(Resources, DefaultDescriptor,
                         testing::Values(DescriptorCase{"root",
                                                        RcDataId::RootDescriptor,
                                                        204,
                                                        0x8404,
                                                        {{kA, 0x1F01FF, 0},
                                                         {kA, 0x10000000, 0x0B},
                                                         {kS, 0x1F01FF, 0},
                                                         {kS, 0x10000000, 0x0B},
                                                         {kAU, 0x1301BF, 0},
                                                         {kAU, 0xE0010000, 0x0B},
                                                         {kU, 0x1200A9, 0},
                                                         {kU, 0xA0000000, 0x0B}}},
                                         DescriptorCase{"windows_drive_root",
                                                        RcDataId::WindowsDriveRootDescriptor,
                                                        180,
                                                        0x9404,
                                                        {{kA, 0x1F01FF, 0},
                                                         {kA, 0x10000000, 0x0B},
                                                         {kS, 0x1F01FF, 0},
                                                         {kS, 0x10000000, 0x0B},
                                                         {kU, 0x1200A9, 0x03},
                                                         {kAU, 0xE0010000, 0x0B},
                                                         {kAU, 0x4, 0}}},
                                         DescriptorCase{"system_folder",
                                                        RcDataId::SystemFolderDescriptor,
                                                        264,
                                                        0x9404,
                                                        {{kTI, 0x1F01FF, 0},
                                                         {kTI, 0x10000000, 0x0A},
                                                         {kS, 0x1301BF, 0},
                                                         {kS, 0x10000000, 0x0B},
                                                         {kA, 0x1301BF, 0},
                                                         {kA, 0x10000000, 0x0B},
                                                         {kU, 0x1200A9, 0},
                                                         {kU, 0xA0000000, 0x0B},
                                                         {kCO, 0x10000000, 0x0B}}}),
                         [](const testing::TestParamInfo<DescriptorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DefaultDescriptors, ProcessWideCopiesOfTheResources)
{
    const DefaultDescriptorSet& set = DefaultDescriptors();
    // Each field of the shared set must equal its resource's bytes.
    EXPECT_EQ(set.root, LoadResData(RcDataId::RootDescriptor).toByteArray());
    EXPECT_EQ(set.systemFolder, LoadResData(RcDataId::SystemFolderDescriptor).toByteArray());
    EXPECT_EQ(set.windowsDriveRoot,
              LoadResData(RcDataId::WindowsDriveRootDescriptor).toByteArray());
    // An id with no stored data yields an empty view.
    EXPECT_TRUE(LoadResData(184).isEmpty());
}

} // namespace
