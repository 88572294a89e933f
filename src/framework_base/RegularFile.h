#pragma once
// Reading a whole file from outside (a session, a card file, the settings) with a bound: only
// a regular file is read (a FIFO, a device or a folder in its place is refused without
// blocking), and only up to a cap, so neither its kind nor its size can stall or swell the
// program.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace fw {

// Opens a regular file for reading into `file` the way every reader of a file named from
// outside opens it: without blocking, so a FIFO put in its place (before or after any check of
// the name) cannot hold the open, and then checked on what was opened. False, with `file`
// closed, when it is missing, unreadable or not a regular file, with the system's reason in
// *reason (when given). `extra` adds open modes (Unbuffered).
bool OpenRegularFile(const QString& path, QFile& file, QIODevice::OpenMode extra = {},
                     QString* reason = nullptr);

// The cap of files the user opens or the card holds.
inline constexpr qint64 kRegularFileCap = 8 * 1024 * 1024;

// Reads a whole regular file of at most `cap` bytes into *bytes. False when it is missing,
// unreadable, not a regular file or larger than the cap; *error then holds a message for a
// too large file and is empty otherwise (the caller says what it could not read).
bool ReadRegularFile(const QString& path, QByteArray* bytes, QString* error,
                     qint64 cap = kRegularFileCap);

// The first `cap` bytes of a regular file (all of a smaller one), for a log whose beginning
// says what matters. False when it is missing, unreadable or not a regular file.
bool ReadRegularFileHead(const QString& path, QByteArray* bytes, qint64 cap);

} // namespace fw
