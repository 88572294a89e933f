#pragma once
// A block of bytes read and written by offset, little-endian unless told otherwise. Access
// past the end raises OutOfBoundsException (the block never grows by itself).
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace fw {

class MemoryBlock {
public:
    explicit MemoryBlock(int size = 0);
    explicit MemoryBlock(const QByteArray& bytes);

    int Size() const { return int(mData.size()); }
    void SetSize(int size);          // keeps the bytes that fit, new bytes are 0
    bool LittleEndian = true;

    quint8 Byte(int offset) const { return UInt8Value(offset); }
    void SetByte(int offset, quint8 v) { SetUInt8Value(offset, v); }
    quint8 UInt8Value(int offset) const;
    qint8 Int8Value(int offset) const;
    quint16 UInt16Value(int offset) const;
    qint16 Int16Value(int offset) const;
    quint32 UInt32Value(int offset) const;
    qint32 Int32Value(int offset) const;
    quint64 UInt64Value(int offset) const;
    qint64 Int64Value(int offset) const;
    float SingleValue(int offset) const;
    double DoubleValue(int offset) const;
    // The bytes as they are (one character per byte, Latin-1), as the framework's byte strings.
    QByteArray StringValue(int offset, int length) const;

    void SetUInt8Value(int offset, quint8 v);
    void SetInt8Value(int offset, qint8 v) { SetUInt8Value(offset, quint8(v)); }
    void SetUInt16Value(int offset, quint16 v);
    void SetInt16Value(int offset, qint16 v) { SetUInt16Value(offset, quint16(v)); }
    void SetUInt32Value(int offset, quint32 v);
    void SetInt32Value(int offset, qint32 v) { SetUInt32Value(offset, quint32(v)); }
    void SetUInt64Value(int offset, quint64 v);
    void SetInt64Value(int offset, qint64 v) { SetUInt64Value(offset, quint64(v)); }
    void SetSingleValue(int offset, float v);
    void SetDoubleValue(int offset, double v);
    void SetStringValue(int offset, const QByteArray& bytes);

    const QByteArray& Bytes() const { return mData; }
    QByteArray& Bytes() { return mData; }

private:
    void check(int offset, int length) const;
    quint64 readUnsigned(int offset, int length) const;
    void writeUnsigned(int offset, int length, quint64 v);
    QByteArray mData;
};

} // namespace fw
