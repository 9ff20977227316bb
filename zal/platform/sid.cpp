/*
 * Builds, parses and prints SIDs. The constructor enforces the limits and is the only place that
 * marks a Sid valid. fromBytes() and fromString() read the binary and "S-1-..." forms and build
 * through it; bytes() and toString() write those forms back, giving empty results for an invalid
 * Sid. Named factories give fixed SIDs. unixUser() and unixGroup() put POSIX ids under authority
 * 22, and unixUid() and unixGid() recover them.
 */
#include "zal/platform/sid.h"

#include "zal/platform/le_bytes.h"

namespace zal {

namespace {
// The identifier authority is stored in six bytes, so it holds at most 48 bits.
constexpr quint64 MaxAuthority = (quint64(1) << 48) - 1;
constexpr quint32 UnixUserRid = 1;  // S-1-22-1-uid
constexpr quint32 UnixGroupRid = 2; // S-1-22-2-gid

// Accepts decimal, or hex after "0x", with no sign or blanks, up to limit. "0x1F" gives 31, while
// "-5" and "" are refused. "0x" alone falls to the decimal branch and fails there.
bool parseNumber(QStringView text, quint64 limit, quint64* value)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    quint64 v = 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        v = text.mid(2).toULongLong(&ok, 16);
    else if (text[0].isDigit())
        v = text.toULongLong(&ok, 10);
    if (!ok || v > limit)
        return false;
    *value = v;
    return true;
}
} // namespace

Sid::Sid(quint64 authority, const QList<quint32>& subAuthorities)
{
    // Out-of-range input returns before m_valid is set to true.
    if (authority > MaxAuthority || subAuthorities.size() > MaxSubAuthorities)
        return;
    m_valid = true;
    m_authority = authority;
    m_sub = subAuthorities;
}

std::optional<Sid> Sid::fromBytes(QByteArrayView data, qsizetype* used)
{
    if (data.size() < MinLength)
        return std::nullopt;
    const quint8 revision = quint8(data[0]);
    const int count = quint8(data[1]);
    if (revision != 1 || count > MaxSubAuthorities)
        return std::nullopt;
    // Two sub-authorities give 8 + 4 * 2 = 16 bytes. Data may be longer; only length bytes are
    // read, and that count is reported through used.
    const qsizetype length = 8 + 4 * qsizetype(count);
    if (data.size() < length)
        return std::nullopt;
    quint64 authority = 0;
    // The authority is big-endian, unlike the little-endian sub-authorities: bytes 00 00 00 00 00
    // 05 give 5.
    for (int i = 2; i < 8; ++i)
        authority = authority << 8 | quint8(data[i]);
    QList<quint32> sub;
    sub.reserve(count);
    for (int i = 0; i < count; ++i)
        sub.append(le::u32(data, 8 + 4 * i));
    if (used)
        *used = length;
    return Sid(authority, sub);
}

std::optional<Sid> Sid::fromString(QStringView text)
{
    // "S-1-5-32-544" splits into five parts. A lowercase "s" is accepted, but the revision must be
    // exactly "1". An empty part, as in "S-1-5--1", fails parseNumber.
    const QList<QStringView> parts = text.trimmed().split(u'-');
    if (parts.size() < 3 || parts[0].compare(u"S", Qt::CaseInsensitive) != 0 || parts[1] != u"1")
        return std::nullopt;
    quint64 authority = 0;
    if (!parseNumber(parts[2], MaxAuthority, &authority))
        return std::nullopt;
    // Every part after the third is one sub-authority, so the count is checked before any of them
    // is parsed.
    if (parts.size() - 3 > MaxSubAuthorities)
        return std::nullopt;
    QList<quint32> sub;
    for (qsizetype i = 3; i < parts.size(); ++i) {
        quint64 v = 0;
        if (!parseNumber(parts[i], 0xFFFFFFFFu, &v))
            return std::nullopt;
        sub.append(quint32(v));
    }
    return Sid(authority, sub);
}

QByteArray Sid::bytes() const
{
    if (!m_valid)
        return {};
    QByteArray out;
    out.reserve(length());
    out.append(char(1));
    out.append(char(m_sub.size()));
    // The authority is written most significant byte first, six bytes, which is the order
    // fromBytes() reads.
    for (int shift = 40; shift >= 0; shift -= 8)
        out.append(char((m_authority >> shift) & 0xFF));
    for (quint32 s : m_sub)
        le::put32(out, s);
    return out;
}

QString Sid::toString() const
{
    if (!m_valid)
        return {};
    QString s = QStringLiteral("S-1-");
    // Authorities of 2^32 and above are printed as 12 hex digits, so 2^36 gives "0x001000000000";
    // smaller ones are printed in decimal, as in "S-1-5".
    if (m_authority >= (quint64(1) << 32))
        s += QStringLiteral("0x") +
             QString::number(m_authority, 16).toUpper().rightJustified(12, QLatin1Char('0'));
    else
        s += QString::number(m_authority);
    for (quint32 sub : m_sub)
        s += QLatin1Char('-') + QString::number(sub);
    return s;
}

Sid Sid::everyone()
{
    return Sid(1, {0});
}
Sid Sid::creatorOwner()
{
    return Sid(3, {0});
}
Sid Sid::creatorGroup()
{
    return Sid(3, {1});
}
Sid Sid::ownerRights()
{
    return Sid(3, {4});
}
Sid Sid::localSystem()
{
    return Sid(5, {18});
}
Sid Sid::localService()
{
    return Sid(5, {19});
}
Sid Sid::networkService()
{
    return Sid(5, {20});
}
Sid Sid::authenticatedUsers()
{
    return Sid(5, {11});
}
Sid Sid::interactive()
{
    return Sid(5, {4});
}
Sid Sid::network()
{
    return Sid(5, {2});
}
Sid Sid::service()
{
    return Sid(5, {6});
}
Sid Sid::administrators()
{
    return Sid(5, {32, 544});
}
Sid Sid::users()
{
    return Sid(5, {32, 545});
}
Sid Sid::guests()
{
    return Sid(5, {32, 546});
}
Sid Sid::powerUsers()
{
    return Sid(5, {32, 547});
}

Sid Sid::trustedInstaller()
{
    return Sid(5, {80, 956008885u, 3418522649u, 1831038044u, 1853292631u, 2271478464u});
}

Sid Sid::unixUser(uid_t uid)
{
    // The uid is cast to 32 bits; uid 1000 gives S-1-22-1-1000.
    return Sid(22, {UnixUserRid, quint32(uid)});
}
Sid Sid::unixGroup(gid_t gid)
{
    return Sid(22, {UnixGroupRid, quint32(gid)});
}

std::optional<uid_t> Sid::unixUid() const
{
    // Only authority 22 with exactly two sub-authorities, the first being the user RID, maps back.
    // S-1-22-1-1000 gives 1000, while S-1-22-2-1000 gives nothing here.
    if (m_valid && m_authority == 22 && m_sub.size() == 2 && m_sub[0] == UnixUserRid)
        return uid_t(m_sub[1]);
    return std::nullopt;
}

std::optional<gid_t> Sid::unixGid() const
{
    if (m_valid && m_authority == 22 && m_sub.size() == 2 && m_sub[0] == UnixGroupRid)
        return gid_t(m_sub[1]);
    return std::nullopt;
}

size_t qHash(const Sid& sid, size_t seed) noexcept
{
    return qHashMulti(seed, sid.isValid(), sid.identifierAuthority(), sid.subAuthorities());
}

} // namespace zal
