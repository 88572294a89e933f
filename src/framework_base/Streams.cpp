/*
 * Moves bytes and text between files and memory. A writing stream collects everything in a buffer,
 * and nothing reaches the disk until Close, which the destructor calls if the owner did not.
 * BinaryStream has a second route: opened read-only, it reads straight from the file through
 * mReader and leaves the buffer empty, so its position and length come from one or the other.
 * TextInputStream decodes the whole text at once and then only moves a position through it.
 * Whole-file replacement goes through WriteFileAtomically, whose QSaveFile renames a finished
 * temporary file over the old one.
 */
#include "framework_base/Streams.h"

#include "framework_base/Exceptions.h"
#include "framework_base/RegularFile.h"
#include "framework_base/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <cstring>

namespace fw {

bool WriteWhole(QFileDevice& f, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // A count of 0 is treated as a failure too, since retrying it could loop forever.
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    // Unbuffered, so a short write (a full disk) shows in write()'s count: through the
    // buffer, the flush at commit takes a short write for a whole one and renames the cut file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The error text is taken before the temporary file is given up; without a commit the old file
    // is not replaced.
    if (!WriteWhole(f, bytes)) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// ---- BinaryStream ----

BinaryStream::BinaryStream(const QByteArray& bytes) : mBuffer(bytes) {}

// With create the buffer stays empty and the disk is not touched yet. If reading or opening
// throws, the destructor does not run for the half-built object, so an existing file is not
// replaced by an empty buffer.
BinaryStream::BinaryStream(const FolderItem& f, bool writeable, bool create)
    : mFile(f), mWriteable(writeable), mToFile(writeable)
{
    if (create)
        return;
    if (writeable) {
        mBuffer = f.ReadAll();   // IOException when it cannot be read
        return;
    }
    auto file = std::make_unique<QFile>();
    QString why;
    if (!OpenRegularFile(f.NativePath(), *file, {}, &why))
        throw IOException(QStringLiteral("Could not open \"%1\": %2").arg(f.NativePath(), why),
                          f.Exists() ? FolderItem::AccessDenied : FolderItem::FileNotFound);
    mReader = std::move(file);
}

std::unique_ptr<BinaryStream> BinaryStream::Open(const FolderItem& f, bool writeable)
{
    if (f.IsNull())
        throw NilObjectException(QStringLiteral("BinaryStream.Open without a file"));
    if (!f.Exists() || f.Directory())
        throw IOException(QStringLiteral("\"%1\" is no file").arg(f.NativePath()), FolderItem::FileNotFound);
    return std::unique_ptr<BinaryStream>(new BinaryStream(f, writeable, false));
}

std::unique_ptr<BinaryStream> BinaryStream::Create(const FolderItem& f, bool overwrite)
{
    if (f.IsNull())
        throw NilObjectException(QStringLiteral("BinaryStream.Create without a file"));
    // This comes before the folder test, so a folder without overwrite is reported as existing,
    // and only with overwrite as a folder.
    if (f.Exists() && !overwrite)
        throw IOException(QStringLiteral("\"%1\" exists").arg(f.NativePath()), FolderItem::AlreadyExists);
    if (f.Directory())
        throw IOException(QStringLiteral("\"%1\" is a folder").arg(f.NativePath()), FolderItem::AlreadyExists);
    return std::unique_ptr<BinaryStream>(new BinaryStream(f, true, true));
}

BinaryStream::~BinaryStream()
{
    // An exception leaving a destructor would end the program, so the message goes to stderr
    // instead. A caller that must know whether the file was written calls Close itself.
    if (!mClosed && mToFile) {
        try {
            Close();
        } catch (const RuntimeException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        }
    }
}

// Close drops mReader, after which a read-only stream reports the length of its empty buffer, 0.
qint64 BinaryStream::Length() const { return mReader ? mReader->size() : mBuffer.size(); }

void BinaryStream::SetLength(qint64 n)
{
    requireWriteable();
    const qint64 old = mBuffer.size();
    mBuffer.resize(n);
    // resize leaves the added bytes undefined, so they are cleared before they can reach the file.
    if (n > old)
        std::memset(mBuffer.data() + old, 0, size_t(n - old));
    // Cutting 10 bytes to 4 with the position at 8 moves the position to 4, so that a following
    // Write continues at the new end.
    mPos = qMin(mPos, n);
}

qint64 BinaryStream::Position() const { return mReader ? mReader->pos() : mPos; }

void BinaryStream::SetPosition(qint64 p)
{
    // Positions past the end are pulled back to it, so leaving a gap needs SetLength first.
    p = qBound<qint64>(0, p, Length());
    if (mReader)
        mReader->seek(p);
    else
        mPos = p;
}

bool BinaryStream::EndOfFile() const { return Position() >= Length(); }

QByteArray BinaryStream::Read(qint64 n)
{
    // Without this test mid() would take a negative count as everything that is left.
    if (n <= 0)
        return {};
    if (mReader)
        return mReader->read(n);
    const QByteArray r = mBuffer.mid(mPos, n);
    mPos += r.size();
    return r;
}

// A number is read whole or not at all: with 3 bytes left, a 4-byte read uses them up and gives 0.
// That 0 looks like a stored one, so callers compare Position with Length beforehand where it
// matters.
quint64 BinaryStream::readUnsigned(int n)
{
    const QByteArray b = Read(n);
    if (b.size() < n)
        return 0;
    quint64 v = 0;
    // The most significant byte is taken first in either order. The bytes 34 12 (hex) in little
    // endian are read from index 1 down to 0 and give 0x1234. The cast to quint8 keeps bytes from
    // 0x80 up from being sign-extended.
    for (int i = 0; i < n; ++i) {
        const int idx = LittleEndian ? n - 1 - i : i;
        v = (v << 8) | quint8(b[idx]);
    }
    return v;
}

quint8 BinaryStream::ReadUInt8() { return quint8(readUnsigned(1)); }
quint16 BinaryStream::ReadUInt16() { return quint16(readUnsigned(2)); }
quint32 BinaryStream::ReadUInt32() { return quint32(readUnsigned(4)); }
quint64 BinaryStream::ReadUInt64() { return readUnsigned(8); }

float BinaryStream::ReadSingle()
{
    // Going through the integer read makes LittleEndian apply to floating-point values as well;
    // the bits are then copied unchanged.
    const quint32 bits = ReadUInt32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double BinaryStream::ReadDouble()
{
    const quint64 bits = ReadUInt64();
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// Guards every change to the buffer. After Close a write would no longer reach the file, so it is
// refused instead of being lost silently.
void BinaryStream::requireWriteable()
{
    if (!mWriteable || mReader || mClosed)
        throw IOException(QStringLiteral("The stream is not open for writing"));
}

void BinaryStream::Write(const QByteArray& bytes)
{
    requireWriteable();
    // Bytes at the position are overwritten and the buffer grows only as far as needed: 4 bytes
    // written at position 8 of 10 give a length and position of 12.
    const qint64 end = mPos + bytes.size();
    if (end > mBuffer.size())
        mBuffer.resize(end);
    std::memcpy(mBuffer.data() + mPos, bytes.constData(), size_t(bytes.size()));
    mPos = end;
}

void BinaryStream::writeUnsigned(int n, quint64 v)
{
    QByteArray b(n, '\0');
    // The lowest byte is peeled off first and idx puts it in its place, the mirror of
    // readUnsigned: 0x1234 becomes 34 12 in little endian and 12 34 otherwise.
    for (int i = 0; i < n; ++i) {
        const int idx = LittleEndian ? i : n - 1 - i;
        b[idx] = char(v & 0xFF);
        v >>= 8;
    }
    Write(b);
}

void BinaryStream::WriteUInt8(quint8 v) { writeUnsigned(1, v); }
void BinaryStream::WriteUInt16(quint16 v) { writeUnsigned(2, v); }
void BinaryStream::WriteUInt32(quint32 v) { writeUnsigned(4, v); }
void BinaryStream::WriteUInt64(quint64 v) { writeUnsigned(8, v); }

void BinaryStream::WriteSingle(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    WriteUInt32(bits);
}

void BinaryStream::WriteDouble(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    WriteUInt64(bits);
}

void BinaryStream::Close()
{
    if (mClosed)
        return;
    // Set before the write, so that when the write throws, the destructor does not try again. The
    // bytes can still be had from Data().
    mClosed = true;
    mReader.reset();
    // Memory and read-only streams stop here; for them closing only ends the access.
    if (!mToFile)
        return;
    QString error;
    if (!WriteFileAtomically(mFile.NativePath(), mBuffer, &error))
        throw IOException(QStringLiteral("Could not write \"%1\": %2").arg(mFile.NativePath(), error),
                          FolderItem::OtherError);
}

// ---- TextInputStream ----

TextInputStream::TextInputStream(const QByteArray& bytes) : mText(QString::fromUtf8(bytes)) {}

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& f)
{
    if (f.IsNull())
        throw NilObjectException(QStringLiteral("TextInputStream.Open without a file"));
    if (f.Directory())
        throw IOException(QStringLiteral("\"%1\" is a folder").arg(f.NativePath()), FolderItem::FileNotFound);
    return std::make_unique<TextInputStream>(f.ReadAll());
}

QString TextInputStream::ReadLine()
{
    // An empty line also gives "", so loops test EndOfFile rather than the text.
    if (EndOfFile())
        return {};
    qsizetype end = mPos;
    while (end < mText.size() && mText[end] != QLatin1Char('\r') && mText[end] != QLatin1Char('\n'))
        ++end;
    const QString line = mText.mid(mPos, end - mPos);
    mPos = end;
    if (mPos < mText.size()) {
        // CR LF is passed as one line end. "a\r\n" thus gives one line and then the end, without
        // an empty line after it.
        if (mText[mPos] == QLatin1Char('\r') && mPos + 1 < mText.size() && mText[mPos + 1] == QLatin1Char('\n'))
            mPos += 2;
        else
            mPos += 1;
    }
    return line;
}

QString TextInputStream::ReadAll()
{
    const QString r = mText.mid(mPos);
    mPos = mText.size();
    return r;
}

// ---- TextOutputStream ----

TextOutputStream::TextOutputStream(const FolderItem& f, bool append)
    : Delimiter(EndOfLine()), mFile(f), mAppend(append) {}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& f)
{
    if (f.IsNull())
        throw NilObjectException(QStringLiteral("TextOutputStream.Create without a file"));
    if (f.Directory())
        throw IOException(QStringLiteral("\"%1\" is a folder").arg(f.NativePath()), FolderItem::AlreadyExists);
    // Checked up front, so a caller learns of it before producing the text, since the file itself
    // is not opened until Close.
    if (!f.IsWriteable())
        throw IOException(QStringLiteral("\"%1\" cannot be written").arg(f.NativePath()), FolderItem::AccessDenied);
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(f, false));
}

std::unique_ptr<TextOutputStream> TextOutputStream::Append(const FolderItem& f)
{
    if (f.IsNull())
        throw NilObjectException(QStringLiteral("TextOutputStream.Append without a file"));
    if (f.Directory() || !f.IsWriteable())
        throw IOException(QStringLiteral("\"%1\" cannot be written").arg(f.NativePath()), FolderItem::AccessDenied);
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(f, true));
}

TextOutputStream::~TextOutputStream()
{
    if (!mClosed) {
        try {
            Close();
        } catch (const RuntimeException& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        }
    }
}

void TextOutputStream::Write(const QString& text)
{
    if (mClosed)
        throw IOException(QStringLiteral("The stream is closed"));
    // Each call is encoded on its own, so a surrogate pair must not be split between two calls.
    mBuffer += text.toUtf8();
}

void TextOutputStream::WriteLine(const QString& text) { Write(text + Delimiter); }

void TextOutputStream::Close()
{
    if (mClosed)
        return;
    // As in BinaryStream, set first so that a failed Close is not repeated by the destructor.
    mClosed = true;
    QString error;
    // Append mode opens the file itself and adds the buffer at its end, without the temporary file
    // used below. Unbuffered, so that a write error shows in WriteWhole.
    if (mAppend) {
        QFile f(mFile.NativePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
            || !WriteWhole(f, mBuffer))
            throw IOException(QStringLiteral("Could not write \"%1\": %2").arg(mFile.NativePath(), f.errorString()),
                              FolderItem::OtherError);
        return;
    }
    if (!WriteFileAtomically(mFile.NativePath(), mBuffer, &error))
        throw IOException(QStringLiteral("Could not write \"%1\": %2").arg(mFile.NativePath(), error),
                          FolderItem::OtherError);
}

} // namespace fw
