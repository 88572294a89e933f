#pragma once
// The program's own reader of the ID3v2 tag (versions 2.2, 2.3 and 2.4) at the start of an
// audio file: title, artist, album, encoder, genre, year, track number and count, and the
// pictures it carries, as bytes. It only reads.
//
// The tag is read once into memory (at most the file's size and 64 MB) and every frame is held
// within the frame area and the bytes that exist, so a damaged or hostile tag returns what fits.
// Pictures are kept undecoded, in the order of the tag: whoever shows one decodes them from
// memory, within PictureAllocationLimitMB, and takes the first that loads (player/AlbumArt.h
// in the main window). Unsynchronised, compressed or
// encrypted data is read unchanged; frame flags are not examined. A text frame may hold several
// values separated by NUL (version 2.4): the title, artist, album and genre show them all,
// joined by " / "; the encoder, year and track take the first.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ID3V2Reader {
public:
    virtual ~ID3V2Reader() = default;

    // Reads the tag of the file at path; true once at least one frame (padding included) was
    // handled. Every value is set back first, so a second read on the same reader starts afresh.
    virtual bool ReadTag(const QString& path);
    // The same, over bytes already in memory (the file's first bytes and its full size).
    bool ReadTagBytes(const QByteArray& bytes, qint64 fileSize = -1);

    QString GetTitle() const { return Title; }
    QString GetArtist() const { return Artist; }
    QString GetEncoder() const { return Encoder; }
    QString GetAlbum() const { return Album; }
    QString GetGenre() const;
    QString GetYear() const { return Year; }
    // A picture frame's content: the image file's bytes and the type the frame names (a MIME
    // type such as "image/png" in version 2.3 and 2.4, an image format such as "PNG" in 2.2).
    struct Picture {
        QString mimeType;
        QByteArray data;
    };
    // Every picture frame that holds bytes, in the order of the tag; empty when there is none.
    const QList<Picture>& GetPictures() const { return Pictures; }
    QString GetTagVersion() const { return QStringLiteral("ID3V2.") + QString::number(TagVersionMajor); }
    const QStringList& GetFrameNames() const { return FrameNames; }
    int GetTrackNr() const { return TrackNr; }
    int GetNrOfTracks() const { return NrOfTracks; }

    // The most bytes of a file the reader takes in, and the largest picture (decoded, in MB)
    // that may be made of one of its pictures.
    static constexpr qint64 MaxTagBytes = 64LL * 1024 * 1024;
    static constexpr int PictureAllocationLimitMB = 64;

    // Public for the tests: the pieces the reader is made of.
    // The decoded text of a frame's body, NUL characters included.
    static QString ReadTextTag(const QByteArray& body, int encoding);
    static QString LookupGenreName(int n);
    static bool IsFrameNameString(const QByteArray& text);
    static bool IsNumbersString(const QString& text);
    void ReadTrackTag(const QString& text);

protected:
    void Clear();

    QString Title;
    QString Album;
    bool TagsValid = false;
    int TagVersionMajor = 0;
    int TagVersionMinor = 0;
    QString Artist;
    QString Encoder;
    QString Genre;
    QString Year;
    QList<Picture> Pictures;
    QStringList FrameNames;
    int TrackNr = 0;
    int NrOfTracks = 0;
};
