/*
 * Checks the binary form of access control entries and lists by comparing exact serialized bytes,
 * parsing and reserializing to get the same result, and rejecting malformed input. Ace::fromBytes
 * and Acl::fromBytes can report how many bytes they consumed, so data after an entry is left
 * unread. Acl keeps its allocated size separate from the bytes in use, so a list read from a
 * larger buffer is written back unchanged. The malformed cases patch or truncate a known-good
 * buffer so that each one breaks a single rule.
 */
#include "zal/platform/acl.h"

#include <gtest/gtest.h>

using namespace zal;

namespace {

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

TEST(Ace, AllowAndDenyRoundTrip)
{
    const Ace allow = Ace::allow(Sid::everyone(), 0x1F01FF, 0x03);
    EXPECT_EQ(allow.bytes().toHex(), QByteArray("00031400ff011f00010100000000000100000000"));
    const Ace deny = Ace::deny(Sid::administrators(), GENERIC_ALL, 0x0B);
    EXPECT_EQ(deny.bytes().toHex(), QByteArray("010b18000000001001020000000000052000000020020000"));

    for (const Ace& ace : {allow, deny}) {
        qsizetype used = 0;
        // Four trailing 0xff bytes are appended so the parser has to stop at the entry's own size,
        // and used must equal size(), not the length of the buffer.
        const auto parsed = Ace::fromBytes(ace.bytes() + hex("ffffffff"), &used);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, ace);
        EXPECT_EQ(used, ace.size());
    }
}

TEST(Ace, KeepsPaddingAndUnknownTypes)
{
    // Allow entry with AceSize 24 for a 12-byte SID: four bytes of padding kept.
    const QByteArray padded = hex("00001800ff011f00010100000000000100000000aabbccdd");
    const auto p = Ace::fromBytes(padded);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sid(), Sid::everyone());
    EXPECT_EQ(p->bytes(), padded);

    // Allowed-object entry (type 5), ObjectType GUID present (flags 1), SID after the GUID.
    const QByteArray object = hex("0502280010000000010000000102030405060708090a0b0c0d0e0f10"
                                  "010100000000000512000000");
    auto o = Ace::fromBytes(object);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->type(), ACCESS_ALLOWED_OBJECT_ACE_TYPE);
    EXPECT_EQ(o->mask(), 0x10u);
    EXPECT_EQ(o->sid(), Sid::localSystem());
    EXPECT_EQ(o->bytes(), object);
    // Changing the mask of an object entry must rewrite only the mask and leave the GUID and SID
    // that follow readable, as the reparse shows.
    o->setMask(0x20);
    EXPECT_EQ(Ace::fromBytes(o->bytes())->mask(), 0x20u);
}

TEST(Ace, RejectsMalformed)
{
    const struct
    {
        const char* name;
        const char* hex;
    } cases[] = {
        {"shorter than header and mask", "00001400ff01"},
        {"AceSize 0", "00000000ff011f00010100000000000100000000"},
        {"AceSize 4", "00000400ff011f00010100000000000100000000"},
        {"AceSize not a multiple of 4", "00001300ff011f00010100000000000100000000"},
        {"AceSize past the data", "00001800ff011f00010100000000000100000000"},
        {"SID longer than AceSize", "00001000ff011f00010100000000000100000000"},
        {"SID with 15 sub-authorities in 20 bytes", "00001400ff011f00010f00000000000100000000"},
        {"SID revision 2", "00001400ff011f00020100000000000100000000"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Ace::fromBytes(hex(c.hex))) << c.name;
}

TEST(Acl, RoundTripKeepsAllocatedSize)
{
    Acl acl({Ace::allow(Sid::users(), 0x1200A9, 0x03), Ace::deny(Sid::guests(), 0x1)});
    // bytesInUse counts the 8-byte list header plus both entries, 8 + 24 + 24 = 56, whatever size
    // is allocated.
    EXPECT_EQ(acl.bytesInUse(), 8 + 24 + 24);
    const QByteArray exact = acl.bytes();
    EXPECT_EQ(exact.toHex(),
              QByteArray("020038000200000000031800a90012000102000000000005200000002102"
                         "0000010018000100000001020000000000052000000022020000"));
    // bytes(4096) pads the list to 4096 bytes. Parsing reports all 4096 as used and keeps that as
    // allocatedSize, so bytes() with no argument reproduces the padded buffer.
    const QByteArray roomy = acl.bytes(4096);
    ASSERT_EQ(roomy.size(), 4096);
    qsizetype used = 0;
    const auto parsed = Acl::fromBytes(roomy, &used);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(used, 4096);
    EXPECT_EQ(parsed->allocatedSize(), 4096);
    EXPECT_EQ(*parsed, acl);
    EXPECT_EQ(parsed->bytes(), roomy); // written back as read

    // An empty list can also carry an allocated size, and only its 8 header bytes are checked
    // here.
    const QByteArray empty1024 = Acl().bytes(1024);
    EXPECT_EQ(empty1024.size(), 1024);
    EXPECT_EQ(empty1024.left(8).toHex(), QByteArray("0200000400000000"));
}

TEST(Acl, RejectsMalformed)
{
    // One Everyone entry: header (AclSize 0x1c, AceCount 1) + 20-byte entry.
    const QByteArray good = hex("02001c0001000000"
                                "00001400ff011f00010100000000000100000000");
    ASSERT_TRUE(Acl::fromBytes(good));
    const struct
    {
        const char* name;
        qsizetype at;
        const char* patch;
    } cases[] = {
        {"revision 1", 0, "01"},
        {"revision 5", 0, "05"},
        {"AclSize below header", 2, "0400"},
        {"AclSize past the data", 2, "2000"},
        {"AclSize not aligned", 2, "1b00"},
        {"AceCount lying", 4, "0200"},
        {"AceCount huge", 4, "ffff"},
        {"AceSize 0", 10, "0000"},
        {"AceSize overflowing the list", 10, "fcff"},
        {"AceSize past AclSize", 10, "1800"},
    };
    for (const auto& c : cases) {
        QByteArray bad = good;
        // replace overwrites qstrlen(patch)/2 bytes starting at offset at, so "0400" at 2 changes
        // exactly two bytes and the buffer keeps its length.
        bad.replace(c.at, qstrlen(c.patch) / 2, hex(c.patch));
        EXPECT_FALSE(Acl::fromBytes(bad)) << c.name;
    }
    // Every proper prefix of the good list, from 0 bytes up to one byte short of the whole, must
    // be rejected.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Acl::fromBytes(good.first(n))) << "truncated to " << n;
}

} // namespace
