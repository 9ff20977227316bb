#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <sys/types.h>

namespace zal {

// A Windows security identifier (binary layout, little-endian where it says so):
//   byte 0      revision, always 1
//   byte 1      number of sub-authorities n, 0..15
//   bytes 2..7  identifier authority, 48-bit big-endian
//   bytes 8..   n sub-authorities, 32-bit little-endian
// A default-constructed Sid is invalid (no bytes); every other one is well-formed.
class Sid
{
public:
    static constexpr int MaxSubAuthorities = 15;
    static constexpr qsizetype MinLength = 8;
    static constexpr qsizetype MaxLength = 8 + 4 * MaxSubAuthorities;

    Sid() = default;
    // Invalid when more than 15 sub-authorities or an authority beyond 48 bits is given.
    Sid(quint64 authority, const QList<quint32>& subAuthorities);

    // Parses a SID at the start of data; every byte is checked to lie inside data. On success
    // *used (when given) receives the SID's length in bytes.
    static std::optional<Sid> fromBytes(QByteArrayView data, qsizetype* used = nullptr);
    // Standard string form "S-1-5-32-544" (authority in decimal, or 0x-hex as Windows accepts for
    // values of 2^32 and above); case-insensitive "s-" accepted. Invalid text gives nothing.
    static std::optional<Sid> fromString(QStringView text);

    bool isValid() const { return m_valid; }
    QByteArray bytes() const;
    qsizetype length() const { return m_valid ? 8 + 4 * m_sub.size() : 0; }
    QString toString() const; // "S-1-5-32-544"; empty for an invalid Sid

    quint8 revision() const { return 1; }
    quint64 identifierAuthority() const { return m_authority; }
    const QList<quint32>& subAuthorities() const { return m_sub; }
    // Last sub-authority (the relative id), 0 when there is none.
    quint32 rid() const { return m_sub.isEmpty() ? 0 : m_sub.last(); }

    bool operator==(const Sid& other) const = default;

    // Well-known identifiers.
    static Sid everyone();           // S-1-1-0
    static Sid creatorOwner();       // S-1-3-0
    static Sid creatorGroup();       // S-1-3-1
    static Sid ownerRights();        // S-1-3-4
    static Sid localSystem();        // S-1-5-18
    static Sid localService();       // S-1-5-19
    static Sid networkService();     // S-1-5-20
    static Sid authenticatedUsers(); // S-1-5-11
    static Sid interactive();        // S-1-5-4
    static Sid network();            // S-1-5-2
    static Sid service();            // S-1-5-6
    static Sid administrators();     // S-1-5-32-544
    static Sid users();              // S-1-5-32-545
    static Sid guests();             // S-1-5-32-546
    static Sid powerUsers();         // S-1-5-32-547
    static Sid trustedInstaller(); // S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464

    // Linux accounts as file servers show them: S-1-22-1-uid, S-1-22-2-gid.
    static Sid unixUser(uid_t uid);
    static Sid unixGroup(gid_t gid);
    std::optional<uid_t> unixUid() const; // the uid of an S-1-22-1-uid SID
    std::optional<gid_t> unixGid() const; // the gid of an S-1-22-2-gid SID

private:
    bool m_valid = false;
    quint64 m_authority = 0;
    QList<quint32> m_sub;
};

size_t qHash(const Sid& sid, size_t seed = 0) noexcept;

} // namespace zal
