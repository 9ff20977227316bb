/*
 * Little-endian 16- and 32-bit helpers that read from a view, append to a byte array or overwrite
 * at an offset; each 32-bit form is two 16-bit halves, low half first.
 */
#pragma once

// Little-endian reads and writes for the descriptor format. Callers check bounds first.

#include <QByteArray>
#include <QByteArrayView>

namespace zal::le {

inline quint16 u16(QByteArrayView d, qsizetype at)
{
    // The quint8 casts stop sign extension of char, so byte 0xFF stays 255. The bytes 0x34 0x12
    // read as 0x1234.
    return quint16(quint8(d[at])) | quint16(quint8(d[at + 1])) << 8;
}

inline quint32 u32(QByteArrayView d, qsizetype at)
{
    return quint32(u16(d, at)) | quint32(u16(d, at + 2)) << 16;
}

inline void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

inline void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

inline void set16(QByteArray& out, qsizetype at, quint16 v)
{
    // The set functions overwrite existing bytes and never grow the array, so at + 2 bytes must
    // already exist.
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}

inline void set32(QByteArray& out, qsizetype at, quint32 v)
{
    set16(out, at, quint16(v & 0xFFFF));
    set16(out, at + 2, quint16(v >> 16));
}

} // namespace zal::le
