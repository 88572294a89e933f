#pragma once
// The document the editor works on: the ordered list of segments with the session's total
// time, its current segment, its name and path, its encoded forms and the grid's value rows.
// Like Segment it writes the main window (Globals::wnd) itself; with no main window, or for a
// detached session, the display steps do nothing.
//
// The file operations (reading, encoding, opening and saving) are the file flows' own
// (formats/SessionFiles.h); the wizard operations are in SessionWizard.cpp.
#include "model/Segment.h"
#include "model/SessionWizard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// How the views follow a change of the session's segments (Session::RefreshViews).
struct ViewRefresh {
    bool freqInfo = true;        // show the frequency summary again
    bool keepGridView = false;   // keep the grid's scroll position and remembered selected rows
    bool markChanged = true;     // set the document's changed mark
};

class Session {
public:
    // Whether a session writes the main window and shares the current segment number.
    // A detached session (built only to total a file's play length) never writes the main
    // window and keeps a current segment number of its own.
    enum class View { Attached, Detached };

    // withDefaults true builds the default session of two segments (0 s and 30 s).
    explicit Session(bool withDefaults = true, View view = View::Attached);
    // A default session that never touches the main window or the current session's state.
    static std::shared_ptr<Session> NewDetached();

    bool IsDetached() const { return mView == View::Detached; }

    // Builds a segment (see Segment's constructor) that shows itself in the editor only when
    // this session is attached. File readers use it so that detached sessions stay quiet.
    SegmentPtr MakeSegment(bool noDefaults, const QString& line = QString()) const;
    SegmentPtr MakeSegment(const SegValues& values) const;

    // ---- operations, in the class's order ------------------------------------------------
    void AddSeg();                                                // 2
    void DeleteSeg(int count, int first);                         // 3 (first is 1-based)
    void DuplicateSeg(int count, int first);                      // 4 (first is 1-based)
    void AppendSegs();                                            // 5 (does nothing)
    void CalcTotalTime(bool quiet);                               // 7
    void SetSessVals();                                           // 10
    // 11 wizard (SessionWizard.cpp): reads the Wizard page and replaces the segment list with
    // a complete plan; no list without locked rows, a refused plan or one of more than 255
    // segments changes nothing. True when the session changed.
    bool Wizard(const std::optional<QList<double>>& times, bool fresh);
    bool Wizard(const wizard::WizardSettings& settings, const std::optional<QList<double>>& times,
                bool fresh, const wizard::Draw& draw);
    void ReorderSegs(int count, int from, int to);                // 14 (0-based)
    SegmentPtr GetNextSeg();                                      // 17
    QList<QStringList>& GetSessVals() { return SessVals; }        // 18
    double CalcSessPosition(int n) const;                         // 19
    void InsertSeg();                                             // 21
    int GetLastSeg() const { return numSegs(); }                  // 22
    void DeleteSelectedRows();                                    // 23
    // True when the session was changed; a refusal has shown its message and changed nothing.
    bool ExactSessionTime(double total, double fadeIn, double fadeOut);  // 24
    void AllBinaural();                                           // 27
    // Scales the times after the first by newTotal over their exact sum; the first becomes 0.
    // True when the session was changed; a refusal has shown its message and changed nothing.
    bool AdjustTotalTime(double newTotal);                        // 28
    // The exact sum of the times AdjustTotalTime scales (every segment after the first).
    double ScaledTimeSum() const;
    void AllIsochronic();                                         // 29
    void CloneSeg(const SegmentPtr& seg, int index);              // 32
    // 33 wizard: appends segments whose lengths it works out from the Wizard page.
    bool WizardAppend();
    bool WizardAppend(const wizard::WizardSettings& settings, const wizard::Draw& draw);
    void NumberSegments();                                        // 34
    SegmentPtr CloneSegNew(const SegmentPtr& seg) const;          // 35
    void DisplaySessPosition(double seconds) const;               // 36
    void WriteSessPosition();                                     // 37
    int FindPlayPosition(double seconds);                         // 38
    QString CalcFreqForName() const;                              // 40
    void MergeSegs(int first, int last);                          // 41 (0-based)
    double AddSegTimes(int first, int last) const;                // 42 (0-based)
    void CheckSegsMaxTime();                                      // 43
    void AdjustFadeIn() {}                                        // 44 (does nothing)
    void AdjustFadeOut() {}                                       // 45 (does nothing)
    void CheckFor0Brite0Vol() const;                              // 46
    void InsertJumpSeg();                                         // 47

    // Whether segments of these times fit a session once the times past the segment limit
    // are split (and, with removeZeros, later zero-length segments removed); false after the
    // message that says why.
    static bool CheckSplitFits(const std::vector<double>& times, bool removeZeros);

    // The one refresh after the segments were added, removed, merged, split, imported,
    // replaced or changed in value: the grid's value rows, the frequency summary, the grid
    // (its rows rebuilt and filled) and the changed mark. A detached session only renews its
    // value rows.
    void RefreshViews(ViewRefresh how = {});

    // ---- computed properties -------------------------------------------------------------
    // 1-based current segment number, one value shared by every attached session. Setting n
    // also makes the segment at min(n, numSegs) - 1 the current segment; a number that finds
    // no segment throws fw::OutOfBoundsException after the number has been stored.
    int curSegNum() const;
    void SetCurSegNum(int n);
    // Whole seconds; writing drops the fraction.
    double TotalTime() const { return mTotalTime; }
    void SetTotalTime(double v);
    int numSegs() const { return mnumSegs; }
    void SetNumSegs(int n) { mnumSegs = n; }
    SegmentPtr curSeg() const { return mcurSeg; }
    void SetCurSeg(const SegmentPtr& s) { mcurSeg = s; }
    QString SessName() const { return mSessName; }
    void SetSessName(const QString& s) { mSessName = s; }
    QString SessPath() const { return mSessPath; }
    // The path without the suffix, and the suffix the file's name has on disk (".ORL" for a
    // file the user named so); an empty suffix stands for the type's own.
    void SetSessPath(const QString& s, const QString& suffix = {}) { mSessPath = s; mSessSuffix = suffix; }
    QString SessSuffix() const { return mSessSuffix; }

    // Segment at a 0-based index; throws fw::OutOfBoundsException outside the list.
    const SegmentPtr& seg(int index) const;

    // ---- plain members -------------------------------------------------------------------
    std::vector<SegmentPtr> segs;   // the segments in play order, 0-based
    QStringList encORN;              // lines of the internal session file
    QStringList encORL;              // kept empty
    QList<QStringList> SessVals;     // the grid's value rows, one per segment
    QByteArray orl;                  // the basic session file image (empty: none)
    QList<double> sessPos;           // cumulative end times of the segments
    bool isDefault = false;          // the untouched default session

private:
    static int mcurSegNum;           // shared by every attached session
    int mOwnCurSegNum = 0;           // used instead while detached
    qint64 mTotalTime = 0;
    int mnumSegs = 0;
    SegmentPtr mcurSeg;
    QString mSessName;
    QString mSessPath;
    QString mSessSuffix;
    View mView = View::Attached;

    class SessionWindowView* Wnd() const;     // the main window, or nullptr when detached
    void DisplayPass();
    void ShowCounters();
    void SetSlider(int value);
    void SetSliderMaximum(int maximum);
    void MakeCurrent(int n);
    void ShowCurrentInEditor();
    bool IsGridPageShown() const;
    bool RoomFor(int more) const;
    void InsertAfterCurrent(SegmentPtr seg);
    void StoreLocks();
    void SplitLongSegments(bool removeZeros);
    bool ApplyWizardPlan(const wizard::WizardPlan& plan);
};
