/*
 * Tests storedForm, which rewrites an ACL as it is stored. Generic rights on an effective entry
 * become file rights. An entry that both applies and propagates is split into a mapped effective
 * copy and an inherit-only copy that keeps the original rights and flags. needsStoredForm reports
 * whether the rewrite would change anything, and the rewrite changes nothing when applied twice.
 */
#include "zal/platform/stored_form.h"

#include <gtest/gtest.h>

using namespace zal;

namespace {

// Short aliases for the inheritance flag bits.
constexpr quint8 OI = OBJECT_INHERIT_ACE, CI = CONTAINER_INHERIT_ACE, NP = NO_PROPAGATE_INHERIT_ACE,
                 IO = INHERIT_ONLY_ACE, I = INHERITED_ACE;

struct StoredCase
{
    const char* name;
    Ace written;
    QList<Ace> stored;
};

TEST(StoredForm, EntriesAsWindowsStoresThem)
{
    const Sid e = Sid::everyone(), users = Sid::users();
    // Example, "propagating entry split": GENERIC_ALL with OI|CI becomes FILE_ALL_ACCESS with no
    // flags, followed by GENERIC_ALL with OI|CI|IO. Entries that are already inherit-only, or that
    // hold only specific rights, are left as written, and the inherited mark is copied onto both
    // halves.
    const StoredCase cases[] = {
        {"generic all, this object only",
         Ace::allow(e, GENERIC_ALL),
         {Ace::allow(e, FILE_ALL_ACCESS)}},
        {"generic read + specific bits",
         Ace::allow(users, GENERIC_READ | FILE_EXECUTE | FILE_READ_ATTRIBUTES | FILE_READ_EA),
         {Ace::allow(users, 0x1200A9)}},
        {"generic write", Ace::deny(e, GENERIC_WRITE), {Ace::deny(e, FILE_GENERIC_WRITE)}},
        {"generic execute", Ace::allow(e, GENERIC_EXECUTE), {Ace::allow(e, FILE_GENERIC_EXECUTE)}},
        {"propagating entry split",
         Ace::allow(e, GENERIC_ALL, OI | CI),
         {Ace::allow(e, FILE_ALL_ACCESS), Ace::allow(e, GENERIC_ALL, OI | CI | IO)}},
        {"no-propagate kept on the inherit-only copy",
         Ace::deny(e, GENERIC_READ | DELETE, CI | NP),
         {Ace::deny(e, FILE_GENERIC_READ | DELETE),
          Ace::deny(e, GENERIC_READ | DELETE, CI | NP | IO)}},
        {"inherited entry keeps its mark on both",
         Ace::allow(users, GENERIC_ALL, OI | I),
         {Ace::allow(users, FILE_ALL_ACCESS, I), Ace::allow(users, GENERIC_ALL, OI | IO | I)}},
        {"inherit-only stays",
         Ace::deny(e, GENERIC_ALL, OI | CI | IO),
         {Ace::deny(e, GENERIC_ALL, OI | CI | IO)}},
        {"specific rights stay",
         Ace::allow(e, FILE_ALL_ACCESS, OI | CI),
         {Ace::allow(e, FILE_ALL_ACCESS, OI | CI)}},
    };
    for (const StoredCase& c : cases)
        EXPECT_EQ(storedForm(Acl({c.written})).entries(), c.stored) << c.name;
}

// Entries keep their places, so a canonical list stays canonical; other entry types are kept.
TEST(StoredForm, KeepsOrderAndOtherTypes)
{
    // An object-type entry, parsed from raw bytes, to show that entry types other than plain allow
    // and deny are passed through.
    const QByteArray objectAce = QByteArray::fromHex(
        "0500280010000010010000000102030405060708090a0b0c0d0e0f10010100000000000512000000");
    const Ace object = *Ace::fromBytes(objectAce);
    // Written with ACL_REVISION_DS, which the stored form must keep.
    const Acl written({Ace::deny(Sid::guests(), GENERIC_ALL, OI | CI),
                       Ace::allow(Sid::users(), 0x1200A9), object,
                       Ace::allow(Sid::everyone(), GENERIC_READ, I)},
                      ACL_REVISION_DS);
    const Acl stored = storedForm(written);
    EXPECT_EQ(stored.revision(), ACL_REVISION_DS);
    // The two halves take the split entry's place, and every other entry keeps its position.
    EXPECT_EQ(stored.entries(), (QList<Ace>{Ace::deny(Sid::guests(), FILE_ALL_ACCESS),
                                            Ace::deny(Sid::guests(), GENERIC_ALL, OI | CI | IO),
                                            Ace::allow(Sid::users(), 0x1200A9), object,
                                            Ace::allow(Sid::everyone(), FILE_GENERIC_READ, I)}));
    // Once stored, the list needs no further rewrite, and storedForm leaves it equal.
    EXPECT_TRUE(needsStoredForm(written));
    EXPECT_FALSE(needsStoredForm(stored));
    EXPECT_EQ(storedForm(stored), stored);
}

} // namespace
