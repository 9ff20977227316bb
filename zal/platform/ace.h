#pragma once

#include "zal/platform/sid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace zal {

// Entry types.
inline constexpr quint8 ACCESS_ALLOWED_ACE_TYPE = 0;
inline constexpr quint8 ACCESS_DENIED_ACE_TYPE = 1;
inline constexpr quint8 SYSTEM_AUDIT_ACE_TYPE = 2;
inline constexpr quint8 ACCESS_ALLOWED_OBJECT_ACE_TYPE = 5;
inline constexpr quint8 ACCESS_DENIED_OBJECT_ACE_TYPE = 6;

// Entry flags (AceFlags byte).
inline constexpr quint8 OBJECT_INHERIT_ACE = 0x01;
inline constexpr quint8 CONTAINER_INHERIT_ACE = 0x02;
inline constexpr quint8 NO_PROPAGATE_INHERIT_ACE = 0x04;
inline constexpr quint8 INHERIT_ONLY_ACE = 0x08;
inline constexpr quint8 INHERITED_ACE = 0x10;
inline constexpr quint8 VALID_INHERIT_FLAGS = 0x1F;

// Access rights.
inline constexpr quint32 DELETE = 0x00010000;
inline constexpr quint32 READ_CONTROL = 0x00020000;
inline constexpr quint32 WRITE_DAC = 0x00040000;
inline constexpr quint32 WRITE_OWNER = 0x00080000;
inline constexpr quint32 SYNCHRONIZE = 0x00100000;
inline constexpr quint32 ACCESS_SYSTEM_SECURITY = 0x01000000;
inline constexpr quint32 MAXIMUM_ALLOWED = 0x02000000;
inline constexpr quint32 GENERIC_ALL = 0x10000000;
inline constexpr quint32 GENERIC_EXECUTE = 0x20000000;
inline constexpr quint32 GENERIC_WRITE = 0x40000000;
inline constexpr quint32 GENERIC_READ = 0x80000000;
inline constexpr quint32 FILE_READ_DATA = 0x0001;
inline constexpr quint32 FILE_WRITE_DATA = 0x0002;
inline constexpr quint32 FILE_APPEND_DATA = 0x0004;
inline constexpr quint32 FILE_READ_EA = 0x0008;
inline constexpr quint32 FILE_WRITE_EA = 0x0010;
inline constexpr quint32 FILE_EXECUTE = 0x0020;
inline constexpr quint32 FILE_DELETE_CHILD = 0x0040;
inline constexpr quint32 FILE_READ_ATTRIBUTES = 0x0080;
inline constexpr quint32 FILE_WRITE_ATTRIBUTES = 0x0100;
inline constexpr quint32 FILE_ALL_ACCESS = 0x001F01FF;
inline constexpr quint32 FILE_GENERIC_READ = 0x00120089;
inline constexpr quint32 FILE_GENERIC_WRITE = 0x00120116;
inline constexpr quint32 FILE_GENERIC_EXECUTE = 0x001200A0;

// The platform's file generic mapping: generic bits replaced by the file rights they stand for.
quint32 mapGenericFileRights(quint32 mask);

// One access control entry. Layout (little-endian):
//   byte 0      AceType
//   byte 1      AceFlags
//   bytes 2..3  AceSize, bytes of the whole entry including this header
//   bytes 4..7  access mask (every standard entry type has it here)
//   bytes 8..   SID for allow/deny entries; other types have their own body
// Allow (0) and deny (1) entries are held as fields; an allow/deny entry whose AceSize is larger
// than 8 + SID keeps the extra bytes so it round-trips. Every other type is kept as its raw body
// (everything after the 4-byte header) and written back unchanged; mask() still reads bytes 4..7
// of such an entry and sid() gives the SID where the type's layout places one.
class Ace
{
public:
    Ace() = default;
    // An allow (type 0) or deny (type 1) entry.
    Ace(quint8 type, quint8 flags, quint32 mask, const Sid& sid);
    static Ace allow(const Sid& sid, quint32 mask, quint8 flags = 0)
    {
        return {0, flags, mask, sid};
    }
    static Ace deny(const Sid& sid, quint32 mask, quint8 flags = 0)
    {
        return {1, flags, mask, sid};
    }

    // Parses one entry at the start of data. AceSize must be at least 8, a multiple of 4 and fit in
    // data; an allow/deny entry's SID must fit inside AceSize. *used receives AceSize.
    static std::optional<Ace> fromBytes(QByteArrayView data, qsizetype* used = nullptr);

    QByteArray bytes() const;
    qsizetype size() const; // AceSize when written

    quint8 type() const { return m_type; }
    quint8 flags() const { return m_flags; }
    quint32 mask() const { return m_mask; }
    // The entry's SID; invalid for a type whose layout could not be read.
    const Sid& sid() const { return m_sid; }

    void setFlags(quint8 flags) { m_flags = flags; }
    // For allow/deny entries; on other types the mask and SID in the raw body are rewritten too.
    void setMask(quint32 mask);
    void setSid(const Sid& sid); // allow/deny entries only; ignored for other types

    bool isAllowOrDeny() const { return m_type <= 1; }
    bool isInherited() const { return m_flags & INHERITED_ACE; }
    bool isInheritOnly() const { return m_flags & INHERIT_ONLY_ACE; }

    bool operator==(const Ace& other) const = default;

private:
    quint8 m_type = 0;
    quint8 m_flags = 0;
    quint32 m_mask = 0;
    Sid m_sid;
    QByteArray m_body; // types other than 0/1: bytes 4..AceSize-1; types 0/1: bytes after the SID
};

} // namespace zal
