#pragma once
// Reading a tag built by audiofix::Tag with the tag reader, as the player reads a song file.
#include "codecs/ID3V2Reader.h"

#include <QByteArray>

namespace tagfix {

// A tag followed by enough audio-like bytes that the file is longer than 18 bytes.
inline QByteArray WithAudio(const QByteArray& tag) { return tag + QByteArray(64, char(0xAA)); }

// Whether the reader found a tag, and the reader with what it read.
struct ReadResult {
    bool ok;
    ID3V2Reader r;
};

inline ReadResult Read(const QByteArray& bytes)
{
    ReadResult res{false, {}};
    res.ok = res.r.ReadTagBytes(bytes);
    return res;
}

} // namespace tagfix
