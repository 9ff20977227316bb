/*
 * Reads and writes the binary access control list. fromBytes checks the 8-byte header, then parses
 * AceCount entries one after another inside the first AclSize bytes. It keeps AclSize so that
 * bytes() writes a parsed list back at the size it was read. bytes() adds the header to the entry
 * sizes, chooses the size to write, rounds it up to a multiple of 4 and fills the rest with zero
 * bytes.
 */
#include "zal/platform/acl.h"

#include "zal/platform/le_bytes.h"

namespace zal {

namespace {
constexpr qsizetype MaxAclSize = 65532; // 16-bit AclSize, kept 4-byte aligned
}

std::optional<Acl> Acl::fromBytes(QByteArrayView data, qsizetype* used)
{
    if (data.size() < HeaderSize)
        return std::nullopt;
    const quint8 revision = quint8(data[0]);
    const qsizetype aclSize = le::u16(data, 2);
    const int aceCount = le::u16(data, 4);
    if (revision < ACL_REVISION || revision > ACL_REVISION_DS)
        return std::nullopt;
    // AclSize must cover the header, be 4-byte aligned and lie within data; otherwise the later
    // slices could run past the input.
    if (aclSize < HeaderSize || aclSize % 4 != 0 || aclSize > data.size())
        return std::nullopt;

    const QByteArrayView acl = data.first(aclSize);
    Acl result;
    result.m_revision = revision;
    result.m_allocated = aclSize;
    // The reservation is capped at aclSize / 8, so a large AceCount in a small list reserves
    // little: an AclSize of 16 reserves at most 2 entries.
    result.m_entries.reserve(qMin(aceCount, int(aclSize / 8)));
    qsizetype at = HeaderSize;
    for (int i = 0; i < aceCount; ++i) {
        qsizetype aceSize = 0;
        // Entries are sliced from the AclSize-bounded view rather than from data, so an entry can
        // only use bytes that lie inside the list.
        const auto ace = Ace::fromBytes(acl.sliced(at), &aceSize);
        if (!ace)
            return std::nullopt;
        result.m_entries.append(*ace);
        at += aceSize;
    }
    // used receives AclSize, not the end of the last entry, so a caller also skips the unused
    // space at the end of the list.
    if (used)
        *used = aclSize;
    return result;
}

qsizetype Acl::bytesInUse() const
{
    qsizetype n = HeaderSize;
    for (const Ace& ace : m_entries)
        n += ace.size();
    return n;
}

QByteArray Acl::bytes(qsizetype totalSize) const
{
    const qsizetype inUse = bytesInUse();
    if (inUse > MaxAclSize)
        return {};
    // With entries using 28 bytes: totalSize 0 and m_allocated 0 give 28, totalSize 1024 gives
    // 1024, and totalSize 10 is raised to 28. A 30-byte result rounds up to 32.
    qsizetype size = totalSize > 0 ? totalSize : m_allocated;
    size = qBound(inUse, size, MaxAclSize);
    size = (size + 3) & ~qsizetype(3);

    QByteArray out;
    out.reserve(size);
    out.append(char(m_revision));
    out.append(char(0)); // Sbz1
    le::put16(out, quint16(size));
    le::put16(out, quint16(m_entries.size()));
    le::put16(out, 0); // Sbz2
    for (const Ace& ace : m_entries)
        out.append(ace.bytes());
    // Fills from the end of the last entry up to the chosen size with zeros, so AclSize matches
    // the length of the returned bytes.
    out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

} // namespace zal
