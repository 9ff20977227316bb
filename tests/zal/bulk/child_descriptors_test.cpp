// The descriptors the tree apply writes, computed without a volume.
#include "zal/bulk/child_descriptors.h"

#include <gtest/gtest.h>

namespace {

using namespace zal;
using namespace zal::bulk;

// Owner and group of the descriptor being replaced; both must survive into the result unless a new
// owner is given.
const Sid kOwner = Sid::unixUser(3000);
const Sid kGroup = Sid::unixGroup(3000);

// Protected DACL with a single owner entry, plus the SACL auto-inherited bit. The test can then
// see protection cleared while the SACL bit stays.
SecurityDescriptor Current()
{
    SecurityDescriptor sd;
    sd.setOwner(kOwner);
    sd.setGroup(kGroup);
    sd.setDacl(Acl({Ace::allow(kOwner, FILE_ALL_ACCESS)}));
    sd.setControl(SE_DACL_PROTECTED | SE_SACL_AUTO_INHERITED);
    return sd;
}

// One entry passed to files and folders, one deny that is not passed on, and one inherit-only
// entry for the creator.
const Acl kParent({
    Ace::allow(Sid::users(), 0x1200A9, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
    Ace::deny(Sid::guests(), FILE_ALL_ACCESS), // not inheritable
    Ace::allow(Sid::creatorOwner(), GENERIC_ALL,
               OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE),
});

struct InheritCase
{
    const char* name;
    std::optional<Acl> parent;
    bool isContainer;
    std::optional<Sid> newOwner;
    QList<Ace> expected;
};

class InheritingDescriptorTest : public ::testing::TestWithParam<InheritCase>
{};

TEST_P(InheritingDescriptorTest, KeepsOnlyWhatTheParentPassesOn)
{
    const InheritCase& c = GetParam();
    const SecurityDescriptor sd =
        InheritingDescriptor(Current(), c.parent, c.isContainer, c.newOwner);
    // With no new owner, the current owner is kept.
    EXPECT_EQ(sd.owner(), c.newOwner.value_or(kOwner));
    EXPECT_EQ(sd.group(), kGroup);
    EXPECT_EQ(sd.daclState(), DaclState::Present);
    EXPECT_EQ(sd.dacl().entries(), c.expected);
    // Protection off, auto-inherited on; bits of other parts stay.
    EXPECT_EQ(sd.control(),
              SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED | SE_SACL_AUTO_INHERITED);
}

// A file keeps the Users entry with only INHERITED_ACE, and the creator entry becomes its owner
// with FILE_ALL_ACCESS; the deny entry is dropped. A folder keeps the propagation flags, gets
// Administrators as owner and keeps the inherit-only entry. With no parent list, the DACL is
// present but empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, InheritingDescriptorTest,
    ::testing::Values(InheritCase{"file_keeps_its_owner",
                                  kParent,
                                  false,
                                  std::nullopt,
                                  {Ace::allow(Sid::users(), 0x1200A9, INHERITED_ACE),
                                   Ace::allow(kOwner, FILE_ALL_ACCESS, INHERITED_ACE)}},
                      InheritCase{
                          "folder_made_administrators",
                          kParent,
                          true,
                          Sid::administrators(),
                          {Ace::allow(Sid::users(), 0x1200A9,
                                      OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERITED_ACE),
                           Ace::allow(Sid::administrators(), FILE_ALL_ACCESS, INHERITED_ACE),
                           Ace::allow(Sid::creatorOwner(), GENERIC_ALL,
                                      OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE |
                                          INHERIT_ONLY_ACE | INHERITED_ACE)}},
                      InheritCase{"parent_without_list", std::nullopt, false, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopiedDaclDescriptorTest, TakesTheSourcesDaclBytesAndBitsOnly)
{
    // The allocated size of 1024 puts padding after the entries; the copy must reproduce those
    // bytes exactly.
    SecurityDescriptor padded;
    Acl list({Ace::allow(Sid::everyone(), FILE_ALL_ACCESS, INHERITED_ACE)});
    list.setAllocatedSize(1024);
    padded.setDacl(list);
    padded.setControl(SE_DACL_AUTO_INHERITED);
    // A null, protected DACL with an Administrators owner. The owner must not be copied over.
    SecurityDescriptor nullProtected;
    nullProtected.setNullDacl();
    nullProtected.setControl(SE_DACL_PROTECTED);
    nullProtected.setOwner(Sid::administrators());

    for (const SecurityDescriptor& source : {padded, nullProtected}) {
        const SecurityDescriptor sd = CopiedDaclDescriptor(Current(), source);
        // The DACL part comes from the source byte for byte, while owner, group and the SACL bit
        // stay those of the current descriptor.
        EXPECT_EQ(sd.daclPart().bytes(), source.daclPart().bytes());
        EXPECT_EQ(sd.owner(), kOwner);
        EXPECT_EQ(sd.group(), kGroup);
        EXPECT_TRUE(sd.control() & SE_SACL_AUTO_INHERITED);
    }
}

} // namespace
