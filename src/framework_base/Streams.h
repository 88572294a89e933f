#pragma once
// Byte and text streams on files. Writing never touches the file in place: what is written
// goes to a temporary file that replaces the old one only when the stream is closed, so a
// failed write leaves the old file as it was and is reported by Close() (IOException).
#include "framework_base/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFileDevice;
class QIODevice;
class QSaveFile;

namespace fw {

class BinaryStream {
public:
    // Reads (and with writeable also changes) an existing file; IOException when it cannot.
    static std::unique_ptr<BinaryStream> Open(const FolderItem& f, bool writeable = false);
    // A new, empty file; with overwrite an existing file is replaced (on Close), without it
    // an existing file raises IOException.
    static std::unique_ptr<BinaryStream> Create(const FolderItem& f, bool overwrite = false);
    // A stream over bytes in memory (read and write); Data() returns them.
    explicit BinaryStream(const QByteArray& bytes = {});
    ~BinaryStream();
    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    bool LittleEndian = true;

    qint64 Length() const;
    void SetLength(qint64 n);
    qint64 Position() const;
    void SetPosition(qint64 p);
    bool EndOfFile() const;

    // Reads at most n bytes (fewer at the end of the stream).
    QByteArray Read(qint64 n);
    // Past the end these give 0 and leave the position at the end.
    quint8 ReadUInt8();
    qint8 ReadInt8() { return qint8(ReadUInt8()); }
    quint16 ReadUInt16();
    qint16 ReadInt16() { return qint16(ReadUInt16()); }
    quint32 ReadUInt32();
    qint32 ReadInt32() { return qint32(ReadUInt32()); }
    quint64 ReadUInt64();
    qint64 ReadInt64() { return qint64(ReadUInt64()); }
    float ReadSingle();
    double ReadDouble();

    void Write(const QByteArray& bytes);
    void WriteUInt8(quint8 v);
    void WriteInt8(qint8 v) { WriteUInt8(quint8(v)); }
    void WriteUInt16(quint16 v);
    void WriteInt16(qint16 v) { WriteUInt16(quint16(v)); }
    void WriteUInt32(quint32 v);
    void WriteInt32(qint32 v) { WriteUInt32(quint32(v)); }
    void WriteUInt64(quint64 v);
    void WriteInt64(qint64 v) { WriteUInt64(quint64(v)); }
    void WriteSingle(float v);
    void WriteDouble(double v);

    // Writes the file (when the stream was opened for writing) and closes it. Raises
    // IOException when any write failed; the old file is then unchanged.
    void Close();
    const QByteArray& Data() const { return mBuffer; }

private:
    BinaryStream(const FolderItem& f, bool writeable, bool create);
    quint64 readUnsigned(int n);
    void writeUnsigned(int n, quint64 v);
    void requireWriteable();

    FolderItem mFile;
    bool mWriteable = true;
    bool mToFile = false;     // the buffer replaces mFile on Close
    bool mClosed = false;
    bool mFailed = false;
    std::unique_ptr<QIODevice> mReader;   // read-only file streams read straight from the file
    QByteArray mBuffer;
    qint64 mPos = 0;
};

class TextInputStream {
public:
    static std::unique_ptr<TextInputStream> Open(const FolderItem& f);   // IOException on failure
    explicit TextInputStream(const QByteArray& bytes);                   // over bytes in memory

    // The next line without its line end (CR, LF or CR LF); "" at the end.
    QString ReadLine();
    // Everything not read yet, line ends as they are.
    QString ReadAll();
    bool EndOfFile() const { return mPos >= mText.size(); }
    void Close() {}

private:
    QString mText;
    qsizetype mPos = 0;
};

class TextOutputStream {
public:
    // Replaces (or creates) the file when the stream is closed.
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& f);
    // Adds to the end of the file (created when missing).
    static std::unique_ptr<TextOutputStream> Append(const FolderItem& f);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // The line end WriteLine adds; the platform's line end by default.
    QString Delimiter;
    void Write(const QString& text);
    void WriteLine(const QString& text = {});
    // Raises IOException when the text could not be written; the old file then stays.
    void Close();

private:
    TextOutputStream(const FolderItem& f, bool append);
    FolderItem mFile;
    bool mAppend = false;
    bool mClosed = false;
    QByteArray mBuffer;
};

// Writes all of bytes to f. A write cut short (a disk that fills midway) is tried again from
// where it stopped, so the failing write leaves the system's reason ("No space left on
// device") in f.errorString() instead of a short count without one.
bool WriteWhole(QFileDevice& f, const QByteArray& bytes);

// Replaces the file's content atomically; false (with the reason in *error) when it failed,
// in which case the old file is unchanged.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace fw
