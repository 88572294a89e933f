#pragma once
// What the file flows do with a session: build and read its basic session image and its
// internal session lines, open segments into it, insert a basic session file, save it, import
// a Gnaural schedule into it, and the quiet load of the card browser.
#include <QByteArray>
#include <QString>
#include <vector>

class Session;
class Segment;
using SegmentPtr = std::shared_ptr<Segment>;

namespace sessionfiles {

// ---- the basic session image and the internal session lines ----
void Encode(Session& session);            // the image of the segments as they are
void CompileSess(Session& session);       // the internal session lines
// Replaces the segments with those of a basic session image; false after the reader's
// message, with the session as it was.
bool ParseORL(Session& session, const QByteArray& bytes);

// Reads what a session file holds: the basic session image when there is one, otherwise the
// internal session text. Segments are made quiet (by a detached session), so that reading
// writes nothing on screen. False after the reader's message about a basic session image,
// which then gives nothing; a line of the internal text that cannot be read has its message
// ("Problem with session structure.") and `out` keeps the segments read before it.
// Values beyond the segment limits are held within them; `held` (when given) is raised by
// the number of values so moved.
bool ReadSessionFile(const QString& text, const QByteArray& bytes, std::vector<SegmentPtr>& out,
                     int* held = nullptr);
// What the user is told once after a file's values were brought within the limits.
QString HeldValuesMessage(int held);

// ---- opening and inserting ----
// Makes the read segments the session's and shows them, segment 1 current. Throws
// fw::RuntimeException when there is no segment.
void OpenSess(Session& session, std::vector<SegmentPtr> segments);
// Inserts the records of a basic session image after the 0-based row position (0: at the
// end). A file that cannot be read (after the reader's message) or whose segments do not fit
// (after that message) leaves the session and the window as they were.
enum class Import { Inserted, NotRead, NoRoom };
Import ImportORL(Session& session, const QByteArray& bytes, int position, int* held = nullptr);
// ImportORL, then the counters, the current segment and the refresh of the views, and the
// word about values brought within the limits.
void ImportSess(Session& session, const QString& text, const QByteArray& bytes, int position);
// The card browser's quiet load of a file's segments into a detached session.
void OpenSessForArchive(Session& session, const QString& text, const QByteArray& bytes);
// File > Import > Gnaural: asks for a schedule, lets the user choose its voice and replaces
// the session with it (after "Save Changes?").
void ImportGnaural(Session& session);

// ---- saving ----
void SaveORL(Session& session);           // the basic session image under a chosen name
void SaveORN(Session& session);           // the internal session lines under a chosen name
void SaveSessOrg(Session& session);       // both, side by side, then the card copy

} // namespace sessionfiles
