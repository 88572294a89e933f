/*
 * Reads and writes integers, floats and byte strings at offsets in one byte array. The integer
 * accessors go through readUnsigned and writeUnsigned, which apply LittleEndian at the moment of
 * each call, and the float ones move their bits through the same pair. Accesses by offset pass
 * check first, so a bad offset throws before a byte is changed.
 */
#include "framework_base/MemoryBlock.h"

#include "framework_base/Exceptions.h"

#include <cstring>

namespace fw {

// A negative size gives an empty block here, whereas SetSize throws.
MemoryBlock::MemoryBlock(int size) : mData(qMax(0, size), '\0') {}
MemoryBlock::MemoryBlock(const QByteArray& bytes) : mData(bytes) {}

void MemoryBlock::SetSize(int size)
{
    if (size < 0)
        throw OutOfBoundsException(QStringLiteral("MemoryBlock size %1").arg(size));
    const int old = Size();
    mData.resize(size);
    // resize leaves the added bytes undefined, so they are cleared by hand.
    if (size > old)
        std::memset(mData.data() + old, 0, size_t(size - old));
}

void MemoryBlock::check(int offset, int length) const
{
    // The sum is taken in 64 bits, so a large offset plus length cannot wrap around and pass. A
    // length of 0 exactly at the end is allowed.
    if (offset < 0 || length < 0 || qint64(offset) + length > mData.size())
        throw OutOfBoundsException(QStringLiteral("Offset %1 (+%2) outside a block of %3 bytes")
                                       .arg(offset).arg(length).arg(mData.size()));
}

quint64 MemoryBlock::readUnsigned(int offset, int length) const
{
    check(offset, length);
    const auto* p = reinterpret_cast<const unsigned char*>(mData.constData()) + offset;
    quint64 v = 0;
    // Takes the highest byte first. Little-endian bytes 34 12 are visited as idx 1, then 0, so v
    // goes from 0x12 to 0x1234.
    for (int i = 0; i < length; ++i) {
        const int idx = LittleEndian ? length - 1 - i : i;
        v = (v << 8) | p[idx];
    }
    return v;
}

void MemoryBlock::writeUnsigned(int offset, int length, quint64 v)
{
    check(offset, length);
    auto* p = reinterpret_cast<unsigned char*>(mData.data()) + offset;
    // Goes the other way, lowest byte first: 0x1234 is stored as 34 12, or as 12 34 with
    // LittleEndian off.
    for (int i = 0; i < length; ++i) {
        const int idx = LittleEndian ? i : length - 1 - i;
        p[idx] = static_cast<unsigned char>(v & 0xFF);
        v >>= 8;
    }
}

quint8 MemoryBlock::UInt8Value(int o) const { return quint8(readUnsigned(o, 1)); }
// The same bits taken as signed: a byte 0xFF is 255 in UInt8Value and -1 here.
qint8 MemoryBlock::Int8Value(int o) const { return qint8(readUnsigned(o, 1)); }
quint16 MemoryBlock::UInt16Value(int o) const { return quint16(readUnsigned(o, 2)); }
qint16 MemoryBlock::Int16Value(int o) const { return qint16(readUnsigned(o, 2)); }
quint32 MemoryBlock::UInt32Value(int o) const { return quint32(readUnsigned(o, 4)); }
qint32 MemoryBlock::Int32Value(int o) const { return qint32(readUnsigned(o, 4)); }
quint64 MemoryBlock::UInt64Value(int o) const { return readUnsigned(o, 8); }
qint64 MemoryBlock::Int64Value(int o) const { return qint64(readUnsigned(o, 8)); }

float MemoryBlock::SingleValue(int o) const
{
    const quint32 bits = quint32(readUnsigned(o, 4));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double MemoryBlock::DoubleValue(int o) const
{
    const quint64 bits = readUnsigned(o, 8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QByteArray MemoryBlock::StringValue(int offset, int length) const
{
    // mid alone would silently shorten a range that runs past the end.
    check(offset, length);
    return mData.mid(offset, length);
}

void MemoryBlock::SetUInt8Value(int o, quint8 v) { writeUnsigned(o, 1, v); }
void MemoryBlock::SetUInt16Value(int o, quint16 v) { writeUnsigned(o, 2, v); }
void MemoryBlock::SetUInt32Value(int o, quint32 v) { writeUnsigned(o, 4, v); }
void MemoryBlock::SetUInt64Value(int o, quint64 v) { writeUnsigned(o, 8, v); }

void MemoryBlock::SetSingleValue(int o, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    writeUnsigned(o, 4, bits);
}

void MemoryBlock::SetDoubleValue(int o, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    writeUnsigned(o, 8, bits);
}

void MemoryBlock::SetStringValue(int offset, const QByteArray& bytes)
{
    // The bytes must fit as a whole, otherwise none is written. Byte order plays no part here.
    check(offset, int(bytes.size()));
    std::memcpy(mData.data() + offset, bytes.constData(), size_t(bytes.size()));
}

} // namespace fw
