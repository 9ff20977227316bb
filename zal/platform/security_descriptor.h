#pragma once

#include "zal/platform/acl.h"
#include "zal/platform/sid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace zal {

inline constexpr quint8 SECURITY_DESCRIPTOR_REVISION = 1;

// Control word bits.
inline constexpr quint16 SE_OWNER_DEFAULTED = 0x0001;
inline constexpr quint16 SE_GROUP_DEFAULTED = 0x0002;
inline constexpr quint16 SE_DACL_PRESENT = 0x0004;
inline constexpr quint16 SE_DACL_DEFAULTED = 0x0008;
inline constexpr quint16 SE_SACL_PRESENT = 0x0010;
inline constexpr quint16 SE_SACL_DEFAULTED = 0x0020;
inline constexpr quint16 SE_DACL_AUTO_INHERIT_REQ = 0x0100;
inline constexpr quint16 SE_SACL_AUTO_INHERIT_REQ = 0x0200;
inline constexpr quint16 SE_DACL_AUTO_INHERITED = 0x0400;
inline constexpr quint16 SE_SACL_AUTO_INHERITED = 0x0800;
inline constexpr quint16 SE_DACL_PROTECTED = 0x1000;
inline constexpr quint16 SE_SACL_PROTECTED = 0x2000;
inline constexpr quint16 SE_SELF_RELATIVE = 0x8000;
// The bits that belong to the DACL (replaced together with it).
inline constexpr quint16 SE_DACL_CONTROL_BITS = SE_DACL_PRESENT | SE_DACL_DEFAULTED |
                                                SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED |
                                                SE_DACL_PROTECTED;

// Parts of a descriptor (SECURITY_INFORMATION).
inline constexpr quint32 OWNER_SECURITY_INFORMATION = 0x00000001;
inline constexpr quint32 GROUP_SECURITY_INFORMATION = 0x00000002;
inline constexpr quint32 DACL_SECURITY_INFORMATION = 0x00000004;
inline constexpr quint32 SACL_SECURITY_INFORMATION = 0x00000008;
inline constexpr quint32 UNPROTECTED_DACL_SECURITY_INFORMATION = 0x20000000;
inline constexpr quint32 PROTECTED_DACL_SECURITY_INFORMATION = 0x80000000;

// The state of a descriptor's DACL.
enum class DaclState
{
    Absent, // SE_DACL_PRESENT clear
    Null,   // present, offset 0: everyone has full access
    Present // present with an ACL (possibly empty)
};

// A security descriptor. As bytes always self-relative (little-endian):
//   byte 0        Revision (1)
//   byte 1        Sbz1
//   bytes 2..3    Control
//   bytes 4..7    OffsetOwner  (0 = none)
//   bytes 8..11   OffsetGroup  (0 = none)
//   bytes 12..15  OffsetSacl   (0 = none / null SACL)
//   bytes 16..19  OffsetDacl   (0 = none / null DACL)
//   bytes 20..    the parts, written by bytes() in the order SACL, DACL, owner, group (the order
//                 Windows' MakeSelfRelativeSD uses), each 4-byte aligned, nothing in between.
// The SACL is not interpreted: its bytes (AclSize long) are carried through unchanged.
class SecurityDescriptor
{
public:
    static constexpr qsizetype HeaderSize = 20;

    SecurityDescriptor() = default;

    // Parses outside input (backup and import files, attributes read from disk): every offset and
    // length is checked against data before it is read. Nothing is returned for a malformed
    // descriptor: revision not 1, SE_SELF_RELATIVE clear, an offset into the header or past the
    // end, a SID or ACL that does not fit or does not parse. Parts may come in any order; data may
    // be longer than the descriptor.
    static std::optional<SecurityDescriptor> fromBytes(QByteArrayView data);

    // Self-relative bytes; SE_SELF_RELATIVE is always set in the written control word, and
    // SE_DACL_PRESENT / SE_SACL_PRESENT follow the held state. Empty when the DACL is too large to
    // be written.
    QByteArray bytes() const;
    qsizetype size() const { return bytes().size(); }

    // The control word as written: SE_SELF_RELATIVE set, the PRESENT bits following the state.
    quint16 control() const;
    // Sets the control word; SE_DACL_PRESENT / SE_SACL_PRESENT keep following the held state.
    void setControl(quint16 control) { m_control = control; }

    const std::optional<Sid>& owner() const { return m_owner; }
    const std::optional<Sid>& group() const { return m_group; }
    void setOwner(const std::optional<Sid>& owner) { m_owner = owner; }
    void setGroup(const std::optional<Sid>& group) { m_group = group; }

    DaclState daclState() const { return m_daclState; }
    // The DACL; meaningful only when daclState() is Present.
    const Acl& dacl() const { return m_dacl; }
    void setDacl(const Acl& dacl); // Present
    void setNullDacl();            // Null
    void removeDacl();             // Absent
    // Replaces the DACL state and the DACL control bits with those of other.
    void copyDaclFrom(const SecurityDescriptor& other);

    bool hasSacl() const { return m_saclPresent; }
    // Raw SACL bytes; empty with hasSacl() for a null SACL.
    const QByteArray& saclBytes() const { return m_sacl; }
    void removeSacl();

    // Only the DACL, its control bits and SE_SELF_RELATIVE: what a DACL-only read returns.
    SecurityDescriptor daclPart() const;

    bool operator==(const SecurityDescriptor& other) const;

private:
    quint16 m_control = SE_SELF_RELATIVE;
    std::optional<Sid> m_owner;
    std::optional<Sid> m_group;
    bool m_saclPresent = false;
    QByteArray m_sacl;
    DaclState m_daclState = DaclState::Absent;
    Acl m_dacl;
};

} // namespace zal
