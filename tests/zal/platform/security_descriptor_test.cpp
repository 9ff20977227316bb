/*
 * Tests SecurityDescriptor's self-relative binary form. bytes() always writes the parts in one
 * fixed order. fromBytes accepts the parts at any offsets but rejects truncated or inconsistent
 * input. Both directions keep the three DACL states, raw SACL bytes and the allocated ACL size.
 * copyDaclFrom replaces the DACL part, and mapGenericFileRights turns generic rights into file
 * rights.
 */
#include "zal/platform/security_descriptor.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace zal;

namespace {

// Builds bytes from a hex literal for the fixtures.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

// Owner SYSTEM, group Administrators, DACL with one Everyone full-access entry; parts in the
// order DACL (20), owner (48), group (60): 76 bytes.
const char BaseHex[] = "01000480300000003c000000000000001400000002001c000100000000001400ff011f00"
                       "01010000000000010000000001010000000000051200000001020000000000052000000020"
                       "020000";

// The same content as BaseHex, built through the setters, so both directions can be checked
// against one value.
SecurityDescriptor baseDescriptor()
{
    SecurityDescriptor sd;
    sd.setOwner(Sid::localSystem());
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl({Ace::allow(Sid::everyone(), FILE_ALL_ACCESS)}));
    return sd;
}

TEST(SecurityDescriptor, WritesPartsInFixedOrder)
{
    EXPECT_EQ(baseDescriptor().bytes().toHex(), QByteArray(BaseHex));

    const auto parsed = SecurityDescriptor::fromBytes(hex(BaseHex));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, baseDescriptor());
    EXPECT_EQ(parsed->control(), 0x8004);
    EXPECT_EQ(parsed->daclState(), DaclState::Present);
}

TEST(SecurityDescriptor, ReadsPartsInAnyOrder)
{
    // Owner at 20, group at 32, DACL at 48: same content, written back in the fixed order.
    const QByteArray ownerFirst = hex("0100048014000000200000000000000030000000"
                                      "010100000000000512000000"
                                      "01020000000000052000000020020000"
                                      "02001c000100000000001400ff011f00010100000000000100000000");
    const auto parsed = SecurityDescriptor::fromBytes(ownerFirst);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, baseDescriptor());
    // Parsing keeps only the content, so writing it back moves the parts into the fixed order.
    EXPECT_EQ(parsed->bytes().toHex(), QByteArray(BaseHex));
}

TEST(SecurityDescriptor, DefaultRootDescriptorHasItsKnownSize)
{
    const Sid a = Sid::administrators(), s = Sid::localSystem(), au = Sid::authenticatedUsers(),
              u = Sid::users();
    SecurityDescriptor sd;
    // No owner or group is set, so the 204 bytes are the 20-byte header followed by a 184-byte
    // DACL.
    sd.setDacl(Acl({Ace::allow(a, 0x1F01FF), Ace::allow(a, 0x10000000, 0x0B),
                    Ace::allow(s, 0x1F01FF), Ace::allow(s, 0x10000000, 0x0B),
                    Ace::allow(au, 0x1301BF), Ace::allow(au, 0xE0010000, 0x0B),
                    Ace::allow(u, 0x1200A9), Ace::allow(u, 0xA0000000, 0x0B)}));
    sd.setControl(0x8404);
    const QByteArray bytes = sd.bytes();
    EXPECT_EQ(bytes.size(), 204);
    EXPECT_EQ(bytes.left(28).toHex(), QByteArray("0100048400000000000000000000000014000000"
                                                 "0200b80008000000"));
    EXPECT_EQ(*SecurityDescriptor::fromBytes(bytes), sd);
}

TEST(SecurityDescriptor, DaclStates)
{
    SecurityDescriptor sd;
    // A null DACL and a removed (absent) DACL are separate states, and each must survive a round
    // trip.
    sd.setNullDacl();
    EXPECT_EQ(sd.bytes().toHex(), QByteArray("0100048000000000000000000000000000000000"));
    EXPECT_EQ(SecurityDescriptor::fromBytes(sd.bytes())->daclState(), DaclState::Null);

    sd.removeDacl();
    EXPECT_EQ(sd.bytes().toHex(), QByteArray("0100008000000000000000000000000000000000"));
    // A DACL offset without SE_DACL_PRESENT is ignored.
    EXPECT_EQ(
        SecurityDescriptor::fromBytes(hex("0100008000000000000000000000000014000000"))->daclState(),
        DaclState::Absent);

    // The empty 1024-byte ACL keeps its size through a round trip.
    Acl empty;
    // The allocated size is kept even with no entries: the serialized ACL fills all 1024 bytes,
    // and parsing preserves that size, so writing back gives identical bytes.
    empty.setAllocatedSize(1024);
    sd.setDacl(empty);
    const QByteArray bytes = sd.bytes();
    EXPECT_EQ(bytes.size(), 20 + 1024);
    const auto parsed = SecurityDescriptor::fromBytes(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->daclState(), DaclState::Present);
    EXPECT_TRUE(parsed->dacl().isEmpty());
    EXPECT_EQ(parsed->bytes(), bytes);
}

TEST(SecurityDescriptor, CarriesSaclAndDaclBits)
{
    // SACL with one audit entry at 20, DACL at 48, owner 76, group 88.
    const QByteArray withSacl = hex("010014804c00000058000000140000003000000002001c000100000002"
                                    "4014000000010001010000000000010000000002001c00010000000000"
                                    "1400ff011f000101000000000001000000000101000000000005120000"
                                    "0001020000000000052000000020020000");
    // The SACL is kept as raw bytes and written back unchanged, so the whole input round-trips
    // byte for byte.
    const auto parsed = SecurityDescriptor::fromBytes(withSacl);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->hasSacl());
    EXPECT_EQ(parsed->saclBytes().size(), 28);
    EXPECT_EQ(parsed->bytes(), withSacl);

    SecurityDescriptor protectedDacl;
    protectedDacl.setControl(SE_SELF_RELATIVE | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED |
                             SE_DACL_AUTO_INHERIT_REQ);
    protectedDacl.setDacl(Acl());
    // copyDaclFrom takes the source's DACL and its DACL control bits but leaves the SACL, owner
    // and group of the target alone.
    SecurityDescriptor target = *parsed;
    target.copyDaclFrom(protectedDacl);
    EXPECT_EQ(target.control(), 0x9514); // SACL bit kept, DACL bits replaced
    EXPECT_TRUE(target.hasSacl());
    EXPECT_EQ(target.owner(), Sid::localSystem());
    EXPECT_EQ(target.daclPart().bytes().toHex(),
              QByteArray("0100049500000000000000000000000014000000"
                         "0200080000000000"));
}

TEST(SecurityDescriptor, RejectsMalformedInput)
{
    const QByteArray base = hex(BaseHex);
    const struct
    {
        const char* name;
        qsizetype at;
        const char* patch;
    } cases[] = {
        {"revision 0", 0, "00"},
        {"revision 2", 0, "02"},
        {"absolute form", 2, "0400"},
        {"owner offset at the end", 4, "4c000000"},
        {"owner offset far past the end", 4, "ffffffff"},
        {"owner offset into the header", 4, "04000000"},
        {"owner SID running past the end", 4, "44000000"},
        {"group offset past the end", 8, "00010000"},
        {"group SID running past the end", 8, "48000000"},
        {"DACL offset past the end", 16, "50000000"},
        {"DACL header running past the end", 16, "48000000"},
        {"DACL offset into the header", 16, "08000000"},
        {"SACL present, offset past the end", 2,
         "148030000000"
         "3c000000"
         "50000000"},
        {"AclSize larger than the data", 22, "0001"},
        {"AclSize below the header", 22, "0400"},
        {"AceCount lying", 24, "0200"},
        {"AceSize 0", 30, "0000"},
        {"AceSize overflowing", 30, "fcff"},
        {"AceSize unaligned", 30, "1500"},
        {"entry SID claims 15 sub-authorities", 37, "0f"},
    };
    // Each case overwrites bytes starting at the given offset with the patch; the hex text holds
    // two characters per byte. The DACL starts at 20, so 22 is its AclSize, 24 its AceCount and 30
    // the first entry's AceSize. For example, "AceCount lying" writes 2 where only one entry
    // follows.
    for (const auto& c : cases) {
        QByteArray bad = base;
        bad.replace(c.at, qstrlen(c.patch) / 2, hex(c.patch));
        EXPECT_FALSE(SecurityDescriptor::fromBytes(bad)) << c.name;
    }
    // Every prefix shorter than the full descriptor must fail, down to zero bytes.
    for (qsizetype n = 0; n < base.size(); ++n)
        EXPECT_FALSE(SecurityDescriptor::fromBytes(base.first(n))) << "truncated to " << n;
}

// Random damage must never read outside the data (run under AddressSanitizer), and whatever
// parses must write back to bytes that parse to the same value.
TEST(SecurityDescriptor, SurvivesRandomDamage)
{
    // A fixed seed keeps every run the same, so a failure can be repeated.
    QRandomGenerator rng(20240601);
    const QByteArray base = baseDescriptor().bytes();
    for (int i = 0; i < 20000; ++i) {
        QByteArray bad = base;
        // One to four random bytes are overwritten, and one try in four also cuts the data short.
        const int flips = 1 + rng.bounded(4);
        for (int f = 0; f < flips; ++f)
            bad[rng.bounded(int(bad.size()))] = char(rng.bounded(256));
        if (rng.bounded(4) == 0)
            bad.truncate(rng.bounded(int(bad.size())));
        // A copy of exactly the damaged size, so reads past it are caught.
        const QByteArray exact(bad.constData(), bad.size());
        if (const auto sd = SecurityDescriptor::fromBytes(exact)) {
            // Whatever parses must write out bytes that parse again to an equal value.
            const auto again = SecurityDescriptor::fromBytes(sd->bytes());
            ASSERT_TRUE(again) << exact.toHex().constData();
            EXPECT_EQ(*again, *sd);
        }
    }
}

TEST(SecurityDescriptor, GenericFileMapping)
{
    // Generic bits are replaced by file rights, and specific bits such as DELETE pass through.
    // 0x1F01FF has no generic bits and stays the same.
    EXPECT_EQ(mapGenericFileRights(GENERIC_ALL), FILE_ALL_ACCESS);
    EXPECT_EQ(mapGenericFileRights(GENERIC_READ | GENERIC_EXECUTE), 0x1200A9u);
    EXPECT_EQ(mapGenericFileRights(GENERIC_WRITE | DELETE), 0x130116u);
    EXPECT_EQ(mapGenericFileRights(0x1F01FF), 0x1F01FFu);
}

} // namespace
