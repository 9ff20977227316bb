#include "zal/platform/ace.h"

#include "zal/platform/le_bytes.h"

namespace zal {

quint32 mapGenericFileRights(quint32 mask)
{
    quint32 mapped = mask & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
    if (mask & GENERIC_READ)
        mapped |= FILE_GENERIC_READ;
    if (mask & GENERIC_WRITE)
        mapped |= FILE_GENERIC_WRITE;
    if (mask & GENERIC_EXECUTE)
        mapped |= FILE_GENERIC_EXECUTE;
    if (mask & GENERIC_ALL)
        mapped |= FILE_ALL_ACCESS;
    return mapped;
}

namespace {

constexpr qsizetype AceHeaderAndMask = 8;

// Offset of the SID inside an entry of the given type, or -1 when the type has none or its
// layout could not be read from the entry.
qsizetype sidOffset(quint8 type, QByteArrayView ace)
{
    switch (type) {
    case 0x00: // allowed
    case 0x01: // denied
    case 0x02: // system audit
    case 0x03: // system alarm
    case 0x09: // allowed callback
    case 0x0A: // denied callback
    case 0x0D: // system audit callback
    case 0x11: // mandatory label
    case 0x12: // resource attribute
    case 0x13: // scoped policy id
        return 8;
    case 0x05: // allowed object
    case 0x06: // denied object
    case 0x07: // audit object
    case 0x08: // alarm object
    case 0x0B: // allowed callback object
    case 0x0C: // denied callback object
    case 0x0F: // audit callback object
    case 0x10: // alarm callback object
    {
        if (ace.size() < 12)
            return -1;
        const quint32 objectFlags = le::u32(ace, 8); // bit 0 ObjectType, bit 1 InheritedObjectType
        return 12 + ((objectFlags & 1) ? 16 : 0) + ((objectFlags & 2) ? 16 : 0);
    }
    default:
        return -1;
    }
}

} // namespace

Ace::Ace(quint8 type, quint8 flags, quint32 mask, const Sid& sid)
    : m_type(type), m_flags(flags), m_mask(mask), m_sid(sid)
{
    if (!isAllowOrDeny()) {
        le::put32(m_body, mask);
        m_body.append(sid.bytes());
    }
}

std::optional<Ace> Ace::fromBytes(QByteArrayView data, qsizetype* used)
{
    if (data.size() < AceHeaderAndMask)
        return std::nullopt;
    const qsizetype aceSize = le::u16(data, 2);
    if (aceSize < AceHeaderAndMask || aceSize % 4 != 0 || aceSize > data.size())
        return std::nullopt;
    const QByteArrayView ace = data.first(aceSize);

    Ace result;
    result.m_type = quint8(ace[0]);
    result.m_flags = quint8(ace[1]);
    result.m_mask = le::u32(ace, 4);
    if (result.isAllowOrDeny()) {
        qsizetype sidLength = 0;
        const auto sid = Sid::fromBytes(ace.sliced(8), &sidLength);
        if (!sid)
            return std::nullopt;
        result.m_sid = *sid;
        result.m_body = ace.sliced(8 + sidLength).toByteArray();
    } else {
        result.m_body = ace.sliced(4).toByteArray();
        const qsizetype at = sidOffset(result.m_type, ace);
        if (at >= 0 && at < ace.size()) {
            if (const auto sid = Sid::fromBytes(ace.sliced(at)))
                result.m_sid = *sid;
        }
    }
    if (used)
        *used = aceSize;
    return result;
}

qsizetype Ace::size() const
{
    if (isAllowOrDeny())
        return AceHeaderAndMask + m_sid.length() + m_body.size();
    return 4 + m_body.size();
}

QByteArray Ace::bytes() const
{
    QByteArray out;
    out.reserve(size());
    out.append(char(m_type));
    out.append(char(m_flags));
    le::put16(out, quint16(size()));
    if (isAllowOrDeny()) {
        le::put32(out, m_mask);
        out.append(m_sid.bytes());
    }
    out.append(m_body);
    return out;
}

void Ace::setMask(quint32 mask)
{
    m_mask = mask;
    if (!isAllowOrDeny() && m_body.size() >= 4)
        le::set32(m_body, 0, mask);
}

void Ace::setSid(const Sid& sid)
{
    if (isAllowOrDeny())
        m_sid = sid;
}

} // namespace zal
