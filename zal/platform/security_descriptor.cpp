/*
 * Converts self-relative security descriptors between bytes and a SecurityDescriptor value.
 * fromBytes() checks the header, then each part's offset: owner and group are parsed as Sid, the
 * DACL as an Acl, and the SACL is kept as the raw bytes whose length Acl reports. bytes() lays the
 * parts out again behind a fresh header. The PRESENT control bits are never taken from m_control;
 * control() derives them from the held state. The DACL setters, copyDaclFrom() and daclPart()
 * therefore only keep the state and the other control bits in step.
 */
#include "zal/platform/security_descriptor.h"

#include "zal/platform/le_bytes.h"

namespace zal {

namespace {

// A part's offset must point past the header and inside the data.
bool validOffset(quint32 offset, QByteArrayView data)
{
    // For 40 bytes of data, offsets 20 to 39 pass; 0 to 19 point into the header and 40 points
    // past the end.
    return offset >= quint32(SecurityDescriptor::HeaderSize) && offset < quint64(data.size());
}

} // namespace

std::optional<SecurityDescriptor> SecurityDescriptor::fromBytes(QByteArrayView data)
{
    if (data.size() < HeaderSize)
        return std::nullopt;
    const quint8 revision = quint8(data[0]);
    const quint16 control = le::u16(data, 2);
    const quint32 ownerAt = le::u32(data, 4); // byte offset of the owner SID, 0 = none
    const quint32 groupAt = le::u32(data, 8); // byte offset of the group SID, 0 = none
    const quint32 saclAt = le::u32(data, 12); // byte offset of the SACL, 0 = none
    const quint32 daclAt = le::u32(data, 16); // byte offset of the DACL, 0 = none
    if (revision != SECURITY_DESCRIPTOR_REVISION || !(control & SE_SELF_RELATIVE))
        return std::nullopt;

    SecurityDescriptor sd;
    sd.m_control = control;
    if (ownerAt != 0) {
        if (!validOffset(ownerAt, data))
            return std::nullopt;
        // The slice runs to the end of data, and Sid::fromBytes checks its own length, so a SID
        // cut off by the end is refused.
        sd.m_owner = Sid::fromBytes(data.sliced(ownerAt));
        if (!sd.m_owner)
            return std::nullopt;
    }
    if (groupAt != 0) {
        if (!validOffset(groupAt, data))
            return std::nullopt;
        sd.m_group = Sid::fromBytes(data.sliced(groupAt));
        if (!sd.m_group)
            return std::nullopt;
    }
    if (control & SE_SACL_PRESENT) {
        sd.m_saclPresent = true;
        // A SACL marked present with offset 0 leaves m_sacl empty; this is the null SACL that
        // saclBytes() reports.
        if (saclAt != 0) {
            if (!validOffset(saclAt, data))
                return std::nullopt;
            qsizetype size = 0;
            // Acl::fromBytes only validates and measures the SACL here. Just its reported size is
            // copied, so bytes behind the ACL are not kept.
            if (!Acl::fromBytes(data.sliced(saclAt), &size))
                return std::nullopt;
            sd.m_sacl = data.sliced(saclAt, size).toByteArray();
        }
    }
    if (control & SE_DACL_PRESENT) {
        // With SE_DACL_PRESENT clear, daclAt is ignored even when it is nonzero, and the state
        // stays Absent.
        if (daclAt == 0) {
            sd.m_daclState = DaclState::Null;
        } else {
            if (!validOffset(daclAt, data))
                return std::nullopt;
            const auto dacl = Acl::fromBytes(data.sliced(daclAt));
            if (!dacl)
                return std::nullopt;
            sd.m_daclState = DaclState::Present;
            sd.m_dacl = *dacl;
        }
    }
    return sd;
}

quint16 SecurityDescriptor::control() const
{
    // m_control 0x0004 with state Absent gives 0x8000, and 0x0000 with state Null gives 0x8004.
    quint16 control = m_control | SE_SELF_RELATIVE;
    control =
        m_daclState == DaclState::Absent ? control & ~SE_DACL_PRESENT : control | SE_DACL_PRESENT;
    return m_saclPresent ? control | SE_SACL_PRESENT : control & ~SE_SACL_PRESENT;
}

bool SecurityDescriptor::operator==(const SecurityDescriptor& other) const
{
    // Comparing control() rather than m_control makes descriptors equal when they differ only in
    // stale PRESENT bits of m_control.
    return control() == other.control() && m_owner == other.m_owner && m_group == other.m_group &&
           m_saclPresent == other.m_saclPresent && m_sacl == other.m_sacl &&
           m_daclState == other.m_daclState && m_dacl == other.m_dacl;
}

QByteArray SecurityDescriptor::bytes() const
{
    const quint16 control = this->control();

    QByteArray out(HeaderSize, '\0');
    out[0] = char(SECURITY_DESCRIPTOR_REVISION);
    le::set16(out, 2, control);
    // Each part's offset is the current end of out. The padding then rounds the end up to a
    // multiple of 4: an end at 50 gets 2 zero bytes and reaches 52.
    auto place = [&out](qsizetype headerField, const QByteArray& part) {
        // An empty part leaves its offset 0, so a null SACL is written as SE_SACL_PRESENT with
        // offset 0.
        if (part.isEmpty())
            return;
        le::set32(out, headerField, quint32(out.size()));
        out.append(part);
        out.append(QByteArray((4 - out.size() % 4) % 4, '\0'));
    };
    if (m_saclPresent)
        place(12, m_sacl);
    if (m_daclState == DaclState::Present) {
        const QByteArray dacl = m_dacl.bytes();
        // Written without its ACL the DACL would read back as a null DACL: full access to all.
        if (dacl.isEmpty())
            return {};
        place(16, dacl);
    }
    if (m_owner)
        place(4, m_owner->bytes());
    if (m_group)
        place(8, m_group->bytes());
    return out;
}

void SecurityDescriptor::setDacl(const Acl& dacl)
{
    m_daclState = DaclState::Present;
    m_dacl = dacl;
    m_control |= SE_DACL_PRESENT;
}

void SecurityDescriptor::setNullDacl()
{
    m_daclState = DaclState::Null;
    m_dacl = Acl();
    m_control |= SE_DACL_PRESENT;
}

void SecurityDescriptor::removeDacl()
{
    m_daclState = DaclState::Absent;
    m_dacl = Acl();
    m_control &= ~SE_DACL_PRESENT;
}

void SecurityDescriptor::copyDaclFrom(const SecurityDescriptor& other)
{
    m_daclState = other.m_daclState;
    m_dacl = other.m_dacl;
    // other.control() is used so that other's derived PRESENT bit comes along: a Null DACL sets
    // SE_DACL_PRESENT even if other's m_control lacks it.
    m_control = (m_control & ~SE_DACL_CONTROL_BITS) | (other.control() & SE_DACL_CONTROL_BITS);
}

void SecurityDescriptor::removeSacl()
{
    m_saclPresent = false;
    m_sacl.clear();
    // The SACL's flags are cleared with it, so none of them stay set without a SACL.
    m_control &= ~(SE_SACL_PRESENT | SE_SACL_DEFAULTED | SE_SACL_AUTO_INHERIT_REQ |
                   SE_SACL_AUTO_INHERITED | SE_SACL_PROTECTED);
}

SecurityDescriptor SecurityDescriptor::daclPart() const
{
    SecurityDescriptor sd;
    // Starting from SE_SELF_RELATIVE alone leaves out the owner, the group, the SACL and their
    // control bits, such as SE_OWNER_DEFAULTED.
    sd.m_control = SE_SELF_RELATIVE;
    sd.copyDaclFrom(*this);
    return sd;
}

} // namespace zal
