#pragma once

#include "zal/platform/ace.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace zal {

inline constexpr quint8 ACL_REVISION = 2;
inline constexpr quint8 ACL_REVISION_DS = 4;

// An access control list. Layout (little-endian):
//   byte 0      AclRevision (2, or 4 when object entries are present)
//   byte 1      Sbz1
//   bytes 2..3  AclSize, bytes of the whole list including unused space at the end
//   bytes 4..5  AceCount
//   bytes 6..7  Sbz2
//   bytes 8..   the entries, one after the other
class Acl
{
public:
    static constexpr qsizetype HeaderSize = 8;

    Acl() = default;
    explicit Acl(const QList<Ace>& entries, quint8 revision = ACL_REVISION)
        : m_revision(revision), m_entries(entries)
    {}

    // Parses an ACL at the start of data. Rejected: a revision other than 2..4, AclSize below 8 or
    // past the end of data, an entry that does not fit inside AclSize (AceCount lying, AceSize 0,
    // AceSize overflowing) or is malformed itself. *used receives AclSize.
    static std::optional<Acl> fromBytes(QByteArrayView data, qsizetype* used = nullptr);

    // Self-contained bytes. totalSize 0 writes max(allocatedSize(), bytesInUse()); a larger
    // totalSize pads with zero bytes (e.g. the 1024-byte empty ACL); a smaller one is raised to
    // bytesInUse(). Sizes are capped at 65532 (AclSize is 16-bit and 4-aligned); entries that need
    // more than that give empty bytes.
    QByteArray bytes(qsizetype totalSize = 0) const;
    qsizetype bytesInUse() const; // header + entries
    // AclSize as read (0 for a list built in memory): kept so a parsed list writes back alike.
    qsizetype allocatedSize() const { return m_allocated; }
    void setAllocatedSize(qsizetype size) { m_allocated = size; }

    quint8 revision() const { return m_revision; }
    void setRevision(quint8 revision) { m_revision = revision; }

    const QList<Ace>& entries() const { return m_entries; }
    QList<Ace>& entries() { return m_entries; }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void append(const Ace& ace) { m_entries.append(ace); }

    bool operator==(const Acl& other) const
    {
        return m_revision == other.m_revision && m_entries == other.m_entries;
    }

private:
    quint8 m_revision = ACL_REVISION;
    qsizetype m_allocated = 0;
    QList<Ace> m_entries;
};

} // namespace zal
