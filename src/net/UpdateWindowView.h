#pragma once
// What the update check needs of the update window, owned here so the check does not depend
// on the window's layer. The window implements it; tests use a recording double.
#include <QString>

class QObject;

namespace net {

class UpdateWindowView {
public:
    virtual ~UpdateWindowView() = default;
    // The object whose destruction means the window is gone; the check then ends.
    virtual QObject* WindowObject() = 0;

    virtual bool Cancelled() const = 0;            // `cancel`
    virtual void SetCancelled(bool on) = 0;
    virtual void SetStatus(const QString& text) = 0;
    virtual QString Status() const = 0;
    virtual void SetByteCount(const QString& text) = 0;   // StaticText3
    virtual void SetProgress(int value) = 0;               // ProgressBar1, 0 .. ProgressMaximum
    virtual int ProgressMaximum() const = 0;
    virtual void AppendLog(const QString& row) = 0;
    virtual QString LastLogRow() const = 0;
    virtual void SetStartTry(const QString& caption, bool enabled) = 0;
    virtual void SetStartTryEnabled(bool enabled) = 0;
    virtual void SetStopDone(const QString& caption) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void CenterOnScreen() = 0;
    virtual void Close() = 0;
};

} // namespace net
