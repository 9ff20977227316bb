/*
 * Tests three parts of the DACL code. CanonicalizeAcl reorders an ACL in place into explicit
 * denies, explicit allows, inherited denies and inherited allows, and keeps object entries beside
 * their plain kind; the cases show how an entry of another type affects the order.
 * BuildTrusteeAceDescriptor turns old descriptor bytes plus one trustee entry into new bytes and
 * reports Built, OldDescriptorUnreadable or NewDescriptorInvalid. QuickSetEntryFor maps each
 * quick-set kind to a fixed entry type and mask.
 */
#include "zal/platform/security_descriptor.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/quick_set.h"

#include <gtest/gtest.h>

namespace {

using namespace zal;

// An object entry (type 5 or 6) without GUIDs: header, mask, object flags 0, SID.
Ace ObjectAce(quint8 type, quint8 flags, const Sid& sid)
{
    // Builds the bytes by hand: a 4-byte header with the size little-endian in bytes 2 and 3, the
    // 4-byte mask, 4 bytes of object flags, then the SID, which gives a size of 12 plus the SID
    // length.
    QByteArray bytes;
    const QByteArray sidBytes = sid.bytes();
    const quint16 size = quint16(12 + sidBytes.size());
    bytes.append(char(type));
    bytes.append(char(flags));
    bytes.append(char(size & 0xFF));
    bytes.append(char(size >> 8));
    bytes.append(QByteArray::fromHex("ff011f00")); // mask 0x1F01FF
    bytes.append(QByteArray(4, '\0'));             // no object type GUIDs
    bytes.append(sidBytes);
    // Dereferences the parse result directly, so these bytes have to parse.
    return *Ace::fromBytes(bytes);
}

// An entry of a type the canonical order does not know (system audit).
Ace OtherAce(const Sid& sid)
{
    // Starts from a plain allow's bytes and changes only the type byte, so size, mask and SID stay
    // those of the allow.
    QByteArray bytes = Ace::allow(sid, 0x1).bytes();
    bytes[0] = char(SYSTEM_AUDIT_ACE_TYPE);
    return *Ace::fromBytes(bytes);
}

// One entry per ordering class, plus a second inherited allow so that the relative order inside
// that class shows.
const Ace kDeny = Ace::deny(Sid::guests(), 0x1);
const Ace kAllow = Ace::allow(Sid::everyone(), GENERIC_ALL);
const Ace kInheritedDeny = Ace::deny(Sid::powerUsers(), 0x1, INHERITED_ACE);
const Ace kInheritedAllow1 = Ace::allow(Sid::users(), 0x1200A9, INHERITED_ACE);
const Ace kInheritedAllow2 = Ace::allow(Sid::administrators(), 0x1F01FF, INHERITED_ACE);

struct OrderCase
{
    const char* name;
    QList<Ace> before;
    QList<Ace> after;
};

class CanonicalOrder : public testing::TestWithParam<OrderCase>
{};

TEST_P(CanonicalOrder, ReordersInPlace)
{
    Acl acl(GetParam().before);
    // Every case, including the empty list, expects success; the entries are then compared in
    // order.
    ASSERT_TRUE(CanonicalizeAcl(&acl));
    EXPECT_EQ(acl.entries(), GetParam().after);
}

// In added_allow the two inherited allows come out as kInheritedAllow2, kInheritedAllow1, the
// reverse of their input order. In search_stops_at_other_type the deny stays behind the audit
// entry instead of moving to the front.
INSTANTIATE_TEST_SUITE_P(
    Entries, CanonicalOrder,
    testing::Values(
        // A new allow appended behind an explicit deny and two inherited allows.
        OrderCase{"added_allow",
                  {kDeny, kInheritedAllow1, kInheritedAllow2, kAllow},
                  {kDeny, kAllow, kInheritedAllow2, kInheritedAllow1}},
        OrderCase{"four_classes",
                  {kInheritedAllow1, kAllow, kInheritedDeny, kDeny},
                  {kDeny, kAllow, kInheritedDeny, kInheritedAllow1}},
        OrderCase{"object_entries_beside_their_kind",
                  {ObjectAce(ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, Sid::users()), kAllow,
                   ObjectAce(ACCESS_DENIED_OBJECT_ACE_TYPE, 0, Sid::users()), kDeny},
                  {kDeny, ObjectAce(ACCESS_DENIED_OBJECT_ACE_TYPE, 0, Sid::users()), kAllow,
                   ObjectAce(ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, Sid::users())}},
        // Other types go to the end, and a search that meets one appends there too.
        OrderCase{"other_type_appended",
                  {kAllow, OtherAce(Sid::everyone()), kDeny},
                  {kDeny, kAllow, OtherAce(Sid::everyone())}},
        OrderCase{"search_stops_at_other_type",
                  {OtherAce(Sid::everyone()), kDeny},
                  {OtherAce(Sid::everyone()), kDeny}},
        OrderCase{"empty", {}, {}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// --- the descriptor AddTrusteeAce writes --------------------------------------------------------

QByteArray DescriptorWith(const QList<Ace>& entries, quint8 revision = ACL_REVISION)
{
    // Serializes a descriptor that holds only a DACL; the revision parameter lets a test start
    // from an ACL_REVISION_DS list.
    SecurityDescriptor sd;
    sd.setDacl(Acl(entries, revision));
    return sd.bytes();
}

TEST(TrusteeAceDescriptor, NullDaclGivesOneProtectedEntry)
{
    SecurityDescriptor null;
    null.setNullDacl();
    QByteArray built;
    ASSERT_EQ(
        BuildTrusteeAceDescriptor(null.bytes(), Sid::everyone(), GENERIC_ALL, 0, 0x03, &built),
        TrusteeAceBuild::Built);
    // The output must parse again, with a present DACL that holds just the new entry with its 0x03
    // flags.
    const auto sd = SecurityDescriptor::fromBytes(built);
    ASSERT_TRUE(sd);
    ASSERT_EQ(sd->daclState(), DaclState::Present);
    EXPECT_EQ(sd->dacl().entries(), QList<Ace>{Ace::allow(Sid::everyone(), GENERIC_ALL, 0x03)});
    // Present, defaulted, protected, auto-inherited and its request bit.
    EXPECT_EQ(sd->control() & SE_DACL_CONTROL_BITS, 0x150C);
    // The null-DACL input has no owner, and none is added.
    EXPECT_FALSE(sd->owner());
    // The list is exactly as large as its entries.
    EXPECT_EQ(built.size(), 20 + 8 + 8 + Sid::everyone().length());
}

TEST(TrusteeAceDescriptor, KeepsOldEntriesAndRevision)
{
    const Ace object = ObjectAce(ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, Sid::users());
    QByteArray built;
    ASSERT_EQ(BuildTrusteeAceDescriptor(DescriptorWith({object, kInheritedAllow1}, ACL_REVISION_DS),
                                        Sid::guests(), 0x1, ACCESS_DENIED_ACE_TYPE, 0, &built),
              TrusteeAceBuild::Built);
    const auto sd = SecurityDescriptor::fromBytes(built);
    ASSERT_TRUE(sd);
    EXPECT_EQ(sd->dacl().revision(), ACL_REVISION_DS);
    // The deny lands ahead of the object and inherited entries, which keep their order, and the
    // old list's ACL_REVISION_DS revision survives.
    EXPECT_EQ(sd->dacl().entries(),
              (QList<Ace>{Ace::deny(Sid::guests(), 0x1), object, kInheritedAllow1}));
}

TEST(TrusteeAceDescriptor, OtherEntryTypesAddNothing)
{
    QByteArray built;
    // An audit type still reports Built, but the DACL comes back with only its old entry.
    ASSERT_EQ(BuildTrusteeAceDescriptor(DescriptorWith({kAllow}), Sid::guests(), 0x1,
                                        SYSTEM_AUDIT_ACE_TYPE, 0, &built),
              TrusteeAceBuild::Built);
    EXPECT_EQ(SecurityDescriptor::fromBytes(built)->dacl().entries(), QList<Ace>{kAllow});
}

TEST(TrusteeAceDescriptor, UnreadableOldOrOversizedNew)
{
    QByteArray built = "untouched";
    // Eight bytes that do not parse as a descriptor are refused before anything is built.
    EXPECT_EQ(BuildTrusteeAceDescriptor(QByteArray::fromHex("0100048014000000"), Sid::guests(), 1,
                                        0, 0, &built),
              TrusteeAceBuild::OldDescriptorUnreadable);
    // 2730 entries of 24 bytes fill an ACL to 65528 bytes; one more does not fit in 16 bits.
    const QList<Ace> full(2730, Ace::allow(Sid::administrators(), 0x1F01FF));
    const QByteArray old = DescriptorWith(full);
    // Makes sure the full 2730-entry descriptor itself serialized, so the failure below comes from
    // the added entry.
    ASSERT_FALSE(old.isEmpty());
    EXPECT_EQ(BuildTrusteeAceDescriptor(old, Sid::users(), 1, 0, 0, &built),
              TrusteeAceBuild::NewDescriptorInvalid);
    // Neither failure writes to the output argument.
    EXPECT_EQ(built, QByteArray("untouched"));
}

// --- quick-set kinds ----------------------------------------------------------------------------

TEST(QuickSetKinds, EntryOfEachKind)
{
    const struct
    {
        QuickSetKind kind;
        quint8 type;
        quint32 mask;
    } cases[] = {
        {QuickSetKind::Allow, 0, 0x10000000},
        {QuickSetKind::ReadOnly, 0, 0x800000A8},
        {QuickSetKind::Deny, 1, 0x10000000},
    };
    for (const auto& c : cases) {
        // Allow and ReadOnly both give type 0 and differ only in mask; Deny gives type 1.
        const auto entry = QuickSetEntryFor(c.kind);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->aceType, c.type);
        EXPECT_EQ(entry->mask, c.mask);
    }
    // A value outside the three named kinds gives no entry.
    EXPECT_FALSE(QuickSetEntryFor(QuickSetKind(3)));
}

} // namespace
