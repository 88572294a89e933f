/*
 * Lets update code run without a real window by keeping what it writes through
 * net::UpdateWindowView in public fields that a test can read. Setters keep the latest value,
 * while log rows pile up and centring is counted. Control also flows the other way: a test raises
 * the cancel flag, and the code under test sees it through Cancelled().
 */
#pragma once
// A recording stand-in for the update window.
#include "net/UpdateWindowView.h"

#include <QObject>
#include <QStringList>

namespace testsupport {

class FakeUpdateWindow : public QObject, public net::UpdateWindowView {
public:
    bool cancel = false;
    QString status, byteCount, startTry = QStringLiteral("Start"), stopDone = QStringLiteral("Cancel");
    bool startTryEnabled = true, visible = true, closed = false;
    int progress = 0, centred = 0;
    QStringList log;

    // The fake is its own QObject, so Qt connections tied to it end with it.
    QObject* WindowObject() override { return this; }
    bool Cancelled() const override { return cancel; }
    void SetCancelled(bool on) override { cancel = on; }
    void SetStatus(const QString& text) override { status = text; }
    QString Status() const override { return status; }
    void SetByteCount(const QString& text) override { byteCount = text; }
    void SetProgress(int value) override { progress = value; }
    int ProgressMaximum() const override { return 100; }
    void AppendLog(const QString& row) override { log << row; }
    // last() must not be called on an empty list.
    QString LastLogRow() const override { return log.isEmpty() ? QString() : log.last(); }
    void SetStartTry(const QString& caption, bool enabled) override
    {
        startTry = caption;
        startTryEnabled = enabled;
    }
    void SetStartTryEnabled(bool enabled) override { startTryEnabled = enabled; }
    void SetStopDone(const QString& caption) override { stopDone = caption; }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool on) override { visible = on; }
    void CenterOnScreen() override { ++centred; }
    // Only noted; the fields stay readable afterwards.
    void Close() override { closed = true; }
    // The stop button while captioned "Cancel".
    void PressCancel()
    {
        // Touches the fields alone, so running code notices the press only when it next asks
        // Cancelled().
        cancel = true;
        status = QStringLiteral("Operation Cancelled");
        startTry = QStringLiteral("Retry");
        stopDone = QStringLiteral("Close");
    }
};

} // namespace testsupport
